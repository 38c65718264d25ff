// CGridCellBase: the window-free behaviour (copying, text rectangles and
// extents, the default cell). Drawing and printing: win/GridCellDraw.cpp.
#include "GridCellBase.h"

#include "GridCell.h"
#include "GridModel.h"

IMPLEMENT_DYNAMIC(CGridCellBase, CObject)

CGridDefaultCell* CGridCellBase::GetDefaultCell() const
{
    CGridModel* grid = GetGrid();
    // The fixed-row and fixed-column bits choose one of the grid's default cells. There is no
    // default cell when the cell has no grid.
    return grid ? grid->GetDefaultCell(IsFixedRow(), IsFixedCol()) : nullptr;
}

LONG CGridCellBase::Escapement() const
{
    const LOGFONTW* font = GetFont();
    // A cell with no font counts as horizontal text.
    return font ? font->lfEscapement : 0;
}

void CGridCellBase::CopyFrom(const CGridCellBase* other)
{
    // A null source or a copy onto itself changes nothing.
    if (other == nullptr || other == this) return;
    SetGrid(other->GetGrid());
    SetText(other->GetText());
    SetImage(other->GetImage());
    SetData(other->GetData());
    SetState(other->GetState());
    SetFormat(other->GetFormat());
    SetTextClr(other->GetTextClr());
    SetBackClr(other->GetBackClr());
    // A source on the default font hands null, so the target also ends up on the default font.
    SetFont(other->IsDefaultFont() ? nullptr : other->GetFont());
    SetMargin(other->GetMargin());
    // Runs last, after the common attributes, so a subclass can copy what only it knows, such as
    // the check state.
    CopyAttributes(other);
}

BOOL CGridCellBase::GetTextRect(LPRECT rect)
{
    if (rect == nullptr) return FALSE;
    CGridModel* grid = GetGrid();
    SIZE image{};
    if (grid != nullptr && GetImage() >= 0 && grid->GetImageSize(GetImage(), image))
        rect->left += image.cx + static_cast<LONG>(GetMargin()) + 1;
    return TRUE;
}

SIZE CGridCellBase::GetTextExtent(LPCTSTR text, CDC* dc)
{
    CGridModel* grid = GetGrid();
    if (grid == nullptr) return SIZE{0, 0};
    SIZE raw{0, 0};
    // Null text, empty text or a failed measurement gives the default cell's size, or {0, 0} when
    // there is no default cell.
    if (text == nullptr || text[0] == 0 || !grid->MeasureCellText(*this, text, dc, raw)) {
        const CGridDefaultCell* def = GetDefaultCell();
        return def ? SIZE{def->GetWidth(), def->GetHeight()} : SIZE{0, 0};
    }
    const LONG m = static_cast<LONG>(GetMargin());
    const LONG escapement = Escapement();
    // Vertical text swaps the axes, and the length gets 6 margins; raw {40, 12} with margin 2
    // gives {16, 52}.
    if (escapement == 900 || escapement == -900) return SIZE{raw.cy + 2 * m, raw.cx + 6 * m};
    // Raw {40, 12} with margin 2 gives {44, 16}.
    return SIZE{raw.cx + 2 * m, raw.cy + 2 * m};
}

SIZE CGridCellBase::GetCellExtent(CDC* dc)
{
    const SIZE text = GetTextExtent(GetText(), dc);
    const LONG m = static_cast<LONG>(GetMargin());
    SIZE imagePart{0, 0};
    SIZE image{};
    CGridModel* grid = GetGrid();
    if (grid != nullptr && GetImage() >= 0 && grid->GetImageSize(GetImage(), image)) {
        // The margin between image and text is added only when the text extent is wider than its
        // two margins.
        imagePart.cx = image.cx + (2 * m < text.cx ? m : 0);
        imagePart.cy = image.cy + 2 * m;
    }
    // The height is the larger of text and image, plus one; for example, text {44, 16} and image
    // {19, 20} give {64, 21}.
    SIZE size{text.cx + imagePart.cx + 1, (text.cy > imagePart.cy ? text.cy : imagePart.cy) + 1};
    if (IsFixed()) {
        // Fixed cells get one more pixel each way.
        ++size.cx;
        ++size.cy;
    }
    return size;
}
