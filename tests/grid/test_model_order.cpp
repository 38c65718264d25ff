// The grid model's column layout block, virtual mode with its row order, and
// merged ranges.
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

#include "RecordingGrid.h"

namespace {

// GetColumnLayout fills an owned array and returns its length; copying it into a vector lets the
// tests compare whole blocks with ==.
std::vector<int> Layout(const CGridModel& grid)
{
    std::unique_ptr<int[]> block;
    const int n = grid.GetColumnLayout(block);
    return std::vector<int>(block.get(), block.get() + n);
}

// Takes the vector by value, so sorting leaves the caller's order alone; after sorting, a
// permutation of 0..n-1 must hold i at every index i, so any repeat or gap fails, and an empty
// vector passes.
bool IsPermutation(std::vector<int> order)
{
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != static_cast<int>(i)) return false;
    return true;
}

// A layout block read from one grid, edited, and loaded into a second grid of the same shape must
// rearrange that grid's columns and then read back unchanged.
TEST(GridLayout, RoundTripThroughAnotherGrid)
{
    RecordingGrid source(2, 3, 1, 0);
    source.SetColumnWidth(0, 10);
    source.SetColumnWidth(1, 20);
    source.SetColumnWidth(2, 30);
    std::vector<int> block = Layout(source);
    // Eight ints for three columns: two header values, three display-order entries and three
    // widths.
    ASSERT_EQ(block.size(), 8u);
    EXPECT_EQ(block[0], GridLayoutMagic);
    EXPECT_EQ(block[1], 3);
    // display order 2, 0, 1
    block[2] = 2;
    block[3] = 0;
    block[4] = 1;

    // The target's texts are set by model column, so once the order 2, 0, 1 is loaded, display
    // column 0 shows model column 2.
    RecordingGrid target(2, 3, 1, 0);
    target.SetItemText(0, 0, _T("A"));
    target.SetItemText(0, 1, _T("B"));
    target.SetItemText(0, 2, _T("C"));
    ASSERT_TRUE(target.SetColumnLayout(block.data(), block.size()));
    // Display 0 maps to model 2 ("C", width 30) and display 1 maps to model 0 ("A", width 10), so
    // text and width both follow the order entries.
    EXPECT_EQ(target.GetItemText(0, 0), CString(_T("C")));
    EXPECT_EQ(target.GetItemText(0, 1), CString(_T("A")));
    EXPECT_EQ(target.GetColumnWidth(0), 30);
    EXPECT_EQ(target.GetColumnWidth(1), 10);
    // Reading the layout back gives exactly the edited block, so the block survives a second round
    // trip.
    EXPECT_EQ(Layout(target), block);
}

// Each block here breaks one rule: the magic value, a count equal to the grid's columns, a length
// of exactly 2 + 2 × count, distinct order entries in [0, count), or non-negative widths. Every
// such block must be refused and leave the layout as it was.
TEST(GridLayout, HostileBlocksChangeNothing)
{
    // Order 1, 2, 0 with widths 5, 6, 7, which passes every check that the bad cases fail.
    const std::vector<int> good{GridLayoutMagic, 3, 1, 2, 0, 5, 6, 7};
    struct Case {
        const char* what;
        std::vector<int> block;
    };
    const Case cases[] = {
        {"wrong magic", {1234, 3, 1, 2, 0, 5, 6, 7}},
        {"other column count", {GridLayoutMagic, 4, 0, 1, 2, 3, 5, 6, 7, 8}},
        {"short block", {GridLayoutMagic, 3, 1, 2, 0, 5}},
        {"long block", {GridLayoutMagic, 3, 1, 2, 0, 5, 6, 7, 8}},
        {"repeated column", {GridLayoutMagic, 3, 1, 1, 0, 5, 6, 7}},
        {"column out of range", {GridLayoutMagic, 3, 1, 3, 0, 5, 6, 7}},
        {"negative column", {GridLayoutMagic, 3, -1, 2, 0, 5, 6, 7}},
        {"negative width", {GridLayoutMagic, 3, 1, 2, 0, 5, -6, 7}},
        {"header only", {GridLayoutMagic}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh grid, so a partial change left by one case cannot hide another
        // case's result.
        RecordingGrid grid(2, 3, 1, 0);
        const std::vector<int> before = Layout(grid);
        EXPECT_FALSE(grid.SetColumnLayout(c.block.data(), c.block.size())) << c.what;
        EXPECT_EQ(Layout(grid), before) << c.what;
    }
    RecordingGrid grid(2, 3, 1, 0);
    // A null pointer is refused even when the length given is the right one.
    EXPECT_FALSE(grid.SetColumnLayout(nullptr, 8));
    EXPECT_TRUE(grid.SetColumnLayout(good.data(), good.size()));
    EXPECT_EQ(grid.GetColumnOrder(), (std::vector<int>{1, 2, 0}));
    // any change of the column count makes the order the identity again
    ASSERT_TRUE(grid.SetColumnCount(4));
    EXPECT_EQ(grid.GetColumnOrder(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(GridLayout, ShrinkingAPermutedGridKeepsTheRightCells)
{
    RecordingGrid grid(1, 3, 0, 0);
    grid.SetItemText(0, 0, _T("A"));
    grid.SetItemText(0, 1, _T("B"));
    grid.SetItemText(0, 2, _T("C"));
    const std::vector<int> block{GridLayoutMagic, 3, 2, 0, 1, 1, 2, 3};
    ASSERT_TRUE(grid.SetColumnLayout(block.data(), block.size()));  // shows C A B
    // The column at the last display position, model column 1 ("B"), is the one removed; because
    // the count changed, the order becomes the identity, leaving A then C.
    ASSERT_TRUE(grid.SetColumnCount(2));                            // drops B
    EXPECT_EQ(grid.GetItemText(0, 0), CString(_T("A")));
    EXPECT_EQ(grid.GetItemText(0, 1), CString(_T("C")));
    // After the reset, column indices are plain model order again, so column 0 is "A" and only "C"
    // remains.
    ASSERT_TRUE(grid.DeleteColumn(0));
    EXPECT_EQ(grid.GetItemText(0, 0), CString(_T("C")));
}

// ---- virtual mode

struct Source {
    // Counts how many times the callback ran.
    int calls = 0;
    // Records the row of every request in call order, so a test can see which owner row the grid
    // asked for.
    std::vector<int> rowsAsked;
};

// Virtual-mode callback: param is the value given to SetVirtualCallback, cast back to the Source;
// the text "data row/col" shows which coordinates reached the owner.
BOOL FillDisplay(GridDispInfo* info, LPARAM param)
{
    auto* source = reinterpret_cast<Source*>(param);
    ++source->calls;
    source->rowsAsked.push_back(info->item.row);
    info->item.strText.Format(_T("data %d/%d"), info->item.row, info->item.col);
    return TRUE;
}

TEST(GridVirtual, SharedDisplayCellTakesTheCallbackText)
{
    RecordingGrid grid;
    Source source;
    grid.SetVirtualMode(TRUE);
    grid.SetVirtualCallback(FillDisplay, reinterpret_cast<LPARAM>(&source));
    // Switching virtual mode on also leaves the grid not editable and sets auto-size style 1, as
    // these two checks show.
    EXPECT_FALSE(grid.IsEditable());
    EXPECT_EQ(grid.GetAutoSizeStyle(), 1);
    ASSERT_TRUE(grid.SetColumnCount(3));
    ASSERT_TRUE(grid.SetRowCount(10));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    // In virtual mode cells keep no text or data of their own, so both setters fail.
    EXPECT_FALSE(grid.SetItemText(2, 1, _T("x")));
    EXPECT_FALSE(grid.SetItemData(2, 1, 5));

    CGridCellBase* cell = grid.GetCell(4, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(CString(cell->GetText()), CString(_T("data 4/2")));
    EXPECT_FALSE(cell->IsFixed());
    // Row 0 counts as a fixed row because of SetFixedRowCount(1), while row 4 above is not fixed.
    EXPECT_TRUE(grid.GetCell(0, 1)->IsFixedRow());
    EXPECT_EQ(grid.GetCell(0, 0), cell);  // one cell for the whole process
    EXPECT_EQ(grid.GetItemText(7, 0), CString(_T("data 7/0")));

    // the owner's row comes through the row order
    ASSERT_TRUE(grid.MoveRowOrder(9, 1));
    // Cleared so that only the rows asked for by the next GetItemText are checked.
    source.rowsAsked.clear();
    EXPECT_EQ(grid.GetItemText(2, 0), CString(_T("data 9/0")));
    // Display row 2 now holds owner row 9, and the callback is asked for row 9 once, with no other
    // rows.
    EXPECT_EQ(source.rowsAsked, (std::vector<int>{9}));
}

TEST(GridVirtual, MoveRowOrderChecksItsArguments)
{
    RecordingGrid plain(5, 1, 0, 0);
    // A grid not in virtual mode has no row order, so both row-order calls fail.
    EXPECT_FALSE(plain.MoveRowOrder(1, 3));
    EXPECT_FALSE(plain.ShiftRowOrder(1, -1));

    RecordingGrid grid;
    grid.SetVirtualMode(TRUE);
    grid.SetColumnCount(1);
    grid.SetRowCount(5);
    struct Case {
        int from, to;
        BOOL ok;
        std::vector<int> order;
    };
    // A row taken from `from` lands just after the row that was at `to`: from 1 to 3 on 0 1 2 3 4
    // gives 0 2 3 1 4, and from 4 to 0 gives 0 4 1 2 3. An index outside 0..4, including -1 and 5,
    // fails and leaves the order unchanged.
    const Case cases[] = {
        {1, 3, TRUE, {0, 2, 3, 1, 4}},  // lands after the row that was at 3
        {3, 1, TRUE, {0, 1, 3, 2, 4}},  // lands after the row at 1
        {4, 4, TRUE, {0, 1, 2, 3, 4}},  // onto itself: nothing moves
        {0, 0, TRUE, {0, 1, 2, 3, 4}},  {4, 0, TRUE, {0, 4, 1, 2, 3}},   {5, 0, FALSE, {0, 1, 2, 3, 4}},  // outside
        {0, 5, FALSE, {0, 1, 2, 3, 4}}, {-1, 2, FALSE, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // Every case starts again from the identity order.
        grid.ResetRowOrder();
        EXPECT_EQ(grid.MoveRowOrder(c.from, c.to), c.ok) << c.from << "->" << c.to;
        EXPECT_EQ(grid.GetRowOrder(), c.order) << c.from << "->" << c.to;
    }
}

TEST(GridVirtual, ShiftRowOrderKeepsAPermutation)
{
    RecordingGrid grid;
    grid.SetVirtualMode(TRUE);
    grid.SetColumnCount(1);
    grid.SetRowCount(6);
    grid.MoveRowOrder(5, 0);  // 0 5 1 2 3 4
    grid.MoveRowOrder(1, 3);  // 0 1 2 5 3 4
    grid.MoveRowOrder(0, 5);  // 1 2 5 3 4 0
    ASSERT_EQ(grid.GetRowOrder(), (std::vector<int>{1, 2, 5, 3, 4, 0}));

    ASSERT_TRUE(grid.DeleteRow(3));  // shows 3: the owner's row 3 is gone
    // The entry for owner row 3 goes, and the owner rows above it drop by one (5 becomes 4, 4
    // becomes 3), so the order stays a permutation of 0..4.
    EXPECT_EQ(grid.GetRowOrder(), (std::vector<int>{1, 2, 4, 3, 0}));
    EXPECT_TRUE(IsPermutation(grid.GetRowOrder()));
    EXPECT_EQ(grid.GetRowCount(), 5);

    ASSERT_TRUE(grid.ShiftRowOrder(1, 2));  // two rows where owner row 2 was
    // Display row 1 held owner row 2, so owner rows from 2 up gain 2 (2→4, 3→5, 4→6) and new owner
    // rows 2 and 3 go in at display row 1.
    EXPECT_EQ(grid.GetRowOrder(), (std::vector<int>{1, 2, 3, 4, 6, 5, 0}));
    EXPECT_TRUE(IsPermutation(grid.GetRowOrder()));
    // Display row 7 is one past the last of seven rows, so the new row goes at the end with the
    // next owner number, 7.
    ASSERT_TRUE(grid.ShiftRowOrder(7, 1));  // append
    EXPECT_EQ(grid.GetRowOrder().back(), 7);
    // Display row 9 lies beyond the end, 8 names no existing row for a removal, and a zero count
    // is refused.
    EXPECT_FALSE(grid.ShiftRowOrder(9, 1));
    EXPECT_FALSE(grid.ShiftRowOrder(8, -1));
    EXPECT_FALSE(grid.ShiftRowOrder(0, 0));
    EXPECT_TRUE(IsPermutation(grid.GetRowOrder()));
}

TEST(GridVirtual, DeleteRowMovesSelectionKeysAndFocus)
{
    RecordingGrid grid;
    grid.SetVirtualMode(TRUE);
    grid.SetColumnCount(2);
    grid.SetRowCount(70000);
    // Row 69999 lies above 65535, so the shifting of keys is also checked beyond the 16-bit range.
    grid.SetItemState(69999, 1, CellState::Selected);
    grid.SetItemState(10, 0, CellState::Selected);
    grid.SetItemState(3, 0, CellState::Selected);
    grid.SetFocusCell(500, 1);
    ASSERT_TRUE(grid.DeleteRow(3));
    // Deleting row 3 drops its selection and moves every later selected row and the focus up by
    // one: 10 becomes 9, 69999 becomes 69998, and 500 becomes 499.
    EXPECT_EQ(grid.SelectedKeys(), (std::vector<std::pair<int, int>>{{9, 0}, {69998, 1}}));
    EXPECT_TRUE(grid.IsCellSelected(69998, 1));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(499, 1));
    EXPECT_TRUE(IsPermutation(grid.GetRowOrder()));
}

// ---- merged ranges

TEST(GridMerged, RangesInsideTheGridOnly)
{
    RecordingGrid grid(6, 5, 1, 1);
    // AddMergedRange returns the index of the new range, or -1 when the range is refused; a
    // refused range takes no index, so the next good range gets 1.
    EXPECT_EQ(grid.AddMergedRange(CCellRange(1, 1, 2, 3)), 0);
    // The grid has rows 0..5, so a range ending at row 6 is out of bounds.
    EXPECT_EQ(grid.AddMergedRange(CCellRange(3, 1, 6, 1)), -1);  // beyond the rows
    EXPECT_EQ(grid.AddMergedRange(CCellRange(2, 2, 1, 2)), -1);  // max < min
    EXPECT_EQ(grid.AddMergedRange(CCellRange()), -1);
    // A range covering fixed column 0 is accepted.
    EXPECT_EQ(grid.AddMergedRange(CCellRange(4, 0, 5, 4)), 1);
    EXPECT_EQ(grid.GetMergedRangeCount(), 2);

    int row = 2, col = 2;
    RECT rect = CGridModel::EmptyRect;
    ASSERT_TRUE(grid.GetMergedCellStart(row, col, const_cast<RECT&>(CGridModel::EmptyRect)));
    // Inside a range, GetMergedCellStart moves row and col to its top-left cell, and
    // GetMergedCellEnd below moves them to its bottom-right cell.
    EXPECT_EQ(CCellID(row, col), CCellID(1, 1));
    row = 2, col = 2;
    ASSERT_TRUE(grid.GetMergedCellEnd(row, col, const_cast<RECT&>(CGridModel::EmptyRect)));
    EXPECT_EQ(CCellID(row, col), CCellID(2, 3));
    row = 3, col = 3;
    // Outside every range the call returns FALSE and leaves row and col as they were.
    EXPECT_FALSE(grid.GetMergedCellStart(row, col, rect));
    EXPECT_EQ(CCellID(row, col), CCellID(3, 3));
    // without a window there is no rectangle
    EXPECT_FALSE(grid.GetMergedCellRect(5, 4, &rect));
}

TEST(GridRanges, ContainmentAndIntersection)
{
    // Ranges include both ends, so (4, 4) lies in a and (5, 4) does not.
    const CCellRange a(1, 1, 4, 4), b(3, 0, 6, 2);
    EXPECT_TRUE(a.InRange(4, 4));
    EXPECT_FALSE(a.InRange(5, 4));
    // The intersection takes the larger minimum and the smaller maximum on each axis: rows 3..4
    // and columns 1..2.
    EXPECT_EQ(a.Intersect(b), CCellRange(3, 1, 4, 2));
    EXPECT_FALSE(a.Intersect(CCellRange(5, 5, 6, 6)).IsValid());
}

}  // namespace
