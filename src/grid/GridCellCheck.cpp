// CGridCellCheck: the window-free behaviour (box geometry, clicks, the
// check). Drawing: win/GridCellDraw.cpp.
#include "GridCellCheck.h"

#include "GridModel.h"
#include "GridPlatform.h"
#include "UiText.h"

IMPLEMENT_DYNCREATE(CGridCellCheck, CVexaGridCell)

namespace {
// Half-open: the right and bottom edges are outside the rectangle.
bool PointIn(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
bool IsEmpty(const RECT& r)
{
    // A zero or negative width or height counts as empty, as does the {0,0,0,0} rectangle of a
    // cell not yet drawn.
    return r.right <= r.left || r.bottom <= r.top;
}
}  // namespace

void CGridCellCheck::CopyAttributes(const CGridCellBase* other)
{
    // A source that is not a check cell returns before the base class's CopyAttributes is reached.
    if (other == nullptr || !other->IsKindOf(RUNTIME_CLASS(CGridCellCheck))) return;
    m_nCheck = other->GetCheck();
    CVexaGridCell::CopyAttributes(other);
}

int CGridCellCheck::SetCheck(int check)
{
    const int previous = m_nCheck;
    m_nCheck = check;
    // The box is invalidated only after the cell has been drawn in a grid; before that, only the
    // value changes.
    if (!IsEmpty(m_Rect) && m_pGrid != nullptr) m_pGrid->InvalidateCellRect(m_Rect);
    return previous;
}

void CGridCellCheck::GetCheckPlacement(const RECT& cellRect, LPRECT box) const
{
    if (box == nullptr) return;
    *box = RECT{0, 0, 0, 0};
    // Without a grid the box stays empty, so no point hits it.
    if (m_pGrid == nullptr) return;
    const LONG L = cellRect.left, T = cellRect.top, Rr = cellRect.right, B = cellRect.bottom;
    const LONG H = B - T, W = Rr - L;
    const LONG m = static_cast<LONG>(GetMargin());
    const DpiScale& dpi = DpiScale::Instance();
    // s is the box side: the scroll bar metric less 2 scaled pixels.
    const LONG s = DpiScale::SystemMetric(SM_CXHSCROLL) - dpi.Scale(2);
    const LONG d = dpi.Scale(1);
    const bool hasText = !m_strText.IsEmpty();
    RECT r{L + m, T, Rr + m, B};
    // A short, wide cell gets a square as tall as the cell less d on each side, centred when the
    // cell has no text.
    if (H < s && s < W) {
        r.top = T + d;
        r.bottom = B - d;
        const LONG side = r.bottom - r.top;
        if (!hasText) r.left = ((Rr - L) - (B - T) - 6 * d) / 2 + L;
        r.right = r.left + side;
    } else if (s < H && W < s) {
        r.top = T + (H - W) / 2;
        r.bottom = r.top + W;
    } else if (H < s || W < s) {
        if (W < H) {
            r.top = T + (H - W) / 2;
            r.bottom = r.top + W;
            r.left = L + 1;
            r.right = r.left + W;
        } else {
            r.top = T + 1;
            r.bottom = B - 1;
            r.left = hasText ? L + m : (W - H + 2) / 2 + L;
            r.right = r.left + H - 2;
        }
    } else {
        // A cell large enough takes an s-sided box centred vertically, at the margin with text or
        // centred without.
        r.top = T + (H - s) / 2;
        r.bottom = r.top + s;
        r.left = hasText ? L + m : (W - s) / 2 + L;
        r.right = r.left + s;
    }
    // A box reaching the cell's right edge is clamped to one pixel inside each side; for example,
    // cell left 0, right 10 gives left 1, right 9.
    if (r.right >= Rr - 1) {
        r.left = L + 1;
        r.right = Rr - 1;
    }
    *box = r;
}

LRESULT CGridCellCheck::NotifyGrid(int row, int col, int code)
{
    // Without a grid nothing is sent, and the answer is 0.
    return m_pGrid ? m_pGrid->SendMessageToParent(row, col, code) : 0;
}

SIZE CGridCellCheck::GetCellExtent(CDC* dc)
{
    SIZE size = CVexaGridCell::GetCellExtent(dc);
    // Room for the box: the scroll bar metric plus a margin on each side; the height grows to at
    // least that.
    const LONG box = DpiScale::SystemMetric(SM_CXHSCROLL) + 2 * static_cast<LONG>(GetMargin());
    size.cx += box;
    if (size.cy < box) size.cy = box;
    return size;
}

BOOL CGridCellCheck::Edit(int row, int col, RECT rect, POINT point, UINT id, UINT key)
{
    RECT box;
    GetCheckPlacement(&box);
    // The point is relative to the cell, while the box is in grid coordinates from the last draw,
    // so the point is shifted by rect's corner.
    const POINT absolute{point.x + rect.left, point.y + rect.top};
    const bool hit = PointIn(box, absolute);
    // A miss on a cell with text opens the text editor right of the box. A miss returns TRUE
    // whether or not there is text.
    if (!hit) {
        if (!m_strText.IsEmpty()) {
            RECT textRect{box.right, rect.top, rect.right, rect.bottom};
            CVexaGridCell::Edit(row, col, textRect, point, id, key);
        }
        return TRUE;
    }
    EndEdit();
    // OnClick tests the point again against m_Rect, so the toggle depends on the last drawn
    // rectangle.
    OnClick(rect, point);
    NotifyGrid(row, col, GridNotify::Click);
    return TRUE;
}

void CGridCellCheck::OnClick(RECT, POINT pointInCell)
{
    RECT box;
    GetCheckPlacement(&box);
    const POINT absolute{pointInCell.x + m_Rect.left, pointInCell.y + m_Rect.top};
    // A click outside the box, or on a disabled cell, changes nothing.
    if (!PointIn(box, absolute) || IsDisabled()) return;
    // 1 becomes 0; 0 and 2 (partly checked) both become 1.
    SetCheck(m_nCheck == 1 ? 0 : 1);
    // Uses the coordinates stored by SetCoords, because OnClick receives none.
    NotifyGrid(m_nRow, m_nCol, GridNotify::EndEdit);
}
