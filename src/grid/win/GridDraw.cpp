// CVexaGridCtrl: painting. WM_PAINT draws through CGridMemDC; OnDraw carries
// out the layout's paint plan (GridPaintPlan.h) step by step.
#include <memory>

#include "GridMemDC.h"
#include "VexaGridCtrl.h"

CGridMemDC::CGridMemDC(CDC* dc) : m_pDC(dc)
{
    // Over a printing DC no bitmap is made: the destination's handles are taken over so drawing
    // lands on the printer directly, and m_bMemDC stays FALSE.
    m_bPrinting = dc->IsPrinting();
    if (m_bPrinting) {
        // borrowed: the destructor drops them without deleting
        m_hDC = dc->m_hDC;
        m_hAttribDC = dc->m_hAttribDC;
        return;
    }
    // Only the clip box is buffered, so the bitmap is as large as the area this paint must redraw.
    dc->GetClipBox(m_rect);
    // An empty clip box or a failed DC or bitmap creation falls back to drawing straight through:
    // a half-made memory DC is deleted first, then the destination's handles are borrowed as in
    // the printing case.
    if (m_rect.IsRectEmpty() || !CreateCompatibleDC(dc) ||
        !m_bitmap.CreateCompatibleBitmap(dc, m_rect.Width(), m_rect.Height())) {
        if (m_hDC != nullptr) DeleteDC();
        m_hDC = dc->m_hDC;
        m_hAttribDC = dc->m_hAttribDC;
        return;
    }
    m_bMemDC = TRUE;
    m_oldBitmap = SelectObject(&m_bitmap);
    // Moving the window origin to the clip box's top-left puts the caller's logical coordinates
    // onto the bitmap: with a clip box at (100, 40), point (100, 40) lands on bitmap pixel (0, 0).
    SetWindowOrg(m_rect.left, m_rect.top);
    // Prefilled with the destination's background colour, so whatever the drawing leaves untouched
    // is copied back in that colour.
    FillSolidRect(m_rect, dc->GetBkColor());
}

CGridMemDC::~CGridMemDC()
{
    if (m_bMemDC) {
        // Copies the buffer back at the clip box's own position; the old bitmap goes back in
        // before DeleteDC, so m_bitmap is no longer selected when its own destructor frees it.
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
        SelectObject(m_oldBitmap);
        DeleteDC();
    } else {
        // Nulling the borrowed handles keeps the CDC base destructor from deleting the
        // destination's DC.
        m_hDC = m_hAttribDC = nullptr;
    }
}

namespace {

// A missing default cell falls back to the system window colour.
COLORREF BackOf(const CGridDefaultCell* cell)
{
    return cell != nullptr ? cell->GetBackClr() : ::GetSysColor(COLOR_WINDOW);
}

// Draws a one-pixel frame just inside rect, with left and top in topLeft and right and bottom in
// bottomRight. LineTo leaves out its end point, so the last segment runs to left - 1 to reach the
// bottom-left pixel: for rect {0, 0, 10, 5} the bottom edge covers x 9 down to 0 on y 4.
void Frame3d(CDC* dc, RECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    CPen light(PS_SOLID, 0, topLeft), dark(PS_SOLID, 0, bottomRight);
    CPen* old = dc->SelectObject(&light);
    dc->MoveTo(rect.left, rect.bottom - 1);
    dc->LineTo(rect.left, rect.top);
    dc->LineTo(rect.right - 1, rect.top);
    dc->SelectObject(&dark);
    dc->LineTo(rect.right - 1, rect.bottom - 1);
    dc->LineTo(rect.left - 1, rect.bottom - 1);
    dc->SelectObject(old);
}

}  // namespace

// Asks the system for the wheel's line count, then the current user's registry setting, and
// returns 3 if both fail. The size leaves the zeroed last wchar_t as a terminator. Text that isn't
// a number parses to 0.
int CVexaGridCtrl::ReadMouseScrollLines()
{
    UINT lines = 3;
    if (::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) return static_cast<int>(lines);
    wchar_t text[128] = L"";
    DWORD size = sizeof(text) - sizeof(wchar_t);
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        if (::RegQueryValueExW(key, L"WheelScrollLines", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) ==
            ERROR_SUCCESS)
            lines = static_cast<UINT>(wcstoul(text, nullptr, 10));
        ::RegCloseKey(key);
    }
    return static_cast<int>(lines);
}

void CVexaGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    // The memory DC's destructor blits when this block ends, after OnDraw has finished.
    if (m_bDoubleBuffer) {
        CGridMemDC memory(&dc);
        OnDraw(&memory);
    } else {
        OnDraw(&dc);
    }
}

void CVexaGridCtrl::PaintBackground(CDC* dc)
{
    // Any fill kind other than Corner, FixedColumn and FixedRow takes the background of the
    // (FALSE, FALSE) default cell.
    for (const GridPaintPlan::Background& fill : m_PaintPlan.background) {
        const CGridDefaultCell* cell = fill.fill == GridPaintPlan::Fill::Corner        ? GetDefaultCell(TRUE, TRUE)
                                       : fill.fill == GridPaintPlan::Fill::FixedColumn ? GetDefaultCell(FALSE, TRUE)
                                       : fill.fill == GridPaintPlan::Fill::FixedRow    ? GetDefaultCell(TRUE, FALSE)
                                                                                       : GetDefaultCell(FALSE, FALSE);
        dc->FillSolidRect(&fill.rect, BackOf(cell));
    }
}

void CVexaGridCtrl::DrawGroup(CDC* dc, const GridPaintPlan::CellGroup& group)
{
    // Cells that GetCell doesn't return are skipped, leaving the background painted before.
    for (const GridPaintPlan::CellDraw& draw : group.cells)
        if (CGridCellBase* cell = GetCell(draw.row, draw.col)) {
            cell->SetCoords(draw.row, draw.col);
            cell->Draw(dc, draw.row, draw.col, draw.rect, FALSE);
        }
    // When excludeAfter is set, the group's drawn area is clipped out so the groups drawn after it
    // can't paint over it; an empty group excludes nothing.
    if (group.excludeAfter && !group.cells.empty())
        ::ExcludeClipRect(dc->GetSafeHdc(), group.drawn.left, group.drawn.top, group.drawn.right, group.drawn.bottom);
}

void CVexaGridCtrl::DrawFillers(CDC* dc, const GridPaintPlan& plan, bool headers)
{
    const COLORREF back = BackOf(GetDefaultCell(FALSE, FALSE));
    for (const GridPaintPlan::Filler& filler : plan.fillers) {
        // OnDraw calls this twice, for header fillers before the scrolled cells and for the rest
        // after them; the flag picks which.
        if (filler.header != headers) continue;
        if (!filler.header) {
            dc->FillSolidRect(&filler.rect, back);
            // The frame sits one pixel outside the filler, its top-left in the background colour
            // and its bottom-right in the grid-line colour.
            const RECT frame{filler.rect.left - 1, filler.rect.top - 1, filler.rect.right + 1, filler.rect.bottom + 1};
            Frame3d(dc, frame, back, m_crGridLineColour);
            continue;
        }
        // a heading without text up to the right edge, sort mark hidden
        const UINT state = GetItemState(filler.row, filler.col) & ~UINT(CellState::Focused | CellState::Selected);
        CVexaGridCell cell;
        cell.SetGrid(this);
        cell.SetState(state);
        const int sortColumn = m_nSortColumn;
        m_nSortColumn = -1;
        cell.Draw(dc, filler.row, filler.col, filler.rect, TRUE);
        m_nSortColumn = sortColumn;
        // Only non-fixed heading fillers get the frame.
        if ((state & CellState::Fixed) == 0) {
            const RECT frame{filler.rect.left - 1, filler.rect.top - 1, filler.rect.right + 1, filler.rect.bottom + 1};
            Frame3d(dc, frame, back, m_crGridLineColour);
        }
    }
}

void CVexaGridCtrl::DrawLines(CDC* dc, const GridPaintPlan& plan)
{
    // A pen width of 0 draws one-pixel lines at any mapping.
    CPen linePen(PS_SOLID, 0, m_crGridLineColour);
    CPen* old = dc->SelectObject(&linePen);
    for (const GridPaintPlan::Line& line : plan.gridLines) {
        dc->MoveTo(line.from.x, line.from.y);
        dc->LineTo(line.to.x, line.to.y);
    }
    dc->SelectObject(old);
}

void CVexaGridCtrl::DrawMerged(CDC* dc, const GridPaintPlan& plan)
{
    m_bDrawingMergedCell = TRUE;
    // Drawn after the grid lines, so merged cells cover the lines crossing them; the merge flag
    // and ID stay set only for this loop.
    for (const GridPaintPlan::Merged& merged : plan.merged) {
        m_nCurrentMergeID = merged.index;
        if (CGridCellBase* cell = GetCell(merged.row, merged.col))
            cell->Draw(dc, merged.row, merged.col, merged.rect, TRUE);
    }
    m_bDrawingMergedCell = FALSE;
    m_nCurrentMergeID = -1;
}

void CVexaGridCtrl::OnDraw(CDC* dc)
{
    CRect clip;
    // Nothing is drawn while drawing is off, or when the DC has no clip box or an empty one.
    if (!m_bAllowDraw || dc == nullptr || dc->GetClipBox(clip) == ERROR || clip.IsRectEmpty()) return;
    // The plan is rebuilt on every paint from the current clip box and kept in m_PaintPlan, which
    // PaintBackground reads.
    PlanPaint(clip, m_PaintPlan);
    const GridPaintPlan& plan = m_PaintPlan;
    PaintBackground(dc);
    // In virtual mode the parent hears the visible range before any cell is asked for, and an
    // empty range once painting ends.
    if (m_bVirtualMode) SendCacheHintToParent(plan.visible);

    // The groups exclude their areas from the clip region; without this restore the grid lines and
    // merged cells below would be clipped away.
    const int saved = dc->SaveDC();
    DrawGroup(dc, plan.corner);
    DrawGroup(dc, plan.fixedColumns);
    DrawGroup(dc, plan.fixedRows);
    DrawFillers(dc, plan, true);
    DrawGroup(dc, plan.scrolled);
    DrawFillers(dc, plan, false);
    dc->RestoreDC(saved);  // the clip region is reset

    DrawLines(dc, plan);
    DrawMerged(dc, plan);
    // Frozen lines are drawn in blue last.
    if (!plan.frozenLines.empty()) {
        CPen frozenPen(PS_SOLID, 0, RGB(0, 0, 255));
        CPen* old = dc->SelectObject(&frozenPen);
        for (const GridPaintPlan::Line& line : plan.frozenLines) {
            dc->MoveTo(line.from.x, line.from.y);
            dc->LineTo(line.to.x, line.to.y);
        }
        dc->SelectObject(old);
        dc->SelectStockObject(NULL_PEN);
    }
    if (m_bVirtualMode) SendCacheHintToParent(CCellRange());
}
