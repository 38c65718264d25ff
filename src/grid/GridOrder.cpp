// CGridModel: the column layout block, virtual mode with its row order, and
// merged ranges.
#include <algorithm>
#include <numeric>

#include "GridModel.h"

// Used as a sentinel by address: passing this exact object as the rect of GetMergedCellStart or
// GetMergedCellEnd skips the rectangle lookup. Another all-zero RECT does not count.
const RECT CGridModel::EmptyRect = {0, 0, 0, 0};

// ---- column layout

int CGridModel::GetColumnLayout(std::unique_ptr<int[]>& block) const
{
    // The block is [GridLayoutMagic, column count, n order entries, n widths]. For example, 3
    // columns give 8 ints, with the order in slots 2..4 and the widths in slots 5..7.
    const size_t n = static_cast<size_t>(m_nCols);
    block = std::make_unique<int[]>(2 * n + 2);
    block[0] = GridLayoutMagic;
    block[1] = m_nCols;
    for (size_t i = 0; i < n; ++i) {
        block[2 + i] = m_arColOrder[i];
        block[2 + n + i] = static_cast<int>(m_arColWidths[i]);
    }
    // Returns the number of ints written, which is the count SetColumnLayout expects back.
    return static_cast<int>(2 * n + 2);
}

BOOL CGridModel::SetColumnLayout(const int* block, size_t count)
{
    // Rejects a null or short block, a wrong magic value, and a block saved for a different column
    // count.
    if (block == nullptr || count < 2 || block[0] != GridLayoutMagic || block[1] != m_nCols) return FALSE;
    const size_t n = static_cast<size_t>(m_nCols);
    if (count != 2 * n + 2) return FALSE;
    // The whole block is checked before anything is written, so a rejected block leaves the
    // current order and widths untouched. The order must be a permutation of 0..n-1, and duplicate
    // or out-of-range entries fail.
    std::vector<bool> seen(n, false);
    for (size_t i = 0; i < n; ++i) {
        const int storage = block[2 + i];
        if (storage < 0 || static_cast<size_t>(storage) >= n || seen[static_cast<size_t>(storage)]) return FALSE;
        seen[static_cast<size_t>(storage)] = true;
        if (block[2 + n + i] < 0) return FALSE;
    }
    for (size_t i = 0; i < n; ++i) {
        m_arColOrder[i] = block[2 + i];
        m_arColWidths[i] = static_cast<UINT>(block[2 + n + i]);
    }
    // Runs only after both arrays have been replaced.
    RenumberCoords(0);
    return TRUE;
}

// ---- virtual mode

BOOL CGridModel::SetVirtualMode(BOOL on)
{
    // Switching virtual mode on is refused while a row keeper is set. Switching it off always
    // succeeds.
    if (on && m_pRowKeeper != nullptr) return FALSE;
    // Items are deleted before the flag changes, so the row order built below is sized from the
    // row count DeleteAllItems leaves.
    DeleteAllItems();
    m_bVirtualMode = on;
    if (on) {
        m_bEditable = FALSE;
        m_nAutoSizeColumnStyle = 1;
        m_bFixedRowSelection = FALSE;
        m_bFixedColumnSelection = FALSE;
        ResetRowOrder();
    }
    return TRUE;
}

void CGridModel::SetVirtualCallback(VirtualCallback callback, LPARAM param)
{
    m_pfnCallback = callback;
    m_lParam = param;
}

void CGridModel::ResetRowOrder()
{
    // Builds the identity order, so 4 rows give {0, 1, 2, 3}.
    m_arRowOrder.resize(static_cast<size_t>(m_nRows));
    std::iota(m_arRowOrder.begin(), m_arRowOrder.end(), 0);
}

// The row order maps displayed rows to the owner's rows and stays a
// permutation of 0 .. n-1: removing the entry at position row closes the gap
// its value leaves; inserting delta rows at position row gives them the values
// from the one that was there on (or n when appending) and moves the values
// from there up.
BOOL CGridModel::ShiftRowOrder(int row, int delta)
{
    // Works only in virtual mode. A delta of zero is reported as failure, not as a no-op.
    if (!m_bVirtualMode || delta == 0) return FALSE;
    const int size = static_cast<int>(m_arRowOrder.size());
    if (delta < 0) {
        if (row < 0 || row >= size) return FALSE;
        // Removal is cut off at the end. With 5 entries, row 3 and delta -4 remove only 2.
        const int count = std::min(-delta, size - row);
        std::vector<int> removed(m_arRowOrder.begin() + row, m_arRowOrder.begin() + row + count);
        // Sorting lets lower_bound count how many removed values lie below each remaining value.
        // That count is how far the value drops to close the gaps.
        std::sort(removed.begin(), removed.end());
        m_arRowOrder.erase(m_arRowOrder.begin() + row, m_arRowOrder.begin() + row + count);
        for (int& value : m_arRowOrder)
            value -= static_cast<int>(std::lower_bound(removed.begin(), removed.end(), value) - removed.begin());
        return TRUE;
    }
    // For insertion, row may equal the size, which appends.
    if (row < 0 || row > size) return FALSE;
    const int first = row < size ? m_arRowOrder[static_cast<size_t>(row)] : size;
    // Values at or above first make room for the delta new ones.
    for (int& value : m_arRowOrder)
        if (value >= first) value += delta;
    std::vector<int> fresh(static_cast<size_t>(delta));
    std::iota(fresh.begin(), fresh.end(), first);
    // Example: {2, 0, 1}, row 1, delta 2 gives first = 0. The shift gives {4, 2, 3}, and inserting
    // {0, 1} at position 1 gives {4, 0, 1, 2, 3}.
    m_arRowOrder.insert(m_arRowOrder.begin() + row, fresh.begin(), fresh.end());
    return TRUE;
}

BOOL CGridModel::MoveRowOrder(int from, int to)
{
    if (!m_bVirtualMode) return FALSE;
    const int size = static_cast<int>(m_arRowOrder.size());
    // Both positions must name existing entries. There is no append position here.
    if (from < 0 || from >= size || to < 0 || to >= size) return FALSE;
    if (from == to) return TRUE;
    const int value = m_arRowOrder[static_cast<size_t>(from)];
    m_arRowOrder.erase(m_arRowOrder.begin() + from);
    // In both directions the moved value lands just after the entry that was at to. {a, b, c, d}
    // with 3 to 1 gives {a, b, d, c}, and with 0 to 2 gives {b, c, a, d}.
    m_arRowOrder.insert(m_arRowOrder.begin() + (from >= to ? to + 1 : to), value);
    return TRUE;
}

// ---- merged ranges

int CGridModel::AddMergedRange(const CCellRange& range)
{
    // Invalid ranges return -1. Otherwise the array index from Add is returned. Overlapping or
    // duplicate ranges are not checked.
    if (!IsValid(range)) return -1;
    return m_MergedRanges.Add(range);
}

namespace {

const CCellRange* FindRange(const CArray<CCellRange, const CCellRange&>& ranges, int row, int col)
{
    // Linear search. When ranges overlap, the earliest added one that holds the cell wins.
    for (int i = 0; i < ranges.GetSize(); ++i)
        if (ranges[i].InRange(row, col)) return &ranges[i];
    return nullptr;
}

bool IsEmptySentinel(const RECT& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0 && &rect == &CGridModel::EmptyRect;
}

}  // namespace

BOOL CGridModel::GetMergedCellStart(int& row, int& col, RECT& rect)
{
    // row and col are in-out. They are left as passed when the cell is in no merged range, and the
    // call returns FALSE.
    const CCellRange* range = FindRange(m_MergedRanges, row, col);
    if (range == nullptr) return FALSE;
    row = range->GetMinRow();
    col = range->GetMinCol();
    // The rectangle is looked up again from the range's start cell, which finds the same range.
    if (!IsEmptySentinel(rect)) GetMergedCellRect(row, col, &rect);
    return TRUE;
}

BOOL CGridModel::GetMergedCellEnd(int& row, int& col, RECT& rect)
{
    const CCellRange* range = FindRange(m_MergedRanges, row, col);
    if (range == nullptr) return FALSE;
    row = range->GetMaxRow();
    col = range->GetMaxCol();
    if (!IsEmptySentinel(rect)) GetMergedCellRect(row, col, &rect);
    return TRUE;
}

BOOL CGridModel::GetMergedCellRect(int row, int col, LPRECT rect)
{
    const CCellRange* range = FindRange(m_MergedRanges, row, col);
    // FALSE for a cell outside every merged range or a null output pointer.
    if (range == nullptr || rect == nullptr) return FALSE;
    const CCellID topLeft = GetTopleftNonFixedCell();
    // The part of the range scrolled under the fixed cells is cut off by starting no earlier than
    // the top-left non-fixed cell.
    const int firstRow = std::max(range->GetMinRow(), topLeft.row);
    const int firstCol = std::max(range->GetMinCol(), topLeft.col);
    int lastRow = range->GetMaxRow();
    int lastCol = range->GetMaxCol();
    while (lastRow > firstRow && !IsCellVisible(lastRow, firstCol)) --lastRow;
    while (lastCol > firstCol && !IsCellVisible(firstRow, lastCol)) --lastCol;
    // The last row and column are first pulled back until visible, tested along the first column
    // and first row, but never past the first one. The result is GetCellRangeRect's.
    return GetCellRangeRect(CCellRange(firstRow, firstCol, lastRow, lastCol), rect);
}
