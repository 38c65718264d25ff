// CGridLayout: geometry of fixed, frozen and scrolled rows and columns. Row
// sums come from the heights' running sums (GridSizeIndex), so the top-left
// row, the visible ranges and the row under a point cost O(log n) whatever
// the number of rows and of hidden rows; columns are few and walked.
#include <algorithm>
#include <climits>

#include "GridLayout.h"

namespace {

// Saturates a 64-bit sum to the int range, so spans and origins over very tall or wide grids give
// INT_MAX or INT_MIN rather than wrapping.
int ClampInt(int64_t v)
{
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v)));
}

}  // namespace

CGridLayout::CGridLayout(int rows, int cols, int fixedRows, int fixedCols)
    : CGridModel(rows, cols, fixedRows, fixedCols)
{}

RECT CGridLayout::ClientArea() const
{
    RECT rect{0, 0, 0, 0};
    // A failed GetClientArea gives an all-zero rect, so the callers' visible-range checks see no
    // area rather than a stale rect.
    if (!GetClientArea(rect)) rect = RECT{0, 0, 0, 0};
    return rect;
}

int CGridLayout::ColumnSpan(int first, int end) const
{
    int64_t sum = 0;
    // first is raised to 0 and end cut at m_nCols, so a span that is partly outside the grid
    // counts only the real columns, and end <= first gives 0.
    for (int col = std::max(first, 0); col < std::min(end, m_nCols); ++col) sum += GetColumnWidth(col);
    return ClampInt(sum);
}

int CGridLayout::RowSpan(int first, int end) const
{
    // Both ends are clamped to [0, m_nRows] before the running-sum lookup, so an empty or reversed
    // span gives 0.
    first = std::clamp(first, 0, m_nRows);
    end = std::clamp(end, 0, m_nRows);
    return ClampInt(m_arRowHeights.sum(static_cast<size_t>(first), static_cast<size_t>(end)));
}

int CGridLayout::GetFixedRowHeight(BOOL includeFrozen) const
{
    return RowSpan(0, GetFixedRowCount(includeFrozen));
}

int CGridLayout::GetFixedColumnWidth(BOOL includeFrozen) const
{
    return ColumnSpan(0, GetFixedColumnCount(includeFrozen));
}

int CGridLayout::GetVirtualHeight() const
{
    return ClampInt(m_arRowHeights.total());
}

int CGridLayout::GetVirtualWidth() const
{
    return ColumnSpan(0, m_nCols);
}

CCellID CGridLayout::GetTopleftNonFixedCell(BOOL force)
{
    // The cached cell is reused until it is invalidated or force is set; the scroll positions are
    // read only on a recompute.
    if (m_idTopLeftCell.IsValid() && !force) return m_idTopLeftCell;
    const int vpos = GetScrollPos32(GridBar::Vert);
    const int hpos = GetScrollPos32(GridBar::Horz);

    // columns: the first one whose right edge passes the position
    int leftCol = FirstScrolledColumn();
    int offset = -hpos;
    int64_t sum = 0;
    // Worked example: hpos 30 and scrolled columns 50 wide. The first pass sets offset to -30, sum
    // to 50 and leftCol to the next column, then breaks. The cutOff step below moves leftCol back,
    // so that column is drawn 30 pixels left of its place. With hpos 50 the sums match, offset
    // becomes 0 and the next column is the left one.
    if (hpos > 0) {
        while (leftCol < m_nCols - 1) {
            offset = ClampInt(sum - hpos);
            sum += GetColumnWidth(leftCol++);
            if (sum >= hpos) break;
        }
    }
    if (hpos == sum) offset = 0;
    const bool cutOff = offset < 0;
    // In whole-column mode no partial shift is drawn, but leftCol still goes back when cut off.
    if (m_nBarState & GridBarState::WholeColumns) offset = 0;
    // the column partly scrolled out is still the left one
    if (cutOff && leftCol > FirstScrolledColumn()) --leftCol;
    m_nHScrollOffset = offset;

    // rows: whole rows only; a row scrolled out by one pixel is gone
    int topRow = FirstScrolledRow();
    if (vpos > 0 && topRow < m_nRows - 1) {
        // lowerBound gives the count of leading rows whose running sum reaches vpos past the first
        // scrolled row. Example: fixed row 0, rows 20 high, vpos 25: target 20+25 = 45, count 3,
        // so row 3 is the top row and row 2, with 5 pixels hidden, is skipped.
        const size_t count = m_arRowHeights.lowerBound(m_arRowHeights.sum(static_cast<size_t>(topRow)) + vpos);
        // Any positive vpos moves at least one row past the first scrolled one, and the result
        // never passes the last row.
        topRow = std::min(std::max(static_cast<int>(std::min<size_t>(count, INT_MAX)), topRow + 1), m_nRows - 1);
    }
    m_idTopLeftCell = CCellID(topRow, leftCol);
    return m_idTopLeftCell;
}

BOOL CGridLayout::GetCellOrigin(int row, int col, POINT* point)
{
    if (point == nullptr || !IsValid(row, col)) return FALSE;
    const CCellID topLeft = GetTopleftNonFixedCell();
    const bool scrolledRow = row >= FirstScrolledRow();
    const bool scrolledCol = col >= FirstScrolledColumn();
    // A scrolled cell before the top-left cell is scrolled out and has no origin. Fixed and frozen
    // cells always keep theirs.
    if ((scrolledRow && row < topLeft.row) || (scrolledCol && col < topLeft.col)) return FALSE;
    // m_nHScrollOffset is zero or negative, so a cut-off left column starts left of the fixed
    // columns' edge.
    int64_t x = scrolledCol ? int64_t{m_nHScrollOffset} + GetFixedColumnWidth(TRUE) + ColumnSpan(topLeft.col, col)
                            : ColumnSpan(0, col);
    int64_t y = scrolledRow ? int64_t{GetFixedRowHeight(TRUE)} + RowSpan(topLeft.row, row) : RowSpan(0, row);
    point->x = ClampInt(x);
    point->y = ClampInt(y);
    return TRUE;
}

BOOL CGridLayout::GetCellRect(int row, int col, LPRECT rect)
{
    POINT origin;
    if (rect == nullptr || !GetCellOrigin(row, col, &origin)) return FALSE;
    rect->left = origin.x;
    rect->top = origin.y;
    // right and bottom are inclusive, hence the -1.
    rect->right = origin.x + GetColumnWidth(col) - 1;
    rect->bottom = origin.y + GetRowHeight(row) - 1;
    return TRUE;
}

BOOL CGridLayout::GetCellRangeRect(const CCellRange& range, LPRECT rect)
{
    POINT first, last;
    // Both corner cells must be in view, or no rect is given.
    if (rect == nullptr || !GetCellOrigin(range.GetMinRow(), range.GetMinCol(), &first) ||
        !GetCellOrigin(range.GetMaxRow(), range.GetMaxCol(), &last))
        return FALSE;
    rect->left = first.x;
    rect->top = first.y;
    rect->right = last.x + GetColumnWidth(range.GetMaxCol()) - 1;
    rect->bottom = last.y + GetRowHeight(range.GetMaxRow()) - 1;
    return TRUE;
}

CCellRange CGridLayout::GetVisibleNonFixedCellRange(LPRECT rect, BOOL force)
{
    const RECT client = ClientArea();
    const CCellID topLeft = GetTopleftNonFixedCell(force);

    // the last row is the one that crosses the client bottom
    int64_t bottom = GetFixedRowHeight(TRUE);
    int maxRow = m_nRows - 1;
    if (topLeft.row < m_nRows) {
        const int64_t before = m_arRowHeights.sum(static_cast<size_t>(topLeft.row));
        // lowerBound gives the count of rows up to the one that crosses the client bottom.
        // Example: client bottom 100, fixed height 20, top row 1, rows 20 high: before 20, target
        // 100, count 5, crossing row 4.
        const size_t count = m_arRowHeights.lowerBound(before + (client.bottom - bottom));
        const int crossing = static_cast<int>(std::min<size_t>(std::max<size_t>(count, topLeft.row + 1), INT_MAX)) - 1;
        // A count past m_nRows means the rows end above the client bottom. The height then stops
        // at the last row, and maxRow stays the last row.
        if (crossing < m_nRows) {
            maxRow = crossing;
            bottom = client.bottom;
        } else {
            bottom += m_arRowHeights.total() - before;
        }
    }
    int64_t right = int64_t{GetFixedColumnWidth(TRUE)} + m_nHScrollOffset;
    int col = topLeft.col;
    for (; col < m_nCols; ++col) {
        right += GetColumnWidth(col);
        if (right >= client.right) {
            right = client.right;
            break;
        }
    }
    const int maxCol = std::min(col, m_nCols - 1);
    if (rect != nullptr) *rect = RECT{0, 0, ClampInt(right), ClampInt(bottom)};
    // With frozen rows or columns the range starts right after the fixed ones, because frozen
    // cells stay in view while scrolled.
    const int minRow = m_nFrozenRows > 0 ? m_nFixedRows : topLeft.row;
    const int minCol = m_nFrozenCols > 0 ? m_nFixedCols : topLeft.col;
    return CCellRange(minRow, minCol, maxRow, maxCol);
}

CCellRange CGridLayout::GetUnobstructedNonFixedCellRange(BOOL force)
{
    RECT visible;
    const CCellRange range = GetVisibleNonFixedCellRange(&visible, force);
    const RECT client = ClientArea();
    int maxRow = range.GetMaxRow();
    int maxCol = range.GetMaxCol();
    // a last row or column that is only partly inside is left out
    RECT last;
    // The row check uses the range's first column and the column check uses its first row. Both
    // are skipped when only one row or column is visible.
    if (maxRow > range.GetMinRow() && GetCellRect(maxRow, range.GetMinCol(), &last) && last.bottom >= client.bottom)
        --maxRow;
    if (maxCol > range.GetMinCol() && GetCellRect(range.GetMinRow(), maxCol, &last) && last.right >= client.right)
        --maxCol;
    return CCellRange(range.GetMinRow(), range.GetMinCol(), maxRow, maxCol);
}

CCellRange CGridLayout::GetVisibleCellRange(LPRECT rect, BOOL force)
{
    RECT visible;
    const CCellRange scrolled = GetVisibleNonFixedCellRange(&visible, force);
    const RECT client = ClientArea();
    const CCellID topLeft = GetTopleftNonFixedCell();
    // The fixed count includes the frozen columns only once a mouse selection has reached them.
    const int fixedCols = GetFixedColumnCount(m_bFrozenColsReached);
    int64_t right = 0;
    int col = 0;
    for (; col < fixedCols; ++col) {
        right += GetColumnWidth(col);
        if (right >= client.right) break;
    }
    // The rect spans the walked fixed columns, cut at the client's right edge, and the full client
    // height.
    if (rect != nullptr) *rect = RECT{0, 0, ClampInt(std::min<int64_t>(right, client.right)), client.bottom};
    return CCellRange(topLeft.row, 0, scrolled.GetMaxRow(), std::min(col, m_nCols - 1));
}

BOOL CGridLayout::GetVisibleRangeRect(const CCellRange& range, LPRECT rect)
{
    if (rect == nullptr || !IsValid(range)) return FALSE;
    const CCellID topLeft = GetTopleftNonFixedCell();
    int minRow = range.GetMinRow(), minCol = range.GetMinCol();
    // a range that starts among the scrolled rows shows from the top row on
    // (frozen rows stay in view and keep their place)
    if (minRow >= FirstScrolledRow()) minRow = std::max(minRow, topLeft.row);
    if (minCol >= FirstScrolledColumn()) minCol = std::max(minCol, topLeft.col);
    int maxRow = range.GetMaxRow(), maxCol = range.GetMaxCol();
    if (minRow > maxRow || minCol > maxCol) return FALSE;
    while (maxRow > minRow && !IsCellVisible(maxRow, minCol)) --maxRow;
    while (maxCol > minCol && !IsCellVisible(minRow, maxCol)) --maxCol;
    return GetCellRangeRect(CCellRange(minRow, minCol, maxRow, maxCol), rect);
}

CCellID CGridLayout::GetCellFromPt(POINT point, BOOL allowFixed, CCellID* lastCell)
{
    const CCellID topLeft = GetTopleftNonFixedCell();
    if (!allowFixed && !IsValid(topLeft)) return CCellID();
    CCellID cell;

    // column
    const int fixedWidth = GetFixedColumnWidth(TRUE);
    if (point.x < 0) {
        cell.col = -1;
    } else if (point.x < fixedWidth) {
        int64_t right = 0;
        for (int col = 0; allowFixed && col < FirstScrolledColumn(); ++col) {
            right += GetColumnWidth(col);
            if (right > point.x) {
                cell.col = col;
                break;
            }
        }
    } else {
        int64_t x = point.x;
        // When both flags are set, x moves back by the width of the column before the top-left one
        // (taken as at least 0). Both flags are then cleared, so this applies to one lookup only.
        if (m_bAfterLineRight && m_bDoubleClick) {
            x -= std::max(GetColumnWidth(topLeft.col - 1), 0);
            m_bAfterLineRight = m_bDoubleClick = 0;
        }
        int64_t right = int64_t{fixedWidth} + m_nHScrollOffset;
        // A point right of the last column sets no column.
        for (int col = topLeft.col; col < m_nCols; ++col) {
            right += GetColumnWidth(col);
            if (right > x) {
                cell.col = col;
                break;
            }
        }
    }

    // row: the first row whose bottom passes y
    const int fixedHeight = GetFixedRowHeight(TRUE);
    if (point.y < 0) {
        cell.row = -1;
    } else if (point.y < fixedHeight) {
        // Example: rows 20 high and y 25 give target 26. Two rows are needed to reach it, so the
        // point is in row 1.
        if (allowFixed) cell.row = static_cast<int>(m_arRowHeights.lowerBound(int64_t{point.y} + 1)) - 1;
    } else if (topLeft.row < m_nRows) {
        const int64_t target = m_arRowHeights.sum(static_cast<size_t>(topLeft.row)) + (point.y - fixedHeight) + 1;
        const size_t count = m_arRowHeights.lowerBound(target);
        // A count past m_nRows means the point is below the last row, and the row keeps its
        // default value.
        if (count <= static_cast<size_t>(m_nRows)) cell.row = static_cast<int>(count) - 1;
    }

    // lastCell gets the raw hit before it is moved to a merged range's start.
    if (lastCell != nullptr) *lastCell = cell;
    if (IsValid(cell)) {
        int row = cell.row, col = cell.col;
        // the sentinel asks for the range's first cell only
        if (GetMergedCellStart(row, col, const_cast<RECT&>(EmptyRect))) cell = CCellID(row, col);
    }
    return cell;
}

BOOL CGridLayout::IsCellVisible(int row, int col)
{
    RECT client;
    if (!GetClientArea(client)) return FALSE;
    const CCellID topLeft = GetTopleftNonFixedCell();
    const bool scrolledRow = row >= FirstScrolledRow();
    const bool scrolledCol = col >= FirstScrolledColumn();
    if ((scrolledRow && row < topLeft.row) || (scrolledCol && col < topLeft.col)) return FALSE;
    const int64_t x = scrolledCol ? int64_t{GetFixedColumnWidth(TRUE)} + m_nHScrollOffset + ColumnSpan(topLeft.col, col)
                                  : ColumnSpan(0, col);
    if (x >= client.right) return FALSE;
    // A negative row asks about the column only.
    if (row < 0) return TRUE;
    const int64_t y = scrolledRow ? int64_t{GetFixedRowHeight(TRUE)} + RowSpan(topLeft.row, row) : RowSpan(0, row);
    return y < client.bottom ? TRUE : FALSE;
}
