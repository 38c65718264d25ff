// CGridLayout: sorting rows by a column, the comparators and the row-number
// column. Rows are ordered with a stable merge sort of their indexes, which
// needs no sentinel and stays in bounds even for a comparator that is not a
// strict ordering; descending compares the other way round (never a negated
// answer). Then the rows move once, heights and cell coordinates with them.
#include <algorithm>
#include <climits>
#include <numeric>
#include <type_traits>

#include "GridLayout.h"
#include "UiText.h"

namespace {

CGridLayout* g_sortingGrid = nullptr;

const TCHAR TrailingRowText[] = _T("...");

// Names the grid being sorted for the comparator while it runs.
class SortingGridScope {
public:
    explicit SortingGridScope(CGridLayout* grid) : m_previous(g_sortingGrid) { g_sortingGrid = grid; }
    ~SortingGridScope() { g_sortingGrid = m_previous; }
    SortingGridScope(const SortingGridScope&) = delete;
    SortingGridScope& operator=(const SortingGridScope&) = delete;

private:
    CGridLayout* m_previous;
};

}  // namespace

CGridLayout* CGridLayout::GetSortingGrid()
{
    return g_sortingGrid;
}

bool CGridLayout::IsTrailingRow(int row) const
{
    return row >= 0 && row < m_nRows && GetItemText(row, 0) == TrailingRowText;
}

bool CGridLayout::HasNumberColumn() const
{
    return m_nRows > 0 && m_nCols > 0 && GetItemText(0, 0) == UiTextTable::Instance().Lookup(UiText::NumberColumn);
}

int CGridLayout::CompareText(const CGridCellBase* cell1, const CGridCellBase* cell2, LPARAM)
{
    if (cell1 == nullptr || cell2 == nullptr) return 0;
    const TCHAR* a = cell1->GetText();
    const TCHAR* b = cell2->GetText();
    for (;; ++a, ++b) {
        const auto ua = static_cast<std::make_unsigned_t<TCHAR>>(*a);
        const auto ub = static_cast<std::make_unsigned_t<TCHAR>>(*b);
        if (ua != ub) return ua < ub ? -1 : 1;
        if (ua == 0) return 0;
    }
}

namespace {

// _wtol: leading white space, an optional sign, decimal digits; the value
// saturates at the limits of a 32-bit long.
long TextToLong(const TCHAR* text)
{
    while (*text == _T(' ') || (*text >= _T('\t') && *text <= _T('\r'))) ++text;
    const bool negative = *text == _T('-');
    if (*text == _T('-') || *text == _T('+')) ++text;
    int64_t value = 0;
    for (; *text >= _T('0') && *text <= _T('9'); ++text) {
        value = value * 10 + (*text - _T('0'));
        if (value > int64_t{INT_MAX} + 1) value = int64_t{INT_MAX} + 1;
    }
    if (negative) value = -value;
    return static_cast<long>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

int CGridLayout::CompareNumeric(const CGridCellBase* cell1, const CGridCellBase* cell2, LPARAM)
{
    if (cell1 == nullptr || cell2 == nullptr) return 0;
    const long a = TextToLong(cell1->GetText());
    const long b = TextToLong(cell2->GetText());
    return a < b ? -1 : (a > b ? 1 : 0);
}

BOOL CGridLayout::SortItems(int col, BOOL ascending, LPARAM param)
{
    // the row-number column keeps its order; a column outside changes nothing
    if (col < 0 || col >= m_nCols || (col == 0 && HasNumberColumn())) return FALSE;
    SetSortColumn(col);
    SetSortAscending(ascending);
    ResetSelectedRange();
    return SortItemsWithCompare(m_pfnCompare != nullptr ? m_pfnCompare : CompareText, col, ascending, param);
}

BOOL CGridLayout::SortTextItems(int col, BOOL ascending, LPARAM param)
{
    return SortItemsWithCompare(CompareText, col, ascending, param);
}

BOOL CGridLayout::SortItemsWithCompare(CompareFunction compare, int col, BOOL ascending, LPARAM param)
{
    if (col < 0 || col >= m_nCols) return FALSE;
    SetSortColumn(col);
    SetSortAscending(ascending);
    ResetSelectedRange();
    BOOL result = FALSE;
    if (m_pRowKeeper != nullptr) {
        // a tree grid sorts each parent's children
        result = m_pRowKeeper->KeepSortAll(compare, col, ascending, param);
    } else {
        // a trailing "..." row stays last
        const int high = IsTrailingRow(m_nRows - 1) ? m_nRows - 2 : -1;
        result = SortRows(compare, col, ascending, param, m_nFixedRows, high);
    }
    RenumberRows(col);
    return result;
}

BOOL CGridLayout::SortRows(CompareFunction compare, int col, BOOL ascending, LPARAM param, int low, int high)
{
    if (m_pRowKeeper != nullptr) return m_pRowKeeper->KeepSortRows(compare, col, ascending, param, low, high);
    if (col < 0 || col >= m_nCols) return FALSE;
    if (high == -1) high = m_nRows - 1;
    if (low < 0 || high >= m_nRows || low >= high) return FALSE;

    if (m_bVirtualMode) {
        // a virtual grid sorts its row order; without a comparator it is not sorted
        if (m_pfnVirtualCompare == nullptr) return FALSE;
        const VirtualRowCompare before = m_pfnVirtualCompare;
        SortingGridScope scope(this);
        m_nDragCol = m_arColOrder[static_cast<size_t>(col)];
        const auto first =
            m_arRowOrder.begin() + std::min<size_t>(static_cast<size_t>(m_nFixedRows), m_arRowOrder.size());
        if (ascending)
            std::stable_sort(first, m_arRowOrder.end(), [before](int a, int b) { return before(a, b); });
        else
            std::stable_sort(first, m_arRowOrder.end(), [before](int a, int b) { return before(b, a); });
        m_nDragCol = -1;
        Refresh();
        return TRUE;
    }

    if (compare == nullptr) compare = CompareText;
    std::vector<const CGridCellBase*> keys(static_cast<size_t>(high - low + 1));
    for (int row = low; row <= high; ++row) keys[static_cast<size_t>(row - low)] = GetCell(row, col);
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), low);
    const auto key = [&](int row) { return keys[static_cast<size_t>(row - low)]; };
    if (ascending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(key(a), key(b), param) < 0; });
    else
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(key(b), key(a), param) < 0; });
    PermuteRows(low, order);
    Refresh();
    return TRUE;
}

void CGridLayout::PermuteRows(int low, const std::vector<int>& order)
{
    std::vector<RowArray> rows;
    rows.reserve(order.size());
    for (int row : order) rows.push_back(std::move(m_RowData[static_cast<size_t>(row)]));
    std::vector<UINT> heights = m_arRowHeights.values();
    for (size_t i = 0; i < order.size(); ++i) {
        m_RowData[static_cast<size_t>(low) + i] = std::move(rows[i]);
        heights[static_cast<size_t>(low) + i] = m_arRowHeights[static_cast<size_t>(order[i])];
    }
    m_arRowHeights.assign(std::move(heights));
    const int end = low + static_cast<int>(order.size());
    for (int row = low; row < end; ++row)
        for (int col = 0; col < m_nCols; ++col)
            if (CGridCellBase* cell = StoredCell(row, col)) cell->SetCoords(row, col);
    m_idTopLeftCell = CCellID();
}

void CGridLayout::RenumberRows(int flag)
{
    if (flag == 0 || m_bVirtualMode || !HasNumberColumn()) return;
    for (int row = 1; row < m_nRows; ++row) {
        if (IsTrailingRow(row)) break;
        CGridCellBase* cell = GetCell(row, 0);
        if (cell == nullptr) continue;
        CString number;
        number.Format(_T("%d"), row);
        cell->SetText(number);
    }
}
