// CGridLayout: scroll bars with 32-bit positions, the scroll codes of
// WM_HSCROLL and WM_VSCROLL, EnsureVisible and the wheel.
#include <algorithm>
#include <climits>

#include "GridLayout.h"
#include "GridPlatform.h"

namespace {

// GetSystemMetrics indexes of the bar's border
enum : int {
    MetricCxBorder = 5,
    MetricCyBorder = 6,
};

int ClampInt(int64_t v)
{
    // Saturates to the int range instead of wrapping.
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v)));
}

}  // namespace

int CGridLayout::GetScrollPos32(int bar, BOOL track) const
{
    int pos = 0, trackPos = 0;
    // A failed query reads as position 0. track selects the thumb's tracking position instead of
    // the stored one.
    if (!QueryScrollPos(bar, pos, trackPos)) return 0;
    return track ? trackPos : pos;
}

BOOL CGridLayout::SetScrollPos32(int bar, int pos, BOOL redraw)
{
    // The top-left cell ID is reset before the position changes, so it no longer reflects the old
    // position. The call always reports success.
    m_idTopLeftCell = CCellID();
    StoreScrollPos(bar, pos, redraw);
    return TRUE;
}

void CGridLayout::SetRedraw(BOOL allow, BOOL resetScrollBars)
{
    // Only a switch from off to on repaints everything. The scroll bars are reset on request in
    // either case.
    const BOOL switchedOn = allow && !m_bAllowDraw;
    m_bAllowDraw = allow;
    if (switchedOn) InvalidateArea(nullptr);
    if (resetScrollBars) ResetScrollBars();
}

void CGridLayout::EnableScrollBars(int bar, BOOL enable)
{
    // Any bar value other than horizontal or vertical means both.
    const UINT bits = bar == GridBar::Horz   ? UINT(GridBarState::HorzShown)
                      : bar == GridBar::Vert ? UINT(GridBarState::VertShown)
                                             : UINT(GridBarState::HorzShown | GridBarState::VertShown);
    ShowScrollBarCtrl(bar, enable);
    // The shown bits are what ResetScrollBars later reads to know which bar sizes to add back.
    if (enable)
        m_nBarState |= bits;
    else
        m_nBarState &= ~bits;
}

void CGridLayout::SetSmoothHorzScroll(BOOL on)
{
    // Smooth scrolling is the absence of the WholeColumns bit. The offset is then dropped and the
    // bars recomputed.
    if (on)
        m_nBarState &= ~UINT(GridBarState::WholeColumns);
    else
        m_nBarState |= GridBarState::WholeColumns;
    m_nHScrollOffset = 0;
    m_idTopLeftCell = CCellID();
    ResetScrollBars();
}

void CGridLayout::ResetScrollBars()
{
    // The reset comes before the early return, so even a grid that is not drawn ends with offset
    // 0.
    m_idTopLeftCell = CCellID();
    m_nHScrollOffset = 0;
    RECT rect;
    if (!m_bAllowDraw || !GetClientArea(rect) || rect.right <= rect.left || rect.bottom <= rect.top) return;

    // the client area as if both bars were hidden, right of and below the fixed cells
    if (m_nBarState & GridBarState::VertShown)
        rect.right += GridPlatform::SystemMetric(SM_CXVSCROLL) + GridPlatform::SystemMetric(MetricCxBorder);
    // Adding back the bars' sizes lets the decision start from the full area, whatever bars are
    // shown now.
    if (m_nBarState & GridBarState::HorzShown)
        rect.bottom += GridPlatform::SystemMetric(SM_CYHSCROLL) + GridPlatform::SystemMetric(MetricCyBorder);
    rect.left += GetFixedColumnWidth(TRUE);
    rect.top += GetFixedRowHeight(TRUE);
    // When the fixed and frozen cells fill the whole area, there is nothing to scroll, and both
    // bars are hidden.
    if (rect.left >= rect.right || rect.top >= rect.bottom) {
        EnableScrollBars(GridBar::Both, FALSE);
        return;
    }

    // Scrollable extents leave out the fixed and frozen rows and columns.
    const int64_t scrollHeight = int64_t{GetVirtualHeight()} - GetFixedRowHeight(TRUE);
    const int64_t scrollWidth = int64_t{GetVirtualWidth()} - GetFixedColumnWidth(TRUE);
    int64_t width = rect.right - rect.left;
    int64_t height = rect.bottom - rect.top;
    // Vertical is decided first and horizontal after it. Each bar's thickness is taken from the
    // other direction's room.
    bool vert = height < scrollHeight;
    if (vert) width -= GridPlatform::SystemMetric(SM_CXVSCROLL);
    bool horz = width < scrollWidth;
    if (horz) height -= GridPlatform::SystemMetric(SM_CYHSCROLL);
    // the other bar may take away enough to need this one after all
    if (!vert && height < scrollHeight) {
        vert = true;
        width -= GridPlatform::SystemMetric(SM_CXVSCROLL);
    }
    if (!horz && width < scrollWidth) {
        horz = true;
        height -= GridPlatform::SystemMetric(SM_CYHSCROLL);
    }

    // Note the ranges differ: vertical max is the extent minus 1, while horizontal max is the full
    // extent.
    m_nVScrollMax = vert ? ClampInt(scrollHeight - 1) : 0;
    m_nHScrollMax = horz ? ClampInt(scrollWidth) : 0;
    EnableScrollBars(GridBar::Vert, vert ? TRUE : FALSE);
    EnableScrollBars(GridBar::Horz, horz ? TRUE : FALSE);
    // The page is the remaining room, or 0 when the bar has no range. Only the vertical call asks
    // for a redraw, and it comes second.
    StoreScrollRange(GridBar::Horz, m_nHScrollMax, m_nHScrollMax > 0 ? ClampInt(width) : 0, FALSE);
    StoreScrollRange(GridBar::Vert, m_nVScrollMax, m_nVScrollMax > 0 ? ClampInt(height) : 0, TRUE);
    m_idTopLeftCell = CCellID();
}

void CGridLayout::InvalidateCell(int row, int col)
{
    // Nothing is invalidated while drawing is off or the cell is off screen.
    if (!m_bAllowDraw || !IsCellVisible(row, col)) return;
    RECT rect;
    int first = row, firstCol = col;
    // a merged cell repaints its whole range's visible part
    if (GetMergedCellStart(first, firstCol, const_cast<RECT&>(EmptyRect))) {
        if (!GetMergedCellRect(first, firstCol, &rect)) return;
    } else if (!GetCellRect(row, col, &rect)) {
        return;
    }
    // Cell rectangles are inclusive, and the invalidated area is exclusive.
    ++rect.right;
    ++rect.bottom;
    InvalidateArea(&rect);
}

void CGridLayout::InvalidateCellRange(const CCellRange& range)
{
    if (!m_bAllowDraw || !IsValid(range)) return;
    // Only the part inside the visible non-fixed range is repainted. Fixed cells of the range are
    // not.
    const CCellRange visible = range.Intersect(GetVisibleNonFixedCellRange());
    RECT rect;
    if (!visible.IsValid() || !GetCellRangeRect(visible, &rect)) return;
    ++rect.right;
    ++rect.bottom;
    InvalidateArea(&rect);
}

BOOL CGridLayout::RedrawRow(int row)
{
    BOOL all = TRUE;
    // RedrawCell is called before the && test, so every cell is redrawn even after one fails. The
    // result is FALSE if any failed.
    for (int col = 0; col < m_nCols; ++col) all = RedrawCell(row, col) && all;
    return all;
}

BOOL CGridLayout::RedrawColumn(int col)
{
    BOOL all = TRUE;
    for (int row = 0; row < m_nRows; ++row) all = RedrawCell(row, col) && all;
    return all;
}

void CGridLayout::InvalidateBelowFixedRows()
{
    RECT rect = ClientArea();
    // Starts at the fixed rows only, so frozen rows are repainted too.
    rect.top = GetFixedRowHeight();
    InvalidateArea(&rect);
}

void CGridLayout::InvalidateRightOfFixedColumns()
{
    RECT rect = ClientArea();
    rect.left = GetFixedColumnWidth();
    InvalidateArea(&rect);
}

int CGridLayout::PageMove(UINT code, int pos, int page, int max) const
{
    // PageUp subtracts the page and any other code adds it. The result is clamped to 0..max, with
    // a negative max taken as 0. For example, pos 100, page 400 and max 350 with PageDown give
    // 350.
    const int64_t moved = code == GridScrollCode::PageUp ? int64_t{pos} - page : int64_t{pos} + page;
    return ClampInt(std::clamp<int64_t>(moved, 0, std::max(max, 0)));
}

void CGridLayout::ScrollLineLeft(const CCellID& topLeft, int pos)
{
    const int first = FirstScrolledColumn();
    // When the first scrolled column is only partly shown, the position goes to 0 instead of
    // moving a column.
    if (topLeft.col == first && m_nHScrollOffset < 0) {
        SetScrollPos32(GridBar::Horz, 0);
    } else if (pos > 0 && topLeft.col > first) {
        // Steps back over hidden columns, but never before the first scrolled one.
        int col = topLeft.col - 1;
        while (col > first && GetColumnWidth(col) <= 0) --col;
        // the new left column starts exactly at the fixed edge
        const int64_t moved = int64_t{pos} + m_nHScrollOffset - std::max(GetColumnWidth(col), 0);
        SetScrollPos32(GridBar::Horz, ClampInt(std::max<int64_t>(moved, 0)));
    }
    InvalidateRightOfFixedColumns();
}

void CGridLayout::ScrollLineRight(const CCellID& topLeft, int pos)
{
    if (pos >= m_nHScrollMax) return;
    int col = std::max(topLeft.col, FirstScrolledColumn());
    while (col < m_nCols && GetColumnWidth(col) <= 0) ++col;
    if (col >= m_nCols) return;
    // the next column starts at the fixed edge
    const int offset = m_nHScrollOffset;
    // Example: pos 200, column width 80, offset -30 gives 250.
    SetScrollPos32(GridBar::Horz, ClampInt(int64_t{pos} + GetColumnWidth(col) + offset));
    // Only a position that really moved repaints and sets m_bAfterLineRight. A move can be lost
    // when the stored position is limited.
    if (GetScrollPos32(GridBar::Horz) != pos) {
        InvalidateRightOfFixedColumns();
        m_bAfterLineRight = 1;
    }
}

void CGridLayout::OnHScroll(UINT code)
{
    // Editing and the title tip end before any scroll code is handled.
    EndEditing();
    HideTitleTip();
    const CCellID topLeft = GetTopleftNonFixedCell();
    const int pos = GetScrollPos32(GridBar::Horz);
    switch (code) {
        case GridScrollCode::LineUp:
            ScrollLineLeft(topLeft, pos);
            break;
        case GridScrollCode::LineDown:
            ScrollLineRight(topLeft, pos);
            break;
        case GridScrollCode::PageUp:
        case GridScrollCode::PageDown: {
            // A page is the client width right of the fixed and frozen columns.
            const int page = ClientArea().right - GetFixedColumnWidth(TRUE);
            SetScrollPos32(GridBar::Horz, PageMove(code, pos, page, m_nHScrollMax));
            InvalidateRightOfFixedColumns();
            break;
        }
        case GridScrollCode::Top:
        case GridScrollCode::Bottom:
            SetScrollPos32(GridBar::Horz, code == GridScrollCode::Top ? 0 : m_nHScrollMax);
            InvalidateArea(nullptr);
            break;
        case GridScrollCode::ThumbPosition:
        case GridScrollCode::ThumbTrack: {
            SetScrollPos32(GridBar::Horz, GetScrollPos32(GridBar::Horz, TRUE));
            const CCellID now = GetTopleftNonFixedCell();
            // When whole columns are kept, a thumb move repaints only once the top-left column
            // changes. In smooth mode every move repaints.
            if (now.col != topLeft.col || !(m_nBarState & GridBarState::WholeColumns)) InvalidateRightOfFixedColumns();
            break;
        }
        default:
            break;
    }
}

void CGridLayout::OnVScroll(UINT code)
{
    EndEditing();
    HideTitleTip();
    const CCellID topLeft = GetTopleftNonFixedCell();
    const int pos = GetScrollPos32(GridBar::Vert);
    switch (code) {
        case GridScrollCode::LineUp: {
            if (pos <= 0 || topLeft.row <= FirstScrolledRow()) break;
            // The row above is the previous row of nonzero height. It is used only if it is not
            // before the first scrolled row.
            const long row = m_arRowHeights.prevNonZero(static_cast<size_t>(topLeft.row));
            if (row < FirstScrolledRow()) break;
            const int height = GetRowHeight(static_cast<int>(row));
            SetScrollPos32(GridBar::Vert, std::max(pos - height, 0));
            InvalidateBelowFixedRows();
            break;
        }
        case GridScrollCode::LineDown: {
            if (pos >= m_nVScrollMax || topLeft.row >= m_nRows) break;
            const size_t row = m_arRowHeights.nextNonZero(static_cast<size_t>(topLeft.row));
            if (row >= static_cast<size_t>(m_nRows)) break;
            // The step is the height of the top row, or of the next visible row when the top one
            // is hidden.
            SetScrollPos32(GridBar::Vert, ClampInt(int64_t{pos} + m_arRowHeights[row]));
            if (GetScrollPos32(GridBar::Vert) != pos) InvalidateBelowFixedRows();
            break;
        }
        case GridScrollCode::PageUp:
        case GridScrollCode::PageDown: {
            const int page = ClientArea().bottom - GetFixedRowHeight(TRUE);
            SetScrollPos32(GridBar::Vert, PageMove(code, pos, page, m_nVScrollMax));
            InvalidateBelowFixedRows();
            break;
        }
        case GridScrollCode::Top:
        case GridScrollCode::Bottom:
            SetScrollPos32(GridBar::Vert, code == GridScrollCode::Top ? 0 : m_nVScrollMax);
            InvalidateArea(nullptr);
            break;
        case GridScrollCode::ThumbPosition:
        case GridScrollCode::ThumbTrack:
            SetScrollPos32(GridBar::Vert, GetScrollPos32(GridBar::Vert, TRUE));
            // Repaints only when the top row changed.
            if (GetTopleftNonFixedCell().row != topLeft.row) InvalidateBelowFixedRows();
            break;
        default:
            break;
    }
}

CGridLayout::WheelScroll CGridLayout::WheelToScroll(int delta, int wheelLines)
{
    // WHEEL_DELTA is 120; -1 lines means a page per notch
    const bool pages = wheelLines == -1;
    // Example: delta 240 at 3 lines gives n = 6 LineUp. Delta -120 in page mode gives n = -1,
    // which is PageDown with count 1. Less than a notch in page mode gives count 0.
    const int64_t n = pages ? delta / 120 : int64_t{wheelLines} * delta / 120;
    WheelScroll scroll;
    scroll.code = pages ? (n > 0 ? GridScrollCode::PageUp : GridScrollCode::PageDown)
                        : (n > 0 ? GridScrollCode::LineUp : GridScrollCode::LineDown);
    scroll.count = ClampInt(n < 0 ? -n : n);
    return scroll;
}

BOOL CGridLayout::EnsureVisible(int row, int col)
{
    // An invalid cell or a grid that is not drawn returns FALSE with no scroll.
    if (!m_bAllowDraw || !IsValid(row, col)) return FALSE;
    BOOL scrolled = FALSE;
    const CCellRange visible = GetVisibleNonFixedCellRange();
    if (col < visible.GetMinCol() || col > visible.GetMaxCol()) {
        // half is half the number of visible columns. For columns 10..19 it is 5, so column 40
        // sets the position from ColumnSpan(1, 36). A column at or below half scrolls to 0.
        const int half = (visible.GetMaxCol() - visible.GetMinCol() + 1) / 2;
        SetScrollPos32(GridBar::Horz, col > half ? ColumnSpan(1, col - half + 1) : 0);
        scrolled = TRUE;
        InvalidateArea(nullptr);
    }
    if (row < visible.GetMinRow() || row > visible.GetMaxRow()) {
        const int half = (visible.GetMaxRow() - visible.GetMinRow() + 1) / 2;
        SetScrollPos32(GridBar::Vert, row > half ? RowSpan(1, row - half + 1) : 0);
        scrolled = TRUE;
        InvalidateArea(nullptr);
    }

    // then line by line until the cell is inside; each step must move
    const RECT client = ClientArea();
    RECT rect;
    // Each loop ends once the cell fits, the bar is hidden, the cell reaches the fixed edge, or a
    // step leaves the position unchanged. That last test keeps a stuck scroll from looping
    // forever.
    while (GetCellRect(row, col, &rect) && rect.right > client.right && (m_nBarState & GridBarState::HorzShown) &&
           rect.left > GetFixedColumnWidth(TRUE)) {
        const int pos = GetScrollPos32(GridBar::Horz);
        OnHScroll(GridScrollCode::LineDown);
        if (GetScrollPos32(GridBar::Horz) == pos) break;
        scrolled = TRUE;
    }
    // Scrolling back left runs only while part of a column is scrolled under the fixed edge.
    while (GetHorzScrollOffset() < 0 && GetCellRect(row, col, &rect) && rect.left < GetFixedColumnWidth(TRUE) &&
           (m_nBarState & GridBarState::HorzShown)) {
        const int pos = GetScrollPos32(GridBar::Horz);
        OnHScroll(GridScrollCode::LineUp);
        if (GetScrollPos32(GridBar::Horz) == pos) break;
        scrolled = TRUE;
    }
    // Vertically there is only the downward loop. A cell above the top was already handled by the
    // jump.
    while (GetCellRect(row, col, &rect) && rect.bottom > client.bottom && (m_nBarState & GridBarState::VertShown) &&
           rect.top > GetFixedRowHeight(TRUE)) {
        const int pos = GetScrollPos32(GridBar::Vert);
        OnVScroll(GridScrollCode::LineDown);
        if (GetScrollPos32(GridBar::Vert) == pos) break;
        scrolled = TRUE;
    }
    return scrolled;
}
