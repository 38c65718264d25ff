// Drawing and printing of the grid's cells over GDI, the cells' font objects
// and cursor.
#include <memory>

#include "GridCellCheck.h"
#include "UiText.h"
#include "VexaGridCtrl.h"

namespace {

// Only a CVexaGridCtrl supplies an image list. For any other CGridModel, this returns null and the
// cell's image is skipped.
CImageList* ImagesOf(CGridModel* grid)
{
    auto* window = dynamic_cast<CVexaGridCtrl*>(grid);
    return window ? window->GetImageList() : nullptr;
}

bool HasImage(CGridModel* grid, int image)
{
    CImageList* images = ImagesOf(grid);
    // The image index must lie in [0, count): with 3 images, index 3 counts as absent.
    return images != nullptr && image >= 0 && image < images->GetImageCount();
}

// The first point only moves the pen; each later point draws a segment from the previous one. The
// caller's pen is selected back afterwards.
void Line(CDC* dc, COLORREF colour, int width, std::initializer_list<POINT> points)
{
    CPen pen(PS_SOLID, width, colour);
    CPen* old = dc->SelectObject(&pen);
    bool first = true;
    for (const POINT& p : points) {
        if (first)
            dc->MoveTo(p.x, p.y);
        else
            dc->LineTo(p.x, p.y);
        first = false;
    }
    dc->SelectObject(old);
}

// A raised border: light top and left, dark right and bottom.
void RaisedBorder(CDC* dc, const RECT& r)
{
    Line(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT), 1, {{r.right, r.top}, {r.left, r.top}, {r.left, r.bottom}});
    Line(dc, ::GetSysColor(COLOR_3DDKSHADOW), 1, {{r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
}

void Fill(CDC* dc, const RECT& r, COLORREF colour)
{
    CBrush brush;
    // If brush creation fails, the fill is skipped and drawing goes on.
    if (brush.CreateSolidBrush(colour)) dc->FillRect(&r, &brush);
}

void SortArrow(CDC* dc, CGridCellBase* cell, RECT& rect)
{
    TEXTMETRICW metrics{};
    SIZE m = dc->GetTextExtent(L"M", 1);
    (void)metrics;
    // The arrow's side is the height of "M" less 4, capped at the rect's height less 4. For
    // example, an M height of 16 in a 14-pixel rect gives min(12, 10) = 10.
    int size = m.cy - 4;
    if (size > rect.bottom - rect.top - 4) size = rect.bottom - rect.top - 4;
    const LOGFONTW* font = cell->GetFont();
    // An escapement of 900 marks vertical text. The arrow is then centred across the rect, and the
    // rect's width is left untouched.
    const bool vertical = font != nullptr && font->lfEscapement == 900;
    const int x = vertical ? (rect.right + rect.left - size) / 2 : rect.right - size;
    const int y = rect.bottom - size - 2;
    if (rect.left + size >= rect.right) return;
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // Ascending draws the apex at the top, descending at the bottom. Each triangle is drawn twice:
    // a light copy one pixel down and right, then the shadow outline over it.
    if (cell->GetGrid()->GetSortAscending()) {
        Line(dc, light, 0,
             {{x + 1, y + size + 1}, {x + size / 2 + 1, y + 1}, {x + size + 1, y + size + 1}, {x + 1, y + size + 1}});
        Line(dc, shadow, 0, {{x, y + size}, {x + size / 2, y}, {x + size, y + size}, {x, y + size}});
    } else {
        Line(dc, light, 0, {{x + 1, y + 1}, {x + size / 2 + 1, y + size + 1}, {x + size + 1, y + 1}, {x + 1, y + 1}});
        Line(dc, shadow, 0, {{x, y}, {x + size / 2, y + size}, {x + size, y}, {x, y}});
    }
    // For horizontal text, the arrow's width comes off the right edge, so the text rect excludes
    // it.
    if (!vertical) rect.right -= size;
}

}  // namespace

BOOL CGridCellBase::Draw(CDC* dc, int row, int col, RECT rect, BOOL eraseBkgnd)
{
    CGridModel* grid = GetGrid();
    // Nothing is drawn, and FALSE is returned, when there is no grid, no DC or an empty rect.
    if (grid == nullptr || dc == nullptr || rect.right <= rect.left || rect.bottom <= rect.top) return FALSE;
    // Every exit after this point restores the saved DC, undoing the background mode, text colour
    // and font selections made here.
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    const CGridDefaultCell* def = GetDefaultCell();
    if (def == nullptr) {
        dc->RestoreDC(saved);
        return FALSE;
    }
    // A colour of CLR_DEFAULT falls back to the default cell's. A background colour of the cell's
    // own forces an erase even when the caller asked for none.
    COLORREF text = GetTextClr() == CLR_DEFAULT ? def->GetTextClr() : GetTextClr();
    COLORREF back = def->GetBackClr();
    if (GetBackClr() != CLR_DEFAULT) {
        back = GetBackClr();
        eraseBkgnd = TRUE;
    }

    // focus, selection and background
    if (grid->IsCellFocused(this, row, col) || IsDropHighlighted()) {
        if (grid->IsCellSelected(this, row, col)) {
            back = ::GetSysColor(COLOR_HIGHLIGHT);
            text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            eraseBkgnd = TRUE;
        }
        // The rect grows one pixel right and down so the fill covers the grid line. It shrinks
        // back before the focus frame when grid lines are on, so the frame sits inside them, and
        // after the frame otherwise.
        rect.right++;
        rect.bottom++;
        if (eraseBkgnd) Fill(dc, rect, back);
        const bool gridLines = grid->GetGridLines() != 0;
        if (gridLines) {
            rect.right--;
            rect.bottom--;
        }
        if (grid->GetFrameFocusCell()) {
            CBrush frame(text);
            dc->FrameRect(&rect, &frame);
        }
        if (!gridLines) {
            rect.right--;
            rect.bottom--;
        }
        dc->SetTextColor(text);
    } else if (grid->IsCellSelected(this, row, col)) {
        // A selected cell without focus is always filled with the highlight colour, whatever
        // eraseBkgnd says.
        Fill(dc, RECT{rect.left, rect.top, rect.right + 1, rect.bottom + 1}, ::GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        if (eraseBkgnd) Fill(dc, RECT{rect.left, rect.top, rect.right + 1, rect.bottom + 1}, back);
        dc->SetTextColor(text);
    }

    // the border of a fixed cell
    if (IsFixed() && grid->GetGridLines() != 0) {
        const CCellID focus = grid->GetFocusCell();
        // With focus tracking on, fixed cells in the focus cell's row or column look sunken and
        // all others raised. The rect is then inset one pixel inside the border.
        if (grid->GetTrackFocusCell() && grid->IsValid(focus) && (focus.row == row || focus.col == col)) {
            RECT edge{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
            dc->DrawEdge(&edge, BDR_SUNKENINNER, BF_RECT);
        } else {
            RaisedBorder(dc, rect);
        }
        ::InflateRect(&rect, -1, -1);
    }

    // While printing, no font object is selected here.
    if (!dc->IsPrinting())
        if (CFont* font = GetFontObject()) dc->SelectObject(font);

    const LONG margin = static_cast<LONG>(GetMargin());
    rect.left += margin;
    rect.right -= margin;
    rect.right++;
    rect.bottom++;

    if (HasImage(grid, GetImage())) {
        SIZE image{};
        grid->GetImageSize(GetImage(), image);
        if (image.cx <= rect.right - rect.left && image.cy <= rect.bottom - rect.top)
            ImagesOf(grid)->Draw(dc, GetImage(), POINT{rect.left, rect.top}, ILD_NORMAL);
    }
    // The sort arrow appears only in row 0 of the sort column, and it narrows the rect before the
    // text rect is computed.
    if (row == 0 && col == grid->GetSortColumn()) SortArrow(dc, this, rect);

    GetTextRect(&rect);
    const UINT format = GetFormat();
    const CString content(GetText());
    // Multi-line text is measured with DT_CALCRECT and moved down by half the spare height. For
    // example, a rect 40 high with text measuring 20 shifts by 10. Text taller than the rect is
    // never moved up.
    if ((format & DT_SINGLELINE) == 0) {
        RECT measured = rect;
        dc->DrawText(content, &measured, format | DT_CALCRECT);
        const LONG dy = (rect.bottom - measured.bottom) / 2;
        if (dy > 0) ::OffsetRect(&rect, 0, dy);
    }
    // DT_NOPREFIX draws an ampersand as itself instead of as a mnemonic underline.
    dc->DrawText(content, &rect, format | DT_NOPREFIX);
    dc->RestoreDC(saved);
    return TRUE;
}

BOOL CGridCellBase::PrintCell(CDC* dc, int row, int col, RECT rect)
{
    CGridModel* grid = GetGrid();
    if (grid == nullptr || dc == nullptr || rect.right <= rect.left || rect.bottom <= rect.top) return FALSE;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    COLORREF text = RGB(0, 0, 0);
    // Without print colours, text is black and no background is filled.
    if (grid->GetPrintColours()) {
        const CGridDefaultCell* def = GetDefaultCell();
        if (def == nullptr) {
            dc->RestoreDC(saved);
            return FALSE;
        }
        COLORREF back;
        // Fixed cells print their background colour or the default's. Other cells print a fill
        // only when their colour differs from the default.
        if (IsFixed())
            back = GetBackClr() == CLR_DEFAULT ? def->GetBackClr() : GetBackClr();
        else
            back = (GetBackClr() == CLR_DEFAULT || GetBackClr() == def->GetBackClr()) ? CLR_DEFAULT : GetBackClr();
        text = GetTextClr() == CLR_DEFAULT ? def->GetTextClr() : GetTextClr();
        // On a two-colour device with no fill, each channel is weighted by 0.3, 0.59 and 0.11;
        // pure red 255 becomes 76.
        if (back == CLR_DEFAULT && dc->GetDeviceCaps(NUMCOLORS) == 2)
            text = RGB(static_cast<int>(GetRValue(text) * 0.3), static_cast<int>(GetGValue(text) * 0.59),
                       static_cast<int>(GetBValue(text) * 0.11));
        if (back != CLR_DEFAULT) Fill(dc, RECT{rect.left, rect.top, rect.right + 1, rect.bottom + 1}, back);
    }
    dc->SetTextColor(text);
    if (CFont* font = GetFontObject()) dc->SelectObject(font);
    if (IsFixed() && grid->GetGridLines() != 0) {
        RaisedBorder(dc, rect);
        ::InflateRect(&rect, -1, -1);
    }
    const LONG margin = static_cast<LONG>(GetMargin());
    rect.left += margin;
    rect.right -= margin;
    if (HasImage(grid, GetImage())) {
        SIZE image{};
        grid->GetImageSize(GetImage(), image);
        ImagesOf(grid)->Draw(dc, GetImage(), POINT{rect.left, rect.top}, ILD_NORMAL);
        // Unlike Draw, the image is printed without a fit check, and the text starts after its
        // width plus the margin.
        rect.left += image.cx + margin;
    }
    const CString content(GetText());
    dc->DrawText(content, &rect, GetFormat() | DT_NOPREFIX);
    dc->RestoreDC(saved);
    return TRUE;
}

BOOL CGridCellBase::OnSetCursor()
{
    ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    return TRUE;
}

CFont* CVexaGridCell::GetFontObject() const
{
    // One static CFont is recreated on every call, so a pointer returned earlier now holds the
    // latest cell's font. Callers must select it before the next call.
    if (m_plfFont) {
        // one font object for every cell with a font of its own, valid until
        // the next call
        static CFont shared;
        shared.DeleteObject();
        shared.CreateFontIndirect(m_plfFont.get());
        return &shared;
    }
    const CGridCellBase* def = GetDefaultCell();
    // A cell with no font of its own uses the default cell's font object, or null without a
    // default cell.
    return def ? def->GetFontObject() : nullptr;
}

CFont* CGridDefaultCell::GetFontObject() const
{
    return &m_Font;
}

BOOL CGridCellCheck::Draw(CDC* dc, int row, int col, RECT rect, BOOL eraseBkgnd)
{
    // The cell keeps the rect, row and column of its last draw. The box placement is asked for
    // only after they are set.
    m_Rect = rect;
    m_nRow = row;
    m_nCol = col;
    RECT box;
    GetCheckPlacement(&box);
    const BOOL drawn =
        CVexaGridCell::Draw(dc, row, col, RECT{box.right, rect.top, rect.right, rect.bottom}, eraseBkgnd);
    if (dc == nullptr) return drawn;

    GetCheckPlacement(&box);
    const int boxHeight = box.bottom - box.top;
    int height = 12;
    // A box shorter than the scroll-bar height gets a glyph height of the box height minus a
    // scaled 5. For example, a 14-pixel box with a metric of 17 at factor 1.0 gives 9.
    if (boxHeight < DpiScale::SystemMetric(SM_CYHSCROLL)) height = boxHeight - DpiScale::Instance().Scale(5);
    CFont glyphFont;
    glyphFont.CreateFont(height, 0, 0, 0, FW_HEAVY, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, FF_SWISS, L"宋体");
    CFont* old = dc->SelectObject(&glyphFont);
    // A disabled cell's box is drawn in the inactive style.
    dc->DrawFrameControl(&box, DFC_BUTTON, IsDisabled() ? DFCS_INACTIVE : DFCS_BUTTONCHECK);
    RECT inner = box;
    ::InflateRect(&inner, -2, -2);
    // States 1 and 2 each get a glyph; any other state draws an empty string inside the frame.
    const wchar_t* glyph = m_nCheck == 1 ? L"\u221A" : m_nCheck == 2 ? L"\u25A0" : L"";
    dc->DrawText(glyph, -1, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc->SelectObject(old);
    return drawn;
}
