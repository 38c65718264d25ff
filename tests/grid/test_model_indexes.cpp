// Index arguments of the public operations of the grid and the tree grid:
// INT_MIN, -2, -1, the count, the count + 1 and INT_MAX each get their
// answer, and where an operation refuses, the grid is as it was. Negative
// positions and the end position keep their meaning (an insert at a negative
// position appends, -1 is "none" or the last row where an operation says
// so); every other value outside the grid is refused. Runs under the
// sanitizers natively, so an overflow on the way fails too.
#include <array>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

#include "RecordingGrid.h"
#include "TreeTestGrid.h"

namespace {

// Negative positions and counts 5 and 6 on rows, 4 and 5 on columns, are the values tried.
constexpr int Rows = 5, Cols = 4;      // the plain grid: one fixed row, one fixed column
// No operation here answers LLONG_MIN, so it can mark a value as skipped.
constexpr long long Skip = LLONG_MIN;  // a count too large to allocate: not run

enum class Axis {
    Rows,
    Cols
};

// Everything an operation could change, as text.
std::string Snapshot(CGridLayout& g)
{
    // Everything a call could change is written out as text: counts, fixed and frozen sizes,
    // focus, selection, sort column, merged ranges, flags and scroll positions, then each row's
    // height and cells, then the column widths. Two equal snapshots mean the call left the grid
    // alone.
    std::ostringstream out;
    out << g.GetRowCount() << 'x' << g.GetColumnCount() << " fixed " << g.GetFixedRowCount() << ','
        << g.GetFixedColumnCount() << " frozen " << g.GetFrozenRowCount() << ',' << g.GetFrozenColumnCount()
        << " focus " << g.GetFocusCell().row << ',' << g.GetFocusCell().col << " selected " << g.GetSelectedCount()
        << " sort " << g.GetSortColumn() << " merged " << g.GetMergedRangeCount() << " modified " << g.IsItemModified()
        << " virtual " << g.GetVirtualMode() << " scroll " << g.GetScrollPos32(GridBar::Vert) << ','
        << g.GetScrollPos32(GridBar::Horz) << '\n';
    for (int row = 0; row < g.GetRowCount(); ++row) {
        out << g.GetRowHeight(row) << ':';
        for (int col = 0; col < g.GetColumnCount(); ++col) {
            const CString text = g.GetItemText(row, col);
            // The text is written one code unit at a time, narrowed to char, so the snapshot stays
            // a std::string.
            for (int i = 0; i < text.GetLength(); ++i) out << static_cast<char>(text[i]);
            out << '/' << g.GetItemState(row, col) << '/' << g.GetItemData(row, col) << '/' << g.GetItemFormat(row, col)
                << ' ';
        }
        out << '\n';
    }
    for (int col = 0; col < g.GetColumnCount(); ++col) out << g.GetColumnWidth(col) << ' ';
    return out.str();
}

// The texts, one selected cell, nothing modified.
void Fill(CGridLayout& g)
{
    FillCellTexts(g);
    // (2,1) is the one selected cell the GetNextItem cases search for. The modified flag is
    // cleared so SetModified's effect can be seen.
    g.SetItemState(2, 1, g.GetItemState(2, 1) | CellState::Selected);
    g.SetModified(FALSE);
}

struct IndexCase {
    const char* name;
    Axis axis;  // what "the count" is
    std::function<long long(LayoutGrid&, int)> op;
    // answers[i] belongs to Values(count)[i], and refused[i] to the same value.
    std::array<long long, 6> answers;  // for INT_MIN, -2, -1, count, count + 1, INT_MAX
    // Six characters, one per value. Values marked '.' may change the grid, so their snapshot is
    // not compared.
    const char* refused;               // 'r' where the grid must be unchanged
};

std::array<int, 6> Values(int count)
{
    // count + 1 cannot overflow, since the counts are small.
    return {INT_MIN, -2, -1, count, count + 1, INT_MAX};
}

long long Found(const CCellID& cell, Axis axis)
{
    // The expected answers use -1 where the search finds no cell.
    return axis == Axis::Rows ? cell.row : cell.col;
}

const UINT Selected = CellState::Selected;
const LOGFONTW NoFont{};

// Inserts append for every negative position and for the count itself. Position 5 on 5 rows
// answers 5, while 6 and INT_MAX answer -1 and leave the grid unchanged. Count arguments of
// InsertRows are refused when negative or INT_MAX.
const IndexCase GridCases[] = {
    {"InsertRow", Axis::Rows, [](LayoutGrid& g, int v) { return g.InsertRow(_T("h"), v); }, {5, 5, 5, 5, -1, -1},
     "....rr"},
    {"InsertRows at", Axis::Rows, [](LayoutGrid& g, int v) { return g.InsertRows(_T("h"), v, 2); },
     {5, 5, 5, 5, -1, -1}, "....rr"},
    {"InsertRows count", Axis::Rows, [](LayoutGrid& g, int v) { return g.InsertRows(_T("h"), 1, v); },
     {-1, -1, -1, 1, 1, -1}, "rrr..r"},
    {"InsertRowCopyFormat", Axis::Rows, [](LayoutGrid& g, int v) { return g.InsertRowCopyFormat(_T("h"), v); },
     {5, 5, 5, 5, -1, -1}, "....rr"},
    {"InsertColumn", Axis::Cols, [](LayoutGrid& g, int v) { return g.InsertColumn(_T("h"), 0, v); },
     {4, 4, 4, 4, -1, -1}, "....rr"},
    {"DeleteRow", Axis::Rows, [](LayoutGrid& g, int v) { return g.DeleteRow(v); }, {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"DeleteRows at", Axis::Rows, [](LayoutGrid& g, int v) { return g.DeleteRows(v, 1); }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"DeleteRows count", Axis::Rows, [](LayoutGrid& g, int v) { return g.DeleteRows(1, v); }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"DeleteColumn", Axis::Cols, [](LayoutGrid& g, int v) { return g.DeleteColumn(v); }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"SetRowCount", Axis::Rows, [](LayoutGrid& g, int v) { return g.SetRowCount(v); }, {0, 0, 0, 1, 1, Skip},
     "rrrr.r"},
    {"SetColumnCount", Axis::Cols, [](LayoutGrid& g, int v) { return g.SetColumnCount(v); },
     {0, 0, 0, 1, 1, Skip}, "rrrr.r"},
    {"SetFixedRowCount", Axis::Rows, [](LayoutGrid& g, int v) { return g.SetFixedRowCount(v); },
     {0, 0, 0, 1, 1, Skip}, "rrr..r"},
    {"SetFixedColumnCount", Axis::Cols, [](LayoutGrid& g, int v) { return g.SetFixedColumnCount(v); },
     {0, 0, 0, 1, 1, Skip}, "rrr..r"},
    {"SetFrozenRowCount", Axis::Rows, [](LayoutGrid& g, int v) { return g.SetFrozenRowCount(v); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetFrozenColumnCount", Axis::Cols, [](LayoutGrid& g, int v) { return g.SetFrozenColumnCount(v); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"GetRowHeight", Axis::Rows, [](LayoutGrid& g, int v) { return g.GetRowHeight(v); },
     {-1, -1, -1, -1, -1, -1}, "rrrrrr"},
    {"SetRowHeight", Axis::Rows, [](LayoutGrid& g, int v) { return g.SetRowHeight(v, 9); }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"GetColumnWidth", Axis::Cols, [](LayoutGrid& g, int v) { return g.GetColumnWidth(v); },
     {-1, -1, -1, -1, -1, -1}, "rrrrrr"},
    {"SetColumnWidth", Axis::Cols, [](LayoutGrid& g, int v) { return g.SetColumnWidth(v, 9); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"GetCell row", Axis::Rows, [](LayoutGrid& g, int v) { return g.GetCell(v, 1) != nullptr; }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"GetCell column", Axis::Cols, [](LayoutGrid& g, int v) { return g.GetCell(1, v) != nullptr; },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetCell", Axis::Rows,
     [](LayoutGrid& g, int v) {
         auto cell = std::make_unique<CVexaGridCell>();
         // Every value here is refused, so the grid never takes the cell, and the unique_ptr frees
         // it at return.
         return g.SetCell(v, 1, cell.get());  // refused: the cell stays ours and goes here
     },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetCellType", Axis::Cols,
     [](LayoutGrid& g, int v) { return g.SetCellType(1, v, RUNTIME_CLASS(CVexaGridCell)); }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"GetItemText", Axis::Rows, [](LayoutGrid& g, int v) { return g.GetItemText(v, 1).GetLength(); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetItemText", Axis::Rows, [](LayoutGrid& g, int v) { return g.SetItemText(v, 1, _T("x")); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetItemText column", Axis::Cols, [](LayoutGrid& g, int v) { return g.SetItemText(1, v, _T("x")); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetItemState", Axis::Rows, [](LayoutGrid& g, int v) { return g.SetItemState(v, 1, Selected); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"GetItemState", Axis::Cols, [](LayoutGrid& g, int v) { return g.GetItemState(1, v); }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"SetItemData", Axis::Cols, [](LayoutGrid& g, int v) { return g.SetItemData(1, v, 5); }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"SetItemImage", Axis::Rows, [](LayoutGrid& g, int v) { return g.SetItemImage(v, 1, 2); }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"GetItemImage", Axis::Rows, [](LayoutGrid& g, int v) { return g.GetItemImage(v, 1); },
     {-1, -1, -1, -1, -1, -1}, "rrrrrr"},
    {"SetItemFormat", Axis::Cols, [](LayoutGrid& g, int v) { return g.SetItemFormat(1, v, 1); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetItemBkColour", Axis::Rows, [](LayoutGrid& g, int v) { return g.SetItemBkColour(v, 1, 0x123456); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetItemFgColour", Axis::Cols, [](LayoutGrid& g, int v) { return g.SetItemFgColour(1, v, 0x123456); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetItemFont", Axis::Rows, [](LayoutGrid& g, int v) { return g.SetItemFont(v, 1, &NoFont); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetItem", Axis::Rows,
     [](LayoutGrid& g, int v) {
         GridItem item{};
         item.row = v;
         item.col = 1;
         item.mask = GridItemMask::Text;
         item.strText = _T("x");
         return g.SetItem(&item);
     },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetItemTipText", Axis::Rows, [](LayoutGrid& g, int v) { return g.SetItemTipText(v, 1, _T("t")); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"GetItemTipText", Axis::Cols, [](LayoutGrid& g, int v) { return g.GetItemTipText(1, v).GetLength(); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetItemTextFmt", Axis::Cols, [](LayoutGrid& g, int v) { return g.SetItemTextFmt(1, v, _T("%d"), 5); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"GetCellOrigin", Axis::Cols,
     [](LayoutGrid& g, int v) {
         POINT origin{};
         return g.GetCellOrigin(1, v, &origin);
     },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetSortColumn", Axis::Cols,
     [](LayoutGrid& g, int v) {
         g.SetSortColumn(v);
         return g.GetSortColumn();
     },
     {-1, -1, -1, -1, -1, -1}, "rrrrrr"},
    {"SetModified", Axis::Rows,
     [](LayoutGrid& g, int v) {
         g.SetModified(TRUE, v, 1);  // a negative row: the grid's own flag
         // Rows -2, -1 and INT_MIN all set the grid's flag and answer 1. Rows 5, 6 and INT_MAX
         // answer 0 and leave the flag cleared.
         return g.IsItemModified();
     },
     {1, 1, 1, 0, 0, 0}, "...rrr"},
    {"SetColumnAllowDuplicates", Axis::Cols,
     [](LayoutGrid& g, int v) { return g.SetColumnAllowDuplicates(v, FALSE); }, {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"FindTextInColumn", Axis::Cols,
     [](LayoutGrid& g, int v) {
         int row = -1;
         return g.FindTextInColumn(v, _T("r1c1"), row, true) ? 1 : 0;
     },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"IsItemModified", Axis::Rows, [](LayoutGrid& g, int v) { return g.IsItemModified(v, 1); }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"GetNextItem below", Axis::Rows,
     [](LayoutGrid& g, int v) {
         // A start row of -1 means before the first row, so the search below finds the selected
         // row 2. The search above finds it from 5, the count, and the same holds for columns from
         // -1 and 4 below.
         return Found(g.GetNextItem(CCellID(v, 1), GridNextItem::Below | Selected), Axis::Rows);
     },
     {-1, -1, 2, -1, -1, -1}, "rrrrrr"},
    {"GetNextItem above", Axis::Rows,
     [](LayoutGrid& g, int v) {
         return Found(g.GetNextItem(CCellID(v, 1), GridNextItem::Above | Selected), Axis::Rows);
     },
     {-1, -1, -1, 2, -1, -1}, "rrrrrr"},
    {"GetNextItem onwards", Axis::Rows,
     [](LayoutGrid& g, int v) {
         const UINT all = GridNextItem::Below | GridNextItem::ToLeft | GridNextItem::ToRight;
         return Found(g.GetNextItem(CCellID(v, 0), all | Selected), Axis::Rows);
     },
     {-1, -1, 2, -1, -1, -1}, "rrrrrr"},
    {"GetNextItem right", Axis::Cols,
     [](LayoutGrid& g, int v) {
         return Found(g.GetNextItem(CCellID(2, v), GridNextItem::ToRight | Selected), Axis::Cols);
     },
     {-1, -1, 1, -1, -1, -1}, "rrrrrr"},
    {"GetNextItem left", Axis::Cols,
     [](LayoutGrid& g, int v) {
         return Found(g.GetNextItem(CCellID(2, v), GridNextItem::ToLeft | Selected), Axis::Cols);
     },
     {-1, -1, -1, 1, -1, -1}, "rrrrrr"},
    {"AddMergedRange", Axis::Rows, [](LayoutGrid& g, int v) { return g.AddMergedRange(CCellRange(1, 1, v, 2)); },
     {-1, -1, -1, -1, -1, -1}, "rrrrrr"},
    {"GetMergedCellRect", Axis::Cols,
     [](LayoutGrid& g, int v) {
         RECT rect{};
         return g.GetMergedCellRect(1, v, &rect);
     },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"EnsureVisible row", Axis::Rows, [](LayoutGrid& g, int v) { return g.EnsureVisible(v, 1); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"EnsureVisible column", Axis::Cols, [](LayoutGrid& g, int v) { return g.EnsureVisible(1, v); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"AutoSizeColumn", Axis::Cols, [](LayoutGrid& g, int v) { return g.AutoSizeColumn(v); }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"AutoSizeRow", Axis::Rows, [](LayoutGrid& g, int v) { return g.AutoSizeRow(v); }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"GetCellRect", Axis::Rows,
     [](LayoutGrid& g, int v) {
         RECT rect{};
         return g.GetCellRect(v, 1, &rect);
     },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SortItems", Axis::Cols, [](LayoutGrid& g, int v) { return g.SortItems(v, TRUE); }, {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"SortTextItems", Axis::Cols, [](LayoutGrid& g, int v) { return g.SortTextItems(v, TRUE); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SortItemsWithCompare", Axis::Cols,
     [](LayoutGrid& g, int v) { return g.SortItemsWithCompare(CGridLayout::CompareText, v, TRUE); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SortRows low", Axis::Rows, [](LayoutGrid& g, int v) { return g.SortRows(nullptr, 1, TRUE, 0, v, -1); },
     {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SortRows high", Axis::Rows, [](LayoutGrid& g, int v) { return g.SortRows(nullptr, 1, TRUE, 0, 1, v); },
     {0, 0, 1, 0, 0, 0}, "rrrrrr"},
};

class GridIndexes : public ::testing::TestWithParam<IndexCase> {};

TEST_P(GridIndexes, AnswerAndLeaveTheGridAsItWasWhereRefused)
{
    const IndexCase& c = GetParam();
    // The count tried depends on whether the case is about rows or columns.
    const std::array<int, 6> values = Values(c.axis == Axis::Rows ? Rows : Cols);
    for (size_t i = 0; i < values.size(); ++i) {
        if (c.answers[i] == Skip) continue;
        // Each value gets a fresh grid, so a change made by one value cannot mislead the next.
        LayoutGrid grid(Rows, Cols, 1, 1);
        Fill(grid);
        const std::string before = Snapshot(grid);
        EXPECT_EQ(c.op(grid, values[i]), c.answers[i]) << c.name << " with " << values[i];
        if (c.refused[i] == 'r') EXPECT_EQ(Snapshot(grid), before) << c.name << " with " << values[i];
    }
}

INSTANTIATE_TEST_SUITE_P(GridIndexes, GridIndexes, ::testing::ValuesIn(GridCases));

// The tree grid's own index arguments, and the grid's row operations on it,
// over the rows of a small tree (7 rows, 4 columns).
struct TreeIndexCase {
    const char* name;
    Axis axis;
    std::function<long long(TreeTestGrid&, int)> op;
    std::array<long long, 6> answers;
    const char* refused;
};

// The fixture gives 7 rows: the fixed row plus A, A1, A2, B, B1 (hidden under the collapsed B) and
// C. The row values are therefore -1, 7 and 8 beside the extremes. InsertItemAtRow accepts -1 and
// 7, the count, as places to insert.
const TreeIndexCase TreeCases[] = {
    {"InsertItemAtRow",
     Axis::Rows,
     [](TreeTestGrid& g, int v) { return g.InsertItemAtRow(_T("n"), v) != nullptr; },
     {0, 0, 1, 1, 0, 0},
     "rr..rr"},
    {"GetNodeAtRow",
     Axis::Rows,
     [](TreeTestGrid& g, int v) { return g.GetNodeAtRow(v) != nullptr; },
     {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"ShowItem", Axis::Rows, [](TreeTestGrid& g, int v) { return g.ShowItem(v, false); }, {0, 0, 0, 0, 0, 0}, "rrrrrr"},
    {"SetItemCheckType",
     Axis::Rows,
     [](TreeTestGrid& g, int v) { return g.SetItemCheckType(v, 1, 0); },
     {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"SortRange first",
     Axis::Rows,
     [](TreeTestGrid& g, int v) { return g.SortRange(nullptr, 1, true, 0, v, -1); },
     {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"SortRange last",
     Axis::Rows,
     [](TreeTestGrid& g, int v) { return g.SortRange(nullptr, 1, true, 0, 1, v); },
     {0, 0, 1, 0, 0, 0},
     "rrrrrr"},
    {"SortChildren column",
     Axis::Cols,
     [](TreeTestGrid& g, int v) { return g.SortChildren(g.GetRootNode(), nullptr, v, true, 0, true); },
     {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"SetColumnCheckType",
     Axis::Cols,
     [](TreeTestGrid& g, int v) { return g.SetColumnCheckType(v, 0); },
     {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"SetTreeColumn",
     Axis::Cols,
     [](TreeTestGrid& g, int v) { return g.SetTreeColumn(v); },
     {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"InsertRow",
     Axis::Rows,
     [](TreeTestGrid& g, int v) { return static_cast<CGridModel&>(g).InsertRow(_T(""), v); },
     {7, 7, 7, 7, -1, -1},
     "....rr"},
    {"DeleteRow",
     Axis::Rows,
     [](TreeTestGrid& g, int v) { return static_cast<CGridModel&>(g).DeleteRow(v); },
     {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
    {"SortRows",
     Axis::Rows,
     [](TreeTestGrid& g, int v) { return static_cast<CGridLayout&>(g).SortRows(nullptr, 1, TRUE, 0, v, -1); },
     {0, 0, 0, 0, 0, 0},
     "rrrrrr"},
};

class TreeIndexes : public ::testing::TestWithParam<TreeIndexCase> {};

TEST_P(TreeIndexes, AnswerAndLeaveTheTreeAsItWasWhereRefused)
{
    const TreeIndexCase& c = GetParam();
    const std::array<int, 6> values = Values(c.axis == Axis::Rows ? 7 : Cols);
    for (size_t i = 0; i < values.size(); ++i) {
        TreeTestGrid grid;
        grid.Build("A\n  A1\n  A2\nB [collapsed]\n  B1\nC\n");
        // Dump joins the snapshot, so the tree text, marks and check states must stay the same
        // too.
        const std::string before = Snapshot(grid) + grid.Dump();
        EXPECT_EQ(c.op(grid, values[i]), c.answers[i]) << c.name << " with " << values[i];
        if (c.refused[i] == 'r') EXPECT_EQ(Snapshot(grid) + grid.Dump(), before) << c.name << " with " << values[i];
        // The check runs for every value, accepted ones included, so an insert through either
        // interface must keep rows and tree in step.
        EXPECT_EQ(grid.Inconsistency(), "") << c.name << " with " << values[i];
    }
}

INSTANTIATE_TEST_SUITE_P(TreeIndexes, TreeIndexes, ::testing::ValuesIn(TreeCases));

}  // namespace
