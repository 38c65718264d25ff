// CVexaGridCtrl: the layout's window hooks over Win32 (client area, scroll
// bars, invalidation, message boxes) and the messages of the layout: scroll
// bars, the wheel, sizing rows and columns with the mouse, the font and the
// system colours.
#include <algorithm>

#include "VexaGridCtrl.h"

// ---- hooks

BOOL CVexaGridCtrl::GetClientArea(RECT& rect) const
{
    // Without a window this returns FALSE and leaves rect untouched, so the layout can skip
    // geometry work before the control exists.
    if (m_hWnd == nullptr) return FALSE;
    GetClientRect(&rect);
    return TRUE;
}

// Reads both the settled position and the live thumb position of a drag; pos and trackPos are
// written only when the query succeeds.
BOOL CVexaGridCtrl::QueryScrollPos(int bar, int& pos, int& trackPos) const
{
    if (m_hWnd == nullptr) return FALSE;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS | SIF_TRACKPOS;
    if (!::GetScrollInfo(m_hWnd, bar, &info)) return FALSE;
    pos = info.nPos;
    trackPos = info.nTrackPos;
    return TRUE;
}

// Only SIF_POS is in the mask, so the range and page set by StoreScrollRange stay as they were.
void CVexaGridCtrl::StoreScrollPos(int bar, int pos, BOOL redraw)
{
    if (m_hWnd == nullptr) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    info.nPos = pos;
    ::SetScrollInfo(m_hWnd, bar, &info, redraw);
}

void CVexaGridCtrl::StoreScrollRange(int bar, int max, int page, BOOL disableNoScroll)
{
    if (m_hWnd == nullptr) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // With disableNoScroll, a range that fits in the page leaves the bar shown but disabled
    // instead of hidden.
    info.fMask = SIF_RANGE | SIF_PAGE | (disableNoScroll ? SIF_DISABLENOSCROLL : 0);
    info.nMin = 0;
    info.nMax = max;
    // nPage is unsigned, so a negative page is clamped to 0; without this, -5 would wrap to a huge
    // page.
    info.nPage = static_cast<UINT>(std::max(page, 0));
    ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
}

void CVexaGridCtrl::ShowScrollBarCtrl(int bar, BOOL show)
{
    // GridBar::Both becomes SB_BOTH; any other value is passed on unchanged as a Win32 bar code.
    if (m_hWnd != nullptr) ::ShowScrollBar(m_hWnd, bar == GridBar::Both ? SB_BOTH : bar, show);
}

void CVexaGridCtrl::InvalidateArea(const RECT* rect)
{
    // FALSE means the background is not erased before painting; a null rect invalidates the whole
    // client area.
    if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, rect, FALSE);
}

void CVexaGridCtrl::ShowMessage(LPCTSTR text, UINT type)
{
    AfxMessageBox(text, type);
}

// ---- scroll bars and the wheel

void CVexaGridCtrl::OnHScroll(UINT code, UINT, CWnd*)
{
    // The layout gets only the scroll code; the position and scroll bar arguments are dropped
    // here.
    CGridLayout::OnHScroll(code);
}

void CVexaGridCtrl::OnVScroll(UINT code, UINT, CWnd*)
{
    CGridLayout::OnVScroll(code);
}

BOOL CVexaGridCtrl::OnMouseWheel(UINT, short delta, CPoint)
{
    // WheelToScroll turns the wheel delta and the user's lines-per-notch setting into one scroll
    // code and a repeat count. Each repeat is posted as its own WM_VSCROLL, so a count of 3
    // scrolls three times through OnVScroll later.
    const WheelScroll scroll = WheelToScroll(delta, GetMouseScrollLines());
    for (int i = 0; i < scroll.count; ++i) PostMessage(WM_VSCROLL, MAKEWPARAM(scroll.code, 0), 0);
    // Default handling still runs after the posts, and its result is returned.
    return static_cast<BOOL>(Default());
}

// ---- sizing with the mouse

int CVexaGridCtrl::ColumnLeftOfBorder(CPoint point) const
{
    auto* self = const_cast<CVexaGridCtrl*>(this);
    const CCellID cell = self->GetCellFromPt(point, TRUE);
    // A point outside every valid cell gives -1.
    if (!IsValid(cell.row, cell.col)) return -1;
    POINT start;
    // start is the cell's top-left in client coordinates. For example, with a capture range of 3,
    // a point 2 px right of column 4's left edge yields 3, and 5 px right yields 4.
    self->GetCellOrigin(cell.row, cell.col, &start);
    // near the left edge the border belongs to the column before
    return point.x - start.x < m_nResizeCaptureRange ? cell.col - 1 : cell.col;
}

void CVexaGridCtrl::InvertTrackingLine(CPoint at)
{
    CRect client;
    GetClientRect(client);
    CClientDC dc(this);
    // Sizing a column draws a 2-px vertical band over the full client height; sizing a row draws a
    // horizontal one. Inverting twice at the same point restores the pixels, so every drawn line
    // is erased by a second call at the same point.
    const RECT band = m_MouseMode == GridMouseMode::SizingColumn ? RECT{at.x, client.top, at.x + 2, client.bottom}
                                                                 : RECT{client.left, at.y, client.right, at.y + 2};
    ::InvertRect(dc.GetSafeHdc(), &band);
}

void CVexaGridCtrl::StartSizing(CPoint point)
{
    // The mode set by OnMouseMove decides the direction; any mode other than OverColDivide is
    // treated as rows.
    const bool columns = m_MouseMode == GridMouseMode::OverColDivide;
    const CCellID cell = GetCellFromPt(point, TRUE);
    int index = columns ? cell.col : cell.row;
    const int count = columns ? m_nCols : m_nRows;
    POINT start{0, 0};
    // When the point is in no valid cell, start stays at (0,0).
    if (IsValid(cell.row, cell.col)) GetCellOrigin(cell.row, cell.col, &start);
    // The last column's width (or last row's height) lets a last one thinner than the capture zone
    // still be grabbed.
    const int size = columns ? GetColumnWidth(count - 1) : GetRowHeight(count - 1);
    RECT visible;
    GetVisibleNonFixedCellRange(&visible);
    const LONG edge = columns ? visible.right : visible.bottom;
    const LONG at = columns ? point.x : point.y;
    // a last one narrower than the zone is taken near the cells' far edge
    if (size < m_nResizeCaptureRange && at > edge - m_nResizeCaptureRange && at < edge + m_nResizeCaptureRange)
        index = count - 1;
    else if (index >= 0 && at - (columns ? start.x : start.y) < m_nResizeCaptureRange &&
             (index != count - 1 || size >= m_nResizeCaptureRange))
        --index;  // the border at the left (top) edge belongs to the one before
    // When hidden ones may not be reopened by dragging, the index steps back past every zero-size
    // one. For example, if columns 5 and 6 have width 0, an index of 6 becomes 4.
    const BOOL sizeHidden = columns ? m_bHiddenColUnhide : m_bHiddenRowUnhide;
    if (!sizeHidden)
        while (index >= 0 && (columns ? GetColumnWidth(index) : GetRowHeight(index)) <= 0) --index;
    // Nothing is sizable, as at the border before the first one, so the mode is cleared and no
    // capture is taken.
    if (index < 0) {
        m_MouseMode = GridMouseMode::Nothing;
        return;
    }
    m_nSizingIndex = index;
    m_MouseMode = columns ? GridMouseMode::SizingColumn : GridMouseMode::SizingRow;
    // Capture keeps mouse moves and the button release coming while the pointer is outside the
    // window. The line drawn here is erased by the next OnMouseMove at m_LastMousePoint, which
    // OnLButtonDown set to this same point.
    SetCapture();
    InvertTrackingLine(point);

    // the cursor stays within the client area, right of (below) the sized one's edge
    POINT origin{0, 0};
    // Measures from the first visible non-fixed row (or column); max with 0 covers a top-left cell
    // index of -1.
    if (columns)
        GetCellOrigin(std::max(GetTopleftNonFixedCell().row, 0), index, &origin);
    else
        GetCellOrigin(index, std::max(GetTopleftNonFixedCell().col, 0), &origin);
    CRect client;
    GetClientRect(client);
    CRect clip = client;
    if (columns) {
        // The clip starts 1 px past the sized column's left edge, so a drag alone cannot bring the
        // width below 1. It reaches as far right as the client width minus the fixed columns.
        clip.left = origin.x + 1;
        clip.right = clip.left + client.Width() - GetFixedColumnWidth();
    } else {
        clip.top = origin.y + 1;
        clip.bottom = clip.top + client.Height() - GetFixedRowHeight();
    }
    // ClipCursor works in screen coordinates, and the clip lasts until OnLButtonUp clears it.
    ClientToScreen(clip);
    ::ClipCursor(clip);
}

void CVexaGridCtrl::OnMouseMove(UINT, CPoint point)
{
    // While sizing, the line at the last point is erased and a new one is drawn at the pointer.
    if (m_MouseMode == GridMouseMode::SizingColumn || m_MouseMode == GridMouseMode::SizingRow) {
        InvertTrackingLine(m_LastMousePoint);
        InvertTrackingLine(point);
    } else if (m_bLMouseButtonDown) {
        InputMouseMove(point);
    } else {
        // The cursor is loaded only when the mode changes; OnSetCursor keeps it on later messages.
        // Column dividers are tested before row dividers, so a point over both gives column
        // sizing.
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
            if (m_MouseMode != GridMouseMode::OverColDivide) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
                m_MouseMode = GridMouseMode::OverColDivide;
            }
        } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
            if (m_MouseMode != GridMouseMode::OverRowDivide) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
                m_MouseMode = GridMouseMode::OverRowDivide;
            }
        } else if (m_MouseMode != GridMouseMode::Nothing) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
            m_MouseMode = GridMouseMode::Nothing;
        }
        // Hover input runs only when the pointer is not over a divider.
        if (m_MouseMode == GridMouseMode::Nothing) InputHover(point);
    }
    // Updated on every path, so the next erase while sizing hits the line last drawn.
    m_LastMousePoint = point;
}

void CVexaGridCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    m_bLMouseButtonDown = TRUE;
    m_LeftClickDownPoint = point;
    m_LastMousePoint = point;
    // The mode comes from the preceding mouse move, so a press over a divider starts sizing
    // instead of normal input.
    if (m_MouseMode == GridMouseMode::OverColDivide || m_MouseMode == GridMouseMode::OverRowDivide)
        StartSizing(point);
    else
        InputButtonDown(flags, point);
}

void CVexaGridCtrl::OnLButtonUp(UINT, CPoint point)
{
    m_bLMouseButtonDown = FALSE;
    const bool columns = m_MouseMode == GridMouseMode::SizingColumn;
    if (!columns && m_MouseMode != GridMouseMode::SizingRow) {
        InputButtonUp(point);
        return;
    }
    // The last tracking line is erased before any resize redraws the grid.
    InvertTrackingLine(m_LastMousePoint);
    const bool moved = point.x != m_LeftClickDownPoint.x || point.y != m_LeftClickDownPoint.y;
    // A release at the press point changes nothing, and a release at (0,0) also leaves the size
    // unchanged.
    if (moved && (point.x != 0 || point.y != 0)) {
        POINT origin{0, 0};
        const CCellID topLeft = GetTopleftNonFixedCell();
        // The origin is taken the same way as the cursor clip in StartSizing. The new size is the
        // pointer's distance from it: origin.x 120 and a release at 185 give a width of 65.
        const BOOL found = columns ? GetCellOrigin(std::max(topLeft.row, 0), m_nSizingIndex, &origin)
                                   : GetCellOrigin(m_nSizingIndex, std::max(topLeft.col, 0), &origin);
        if (found) {
            // The least size is 0 only when hiding is allowed, so dragging up to the edge then
            // hides the column or row.
            const int least = (columns ? m_bAllowColHide : m_bAllowRowHide) ? 0 : 1;
            const int size = std::max<int>(columns ? point.x - origin.x : point.y - origin.y, least);
            if (columns)
                SetColumnWidth(m_nSizingIndex, size);
            else
                SetRowHeight(m_nSizingIndex, size);
            // The total extent changed, so the scroll ranges are rebuilt before repainting.
            ResetScrollBars();
            Refresh();
        }
    }
    ::ClipCursor(nullptr);
    ::ReleaseCapture();
    m_MouseMode = GridMouseMode::Nothing;
    m_nSizingIndex = -1;
}

void CVexaGridCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    if (m_MouseMode == GridMouseMode::OverColDivide) {
        int col = ColumnLeftOfBorder(point);
        while (col > 0 && GetColumnWidth(col) <= 0) --col;
        if (col >= 0) AutoSizeColumn(col, static_cast<UINT>(m_nAutoSizeColumnStyle), TRUE);
        Refresh();
    } else if (m_MouseMode == GridMouseMode::OverRowDivide) {
        const CCellID cell = GetCellFromPt(point, TRUE);
        POINT start{0, 0};
        int row = cell.row;
        // Within the capture range of a row's top edge, the divider belongs to the row above, the
        // same rule ColumnLeftOfBorder uses for columns.
        if (IsValid(cell.row, cell.col) && GetCellOrigin(cell.row, cell.col, &start) &&
            point.y - start.y < m_nResizeCaptureRange)
            --row;
        while (row > 0 && GetRowHeight(row) <= 0) --row;
        if (row >= 0) AutoSizeRow(row, TRUE);
        Refresh();
    } else {
        InputDoubleClick(point);
    }
}

BOOL CVexaGridCtrl::OnSetCursor(CWnd*, UINT hitTest, UINT)
{
    // Non-client hits keep the default cursor handling.
    if (hitTest != HTCLIENT) return static_cast<BOOL>(Default());
    if (m_MouseMode == GridMouseMode::OverRowDivide) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
        return TRUE;
    }
    if (m_MouseMode == GridMouseMode::OverColDivide) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    if (m_nInputMode == GridMouse::Dragging) return TRUE;  // the drag shows its own cursor
    // the cell under the mouse chooses its cursor
    if (!m_bVirtualMode) {
        const DWORD at = ::GetMessagePos();
        // GetMessagePos packs the screen point as two 16-bit halves; the short casts keep negative
        // coordinates of monitors left of or above the primary.
        POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
        ScreenToClient(&point);
        const CCellID cell = GetCellFromPt(point, TRUE);
        // A cell object under the pointer sets the cursor itself, and its answer is returned.
        if (CGridCellBase* target = GetCell(cell.row, cell.col)) return target->OnSetCursor();
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
}

// ---- font and colours

LRESULT CVexaGridCtrl::OnSetFontMessage(WPARAM wParam, LPARAM)
{
    // Default runs first, then the four default cells take the new font.
    const LRESULT result = Default();
    LOGFONTW font{};
    // Only a nonzero handle whose LOGFONT reads back at full size updates the cells; a zero wParam
    // still refreshes.
    if (wParam != 0 && ::GetObjectW(reinterpret_cast<HFONT>(wParam), sizeof(font), &font) == sizeof(font))
        for (CGridDefaultCell* cell :
             {m_cellDefault.get(), m_cellFixedColDef.get(), m_cellFixedRowDef.get(), m_cellFixedRowColDef.get()})
            cell->SetFont(&font);
    Refresh();
    return result;
}

LRESULT CVexaGridCtrl::OnGetFontMessage(WPARAM, LPARAM)
{
    CFont* font = m_cellDefault->GetFontObject();
    // Returns the default cell's font handle, or 0 when it has none.
    return font != nullptr ? reinterpret_cast<LRESULT>(font->GetSafeHandle()) : 0;
}

void CVexaGridCtrl::OnSysColorChange()
{
    Default();
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT), window = ::GetSysColor(COLOR_WINDOW);
    // A default cell's colour follows the new system colour only while it still equals the old one
    // kept in m_crSysColours, so colours set by the program stay. For example, text in the old
    // COLOR_WINDOWTEXT takes the new COLOR_WINDOWTEXT.
    for (CGridDefaultCell* cell :
         {m_cellDefault.get(), m_cellFixedColDef.get(), m_cellFixedRowDef.get(), m_cellFixedRowColDef.get()}) {
        if (cell->GetTextClr() == m_crSysColours[0]) cell->SetTextClr(text);
        if (cell->GetBackClr() == m_crSysColours[1]) cell->SetBackClr(window);
    }
    // The grid background follows COLOR_BTNSHADOW only while it equals the shadow colour stored
    // last time.
    if (m_crGridBkColour == m_crSysColours[3]) m_crGridBkColour = ::GetSysColor(COLOR_BTNSHADOW);
    // The new values are stored so the next change compares against them.
    m_crSysColours[0] = text;
    m_crSysColours[1] = window;
    m_crSysColours[2] = ::GetSysColor(COLOR_BTNFACE);
    m_crSysColours[3] = ::GetSysColor(COLOR_BTNSHADOW);
}
