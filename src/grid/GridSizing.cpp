// CGridLayout: automatic sizing, expanding to the client area and the resize
// zones of the mouse. Sizes never go below 0.
#include <algorithm>
#include <climits>

#include "GridLayout.h"

// Picks the rows that auto-sizing measures: style 0 falls back to m_nAutoSizeColumnStyle; bit 0x1
// starts at row 0 instead of the first non-fixed row, and bit 0x2 runs to the last row instead of
// the last fixed row. With 2 fixed rows of 10: 0x1 gives rows 0..1, 0x2 gives 2..9, 0x3 gives
// 0..9, and neither bit gives 2..1, an empty loop. All columns are always spanned.
CCellRange CGridLayout::MeasuredRows(UINT style) const
{
    if (style == 0) style = static_cast<UINT>(m_nAutoSizeColumnStyle);
    const int first = (style & 0x1) ? 0 : m_nFixedRows;
    const int last = (style & 0x2) ? m_nRows - 1 : m_nFixedRows - 1;
    return CCellRange(first, 0, last, m_nCols - 1);
}

BOOL CGridLayout::AutoSizeColumn(int col, UINT style, BOOL reset)
{
    // Out-of-range and hidden (width 0) columns are refused, so a hidden column stays hidden.
    if (col < 0 || col >= m_nCols || GetColumnWidth(col) <= 0) return FALSE;
    const CCellRange rows = MeasuredRows(style);
    // In virtual mode the parent is told which cells are about to be read; the empty range sent
    // afterwards ends the hint.
    if (m_bVirtualMode) SendCacheHintToParent(CCellRange(rows.GetMinRow(), col, rows.GetMaxRow(), col));
    LONG width = 0;
    for (int row = rows.GetMinRow(); row <= rows.GetMaxRow(); ++row)
        if (CGridCellBase* cell = GetCell(row, col)) width = std::max(width, cell->GetCellExtent(nullptr).cx);
    if (m_bVirtualMode) SendCacheHintToParent(CCellRange());
    // col is a display position; m_arColOrder maps it to the storage slot of the width. With no
    // cell in the measured rows the width becomes 0.
    m_arColWidths[static_cast<size_t>(m_arColOrder[static_cast<size_t>(col)])] = static_cast<UINT>(width);
    if (reset) ResetScrollBars();
    return TRUE;
}

void CGridLayout::AutoSizeColumns(UINT style)
{
    for (int col = 0; col < m_nCols; ++col)
        if (GetColumnWidth(col) > 0) AutoSizeColumn(col, style, FALSE);
    // Scroll bars are reset once after all columns, not per column.
    ResetScrollBars();
}

BOOL CGridLayout::AutoSizeRow(int row, BOOL reset)
{
    // Unlike AutoSizeColumn, this measures every column, hidden ones included.
    if (row < 0 || row >= m_nRows || GetRowHeight(row) <= 0) return FALSE;
    if (m_bVirtualMode) SendCacheHintToParent(CCellRange(row, 0, row, m_nCols - 1));
    LONG height = 0;
    for (int col = 0; col < m_nCols; ++col)
        if (CGridCellBase* cell = GetCell(row, col)) height = std::max(height, cell->GetCellExtent(nullptr).cy);
    if (m_bVirtualMode) SendCacheHintToParent(CCellRange());
    // set keeps the height index's running sums in step in O(log n).
    m_arRowHeights.set(static_cast<size_t>(row), static_cast<UINT>(height));
    if (reset) ResetScrollBars();
    return TRUE;
}

void CGridLayout::AutoSizeRows()
{
    for (int row = 0; row < m_nRows; ++row)
        if (GetRowHeight(row) > 0) AutoSizeRow(row, FALSE);
    ResetScrollBars();
}

void CGridLayout::AutoSize(UINT style)
{
    const CCellRange rows = MeasuredRows(style);
    if (m_bVirtualMode) SendCacheHintToParent(rows);
    // Heights are edited in a copy and stored with one assign below, rather than a set per row.
    std::vector<UINT> heights = m_arRowHeights.values();
    std::vector<LONG> widths(static_cast<size_t>(m_nCols), 0);
    for (int row = rows.GetMinRow(); row <= rows.GetMaxRow(); ++row) {
        UINT& height = heights[static_cast<size_t>(row)];
        // A hidden row stays hidden; a measured row starts at 1, so it never becomes 0 and hidden
        // by sizing.
        if (height == 0) continue;
        height = 1;
        for (int col = 0; col < m_nCols; ++col) {
            if (GetColumnWidth(col) <= 0) continue;
            const CGridCellBase* cell = GetCell(row, col);
            if (cell == nullptr) continue;
            // GetCellExtent is called through a non-const pointer.
            const SIZE extent = const_cast<CGridCellBase*>(cell)->GetCellExtent(nullptr);
            widths[static_cast<size_t>(col)] = std::max(widths[static_cast<size_t>(col)], extent.cx);
            // A negative extent counts as 0 before the cast to UINT.
            height = std::max(height, static_cast<UINT>(std::max<LONG>(extent.cy, 0)));
        }
    }
    if (m_bVirtualMode) SendCacheHintToParent(CCellRange());
    // A visible column with no cell in the measured rows ends at width 0.
    for (int col = 0; col < m_nCols; ++col)
        if (GetColumnWidth(col) > 0)
            m_arColWidths[static_cast<size_t>(m_arColOrder[static_cast<size_t>(col)])] =
                static_cast<UINT>(std::max<LONG>(widths[static_cast<size_t>(col)], 0));
    m_arRowHeights.assign(std::move(heights));
    ResetScrollBars();
    Refresh();
}

// Spreads spare pixels over the visible rows or columns from first on:
// spare / count each, the remainder one pixel at a time from the first; a
// size never goes below 0.
void CGridLayout::DistributeSpare(bool rows, int first, int spare)
{
    const int end = rows ? m_nRows : m_nCols;
    // Every size is read, including those before first, because the row path stores the whole
    // vector back.
    std::vector<UINT> sizes(static_cast<size_t>(end));
    for (int i = 0; i < end; ++i)
        sizes[static_cast<size_t>(i)] = static_cast<UINT>(rows ? GetRowHeight(i) : GetColumnWidth(i));
    int count = 0;
    for (int i = first; i < end; ++i) count += sizes[static_cast<size_t>(i)] > 0 ? 1 : 0;
    if (count == 0) return;
    const int each = spare / count;
    // Division truncates toward zero: spare 10 over 3 gives each 3, remainder 1, so the first
    // visible entry gets 4; spare -10 gives each -3, remainder -1, so the first gets -4.
    int remainder = spare % count;  // same sign as spare
    for (int i = first; i < end; ++i) {
        UINT& size = sizes[static_cast<size_t>(i)];
        if (size == 0) continue;
        // Computed in 64 bits so that adding a negative share to a UINT cannot wrap.
        int64_t next = int64_t{size} + each;
        if (remainder > 0) {
            ++next;
            --remainder;
        } else if (remainder < 0) {
            --next;
            ++remainder;
        }
        // A shrink that would go below 0 stops at 0, which hides the entry, and the pixels it
        // could not give up are not passed on.
        size = static_cast<UINT>(std::clamp<int64_t>(next, 0, INT_MAX));
    }
    if (rows) {
        m_arRowHeights.assign(std::move(sizes));
    } else {
        for (int i = 0; i < end; ++i)
            m_arColWidths[static_cast<size_t>(m_arColOrder[static_cast<size_t>(i)])] = sizes[static_cast<size_t>(i)];
    }
}

void CGridLayout::ExpandToClient(bool rows, BOOL includeFixed)
{
    const int count = rows ? m_nRows : m_nCols, fixed = rows ? m_nFixedRows : m_nFixedCols;
    // Nothing to grow: no entries at all, or only fixed ones when fixed entries are excluded.
    if (includeFixed ? count == 0 : count <= fixed) return;
    // The scroll bar for this direction is turned off before the client area is read.
    EnableScrollBars(rows ? GridBar::Vert : GridBar::Horz, FALSE);
    const RECT client = ClientArea();
    const int64_t spare =
        rows ? int64_t{client.bottom} - GetVirtualHeight() : int64_t{client.right} - GetVirtualWidth();
    DistributeSpare(rows, includeFixed ? 0 : fixed,
                    static_cast<int>(std::clamp<int64_t>(spare, INT_MIN / 2, INT_MAX / 2)));
    Refresh();
    ResetScrollBars();
}

void CGridLayout::ExpandColumnsToFit(BOOL includeFixed)
{
    ExpandToClient(false, includeFixed);
}

void CGridLayout::ExpandRowsToFit(BOOL includeFixed)
{
    ExpandToClient(true, includeFixed);
}

void CGridLayout::ExpandLastColumn()
{
    EnableScrollBars(GridBar::Horz, FALSE);
    int col = m_nCols - 1;
    while (col > 0 && GetColumnWidth(col) <= 0) --col;
    // Column 0 is never widened, and the width only grows, capped at INT_MAX.
    if (col > 0) {
        const int64_t spare = int64_t{ClientArea().right} - GetVirtualWidth();
        if (spare > 0)
            m_arColWidths[static_cast<size_t>(m_arColOrder[static_cast<size_t>(col)])] =
                static_cast<UINT>(std::min<int64_t>(GetColumnWidth(col) + spare, INT_MAX));
    }
    Refresh();
    ResetScrollBars();
}

void CGridLayout::ExpandToFit(BOOL includeFixed)
{
    ExpandColumnsToFit(includeFixed);
    // Rows are fitted between two column passes; the row pass turns the vertical scroll bar off,
    // so the second column pass reads the client area again.
    ExpandRowsToFit(includeFixed);
    ExpandColumnsToFit(includeFixed);
    Refresh();
}

// Whether point lies within the resize zone of a border of the cell under it,
// on the heading side (above the fixed rows for columns, left of the fixed
// columns for rows); the first column's (row's) left (top) edge is no border.
BOOL CGridLayout::OverResizeZone(POINT point, bool rows)
{
    if (rows ? point.x >= GetFixedColumnWidth() : point.y >= GetFixedRowHeight()) return FALSE;
    const CCellID cell = GetCellFromPt(point, TRUE);
    POINT start;
    if (!GetCellOrigin(cell.row, cell.col, &start)) return FALSE;
    const LONG at = rows ? point.y : point.x, from = rows ? start.y : start.x;
    const int index = rows ? cell.row : cell.col;
    const LONG end = from + (rows ? GetRowHeight(index) : GetColumnWidth(index));
    // Near the leading edge the point belongs to the border of the previous cell, which the first
    // row or column does not have. With a capture range of 3, a cell at 100 and width 60: x
    // 100..102 hits the leading zone, x 158..159 the trailing one (160 - 158 = 2 < 3).
    if (at - from < m_nResizeCaptureRange && index != 0) return TRUE;
    return end - at < m_nResizeCaptureRange ? TRUE : FALSE;
}

BOOL CGridLayout::MouseOverColumnResizeArea(POINT point)
{
    return OverResizeZone(point, false);
}

BOOL CGridLayout::MouseOverRowResizeArea(POINT point)
{
    return OverResizeZone(point, true);
}
