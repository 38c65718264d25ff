// The grid model's structure: creation defaults, rows and columns, fixed
// state bits, focus and selection following inserts and deletes, unique
// columns, the modified state, item records, memory failures.
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GridCellCheck.h"
#include "RecordingGrid.h"

namespace {

TEST(GridStructure, DynamicallyCreatedGridHasNoCellsAndFirstColumnMakesOneRow)
{
    // A default-constructed grid starts with no rows or columns, no focus cell and no sort column
    // (-1).
    RecordingGrid grid;
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
    EXPECT_EQ(grid.GetFocusCell(), CCellID());
    EXPECT_EQ(grid.GetGridLines(), 3);
    EXPECT_TRUE(grid.IsEditable());
    EXPECT_EQ(grid.GetSortColumn(), -1);

    // Inserting the first column into an empty grid answers index 0 and creates row 0 to hold the
    // heading text and its format.
    EXPECT_EQ(grid.InsertColumn(_T("A"), 0x25, -1), 0);
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.GetItemText(0, 0), CString(_T("A")));
    EXPECT_EQ(grid.GetItemFormat(0, 0), 0x25u);
    // the heading's extent as the cell measures it: 7 pixels + twice the margin (3)
    EXPECT_EQ(grid.GetColumnWidth(0), 7 + 2 * 3);
    // Going by scrollResets, the insert reset scrolling at least once.
    EXPECT_GT(grid.scrollResets, 0);
}

TEST(GridStructure, FixedRowsGrowTheGridAndCarryFixedBits)
{
    RecordingGrid grid(2, 3, 0, 0);
    // Three fixed rows in a two-row grid grow it to three rows, and every cell in them carries the
    // same fixed bits.
    ASSERT_TRUE(grid.SetFixedRowCount(3));
    EXPECT_EQ(grid.GetRowCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(grid.GetItemState(r, c) & 0x70u, 0x30u) << r << "," << c;

    // Adding a fixed column sets more bits on the corner cell (0,0) only, while (0,1) keeps the
    // fixed-row bits.
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    EXPECT_EQ(grid.GetItemState(0, 0) & 0x70u, 0x70u);
    EXPECT_EQ(grid.GetItemState(0, 1) & 0x70u, 0x30u);

    // releasing fixed rows: cells in the fixed column keep Fixed | FixedColumn
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    EXPECT_EQ(grid.GetItemState(2, 0) & 0x70u, 0x50u);
    // A cell that is now in neither a fixed row nor the fixed column loses all three bits, and its
    // background goes back to CLR_DEFAULT.
    EXPECT_EQ(grid.GetItemState(2, 1) & 0x70u, 0x00u);
    // Row 0 is still fixed and keeps its bits.
    EXPECT_EQ(grid.GetItemState(0, 1) & 0x70u, 0x30u);
    EXPECT_EQ(grid.GetItemBkColour(2, 1), CLR_DEFAULT);
}

TEST(GridStructure, RefusesIndexesOutsideTheGrid)
{
    // Three rows and three columns with one fixed row and one fixed column; each call below names
    // an index outside the grid, a row inside the fixed rows, or a negative count.
    RecordingGrid grid(3, 3, 1, 1);
    EXPECT_EQ(grid.InsertRow(_T("x"), 0), -1);  // inside the fixed rows
    // Row 4 is past the append position, which is 3.
    EXPECT_EQ(grid.InsertRow(_T("x"), 4), -1);
    EXPECT_EQ(grid.InsertColumn(_T("x"), 0, 0), -1);
    EXPECT_EQ(grid.InsertColumn(_T("x"), 0, 4), -1);
    EXPECT_FALSE(grid.DeleteRow(3));
    EXPECT_FALSE(grid.DeleteRow(-1));
    EXPECT_FALSE(grid.DeleteColumn(3));
    EXPECT_FALSE(grid.SetRowCount(-1));
    EXPECT_FALSE(grid.SetColumnCount(-5));
    EXPECT_FALSE(grid.SetFixedRowCount(-1));
    // For these indexes the getters answer a null cell, an empty text or -1.
    EXPECT_EQ(grid.GetCell(3, 0), nullptr);
    EXPECT_EQ(grid.GetItemText(-1, 0), CString());
    EXPECT_EQ(grid.GetItemImage(9, 9), -1);
    EXPECT_FALSE(grid.SetItemText(0, 3, _T("x")));
    // None of the refused calls changed the size of the grid.
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetColumnCount(), 3);
}

TEST(GridStructure, FocusFollowsDeletedRowsAndInsertsClearIt)
{
    // FillCellTexts writes r<row>c<col> into each cell, so a text shows which row it came from.
    RecordingGrid grid(6, 2, 1, 0);
    FillCellTexts(grid);
    grid.SetFocusCell(4, 1);
    ASSERT_TRUE(grid.DeleteRow(2));  // above: the focus moves up
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 1));
    // After row 2 is deleted, the text of old row 4 stands at row 3, the row the focus moved to.
    EXPECT_EQ(grid.GetItemText(3, 1), CString(_T("r4c1")));
    // Going by editEnds, the delete ended editing once.
    EXPECT_EQ(grid.editEnds, 1);
    ASSERT_TRUE(grid.DeleteRow(3));  // the focus row: cleared
    EXPECT_EQ(grid.GetFocusCell(), CCellID());

    grid.SetFocusCell(2, 0);
    grid.SetItemState(2, 0, grid.GetItemState(2, 0) | CellState::Selected);
    // Inserting above the focus clears the focus and the selection instead of shifting them; the
    // new row takes index 1 and pushes r1c0 down to row 2.
    EXPECT_EQ(grid.InsertRow(_T("new"), 1), 1);
    EXPECT_EQ(grid.GetFocusCell(), CCellID());
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    EXPECT_EQ(grid.GetItemText(1, 0), CString(_T("new")));
    EXPECT_EQ(grid.GetItemText(2, 0), CString(_T("r1c0")));

    grid.SetFocusCell(2, 1);
    grid.SetItemState(2, 1, CellState::Selected);
    // A column insert does the same: focus and selection are cleared, and r0c1 moves to column 2.
    EXPECT_EQ(grid.InsertColumn(_T("col"), 0, 1), 1);
    EXPECT_EQ(grid.GetFocusCell(), CCellID());
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    EXPECT_EQ(grid.GetItemText(0, 1), CString(_T("col")));
    EXPECT_EQ(grid.GetItemText(0, 2), CString(_T("r0c1")));

    grid.SetFocusCell(2, 2);
    grid.SetItemState(2, 2, CellState::Selected);
    // Deleting column 1 clears them as well, and r0c1 returns to column 1.
    ASSERT_TRUE(grid.DeleteColumn(1));
    EXPECT_EQ(grid.GetFocusCell(), CCellID());
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    EXPECT_EQ(grid.GetItemText(0, 1), CString(_T("r0c1")));
}

TEST(GridStructure, DeleteRowMovesSelectionKeysBelowItUp)
{
    // (2,1), (5,2) and (6,1) are selected before row 5 is deleted.
    RecordingGrid grid(8, 3, 1, 1);
    grid.SetItemState(2, 1, CellState::Selected);
    grid.SetItemState(5, 2, CellState::Selected);
    grid.SetItemState(6, 1, CellState::Selected);
    ASSERT_TRUE(grid.DeleteRow(5));
    using Keys = std::vector<std::pair<int, int>>;
    // (5,2) goes with its row, (6,1) becomes (5,1), and (2,1) above it is untouched; the keys come
    // back in row order.
    EXPECT_EQ(grid.SelectedKeys(), (Keys{{2, 1}, {5, 1}}));
    // The moved key answers at its new place and no longer at its old one.
    EXPECT_TRUE(grid.IsCellSelected(5, 1));
    EXPECT_FALSE(grid.IsCellSelected(6, 1));
    // every key names a selected cell
    for (auto [r, c] : grid.SelectedKeys()) EXPECT_TRUE(grid.GetItemState(r, c) & CellState::Selected);
}

TEST(GridStructure, SelectionKeysKeepRowsBeyond65535Apart)
{
    // Rows 5 and 65541 differ by exactly 65536, so a key that kept only the low 16 bits of the row
    // would merge them.
    RecordingGrid grid(70000, 2, 1, 0);
    ASSERT_TRUE(grid.SetItemState(5, 1, CellState::Selected));
    ASSERT_TRUE(grid.SetItemState(5 + 65536, 1, CellState::Selected));
    EXPECT_EQ(grid.GetSelectedCount(), 2);
    // Clearing row 5 leaves row 65541 selected, which shows the two are stored apart.
    ASSERT_TRUE(grid.SetItemState(5, 1, 0));
    EXPECT_EQ(grid.GetSelectedCount(), 1);
    EXPECT_TRUE(grid.IsCellSelected(5 + 65536, 1));
    EXPECT_FALSE(grid.IsCellSelected(5, 1));

    // A virtual grid must keep the same rows apart, and the cells it hands out must report the
    // selection too.
    RecordingGrid virt;
    virt.SetVirtualMode(TRUE);
    ASSERT_TRUE(virt.SetColumnCount(2));
    ASSERT_TRUE(virt.SetRowCount(70000));
    virt.SetItemState(65541, 1, CellState::Selected);
    EXPECT_TRUE(virt.IsCellSelected(65541, 1));
    EXPECT_FALSE(virt.IsCellSelected(5, 1));
    EXPECT_TRUE(virt.GetCell(65541, 1)->IsSelected());
    EXPECT_FALSE(virt.GetCell(5, 1)->IsSelected());
}

TEST(GridStructure, ALargeSelectionKeepsEveryCellInRowOrder)
{
    RecordingGrid grid(20001, 3, 1, 1);
    // Selecting from row 20000 down to row 1, odd rows in column 2 and even rows in column 1, adds
    // the cells in descending row order.
    for (int r = 20000; r >= 1; --r) grid.SetItemState(r, 1 + r % 2, CellState::Selected);
    EXPECT_EQ(grid.GetSelectedCount(), 20000);
    const std::vector<CCellID> keys = CGridModel::KeysOf(grid.GetSelectionMap());
    ASSERT_EQ(keys.size(), 20000u);
    // Keys come back in ascending row order: key i is row i+1 in column 1 + (i+1) % 2, so key 0 is
    // (1,2) and key 1 is (2,1).
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(keys[i], CCellID(int(i) + 1, 1 + int(i + 1) % 2));
    CCellRange bounds;
    ASSERT_TRUE(grid.GetSelectionMap().GetBounds(bounds));
    // The bounds span rows 1 to 20000 and columns 1 to 2.
    EXPECT_EQ(bounds, CCellRange(1, 1, 20000, 2));
    grid.ResetSelectedRange();
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    // ResetSelectedRange clears the Selected bit in the cell state as well as the count.
    EXPECT_FALSE(grid.GetItemState(20000, 1) & CellState::Selected);
}

TEST(GridStructure, CellSelectionStore)
{
    CCellSelection cells;
    CCellRange bounds(7, 7, 7, 7);
    // On an empty store GetBounds answers false and leaves the range passed in as it was.
    EXPECT_FALSE(cells.GetBounds(bounds));
    EXPECT_EQ(bounds, CCellRange(7, 7, 7, 7));
    // Cells with a negative row or column are not stored.
    cells.Add(CCellID(-1, 3));
    cells.Add(CCellID(3, -1));
    EXPECT_EQ(cells.GetCount(), 0);
    // columns past one word widen every row that is already kept
    cells.Add(CCellID(5, 2));
    cells.Add(CCellID(9, 130));
    // Adding the same cell a second time does not raise the count.
    cells.Add(CCellID(9, 130));
    cells.Add(CCellID(2, 64));
    EXPECT_EQ(cells.GetCount(), 3);
    EXPECT_TRUE(cells.Contains(CCellID(5, 2)));
    // Contains checks the exact row and column, so the same row with another column, or the same
    // column with another row, is not found.
    EXPECT_FALSE(cells.Contains(CCellID(5, 66)));
    EXPECT_FALSE(cells.Contains(CCellID(900, 2)));
    // Keys are ordered by row, so (2,64) comes before (5,2).
    EXPECT_EQ(cells.Keys(), (std::vector<CCellID>{{2, 64}, {5, 2}, {9, 130}}));
    ASSERT_TRUE(cells.GetBounds(bounds));
    // The bounds take the least and greatest row and column over all kept cells: rows 2 to 9 and
    // columns 2 to 130.
    EXPECT_EQ(bounds, CCellRange(2, 2, 9, 130));
    // a removal narrows the bounds to what is left
    cells.Remove(CCellID(9, 130));
    // Removing a cell that was never added changes nothing.
    cells.Remove(CCellID(9, 131));
    ASSERT_TRUE(cells.GetBounds(bounds));
    EXPECT_EQ(bounds, CCellRange(2, 2, 5, 64));
    // The copy keeps its cells after the original is emptied.
    CCellSelection copy = cells;
    cells.RemoveAll();
    EXPECT_EQ(cells.GetCount(), 0);
    EXPECT_TRUE(cells.Keys().empty());
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_TRUE(copy.Contains(CCellID(2, 64)));
}

TEST(GridStructure, ShrinkingDropsCellsAndTheirSelection)
{
    RecordingGrid grid(10, 4, 1, 1);
    grid.SetItemState(8, 3, CellState::Selected);
    grid.SetItemState(2, 2, CellState::Selected);
    grid.SetFocusCell(9, 1);
    // Cutting the grid to 5 rows drops the selection at row 8 and the focus at row 9, which leaves
    // only (2,2) selected.
    ASSERT_TRUE(grid.SetRowCount(5));
    EXPECT_EQ(grid.GetSelectedCount(), 1);
    EXPECT_EQ(grid.GetFocusCell(), CCellID());
    // Cutting the grid to 2 columns drops (2,2) together with the cells of columns 2 and 3.
    ASSERT_TRUE(grid.SetColumnCount(2));
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    EXPECT_EQ(grid.GetCell(4, 2), nullptr);
    EXPECT_NE(grid.GetCell(4, 1), nullptr);
    // With no rows left, the fixed row count falls to 0 as well.
    ASSERT_TRUE(grid.SetRowCount(0));
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
}

TEST(GridStructure, UniqueColumnRefusesAKnownTextAndSelectsIt)
{
    RecordingGrid grid(4, 2, 1, 0);
    ASSERT_TRUE(grid.SetItemText(1, 1, _T("Motor")));
    EXPECT_TRUE(grid.SetItemText(2, 1, _T("Motor")));  // duplicates allowed by default
    ASSERT_TRUE(grid.SetItemText(2, 1, _T("Pump")));
    // Once column 1 refuses duplicates, setting a text the column already holds fails, leaves the
    // target cell empty and selects the cell that holds that text.
    ASSERT_TRUE(grid.SetColumnAllowDuplicates(1, FALSE));
    EXPECT_FALSE(grid.SetItemText(3, 1, _T("Motor")));
    EXPECT_EQ(grid.GetItemText(3, 1), CString());
    EXPECT_TRUE(grid.GetItemState(1, 1) & CellState::Selected);
    EXPECT_TRUE(grid.SetItemText(3, 1, _T("motor")));  // case-sensitive
    int row = -1;
    // With the last argument false, the search matches PUMP to Pump and stores row 2.
    EXPECT_TRUE(grid.FindTextInColumn(1, _T("PUMP"), row, false));
    EXPECT_EQ(row, 2);
    // An empty text is never found.
    EXPECT_FALSE(grid.FindTextInColumn(1, _T(""), row, false));
    // Column 2 is past the two columns, so the setting is refused.
    EXPECT_FALSE(grid.SetColumnAllowDuplicates(2, FALSE));
}

TEST(GridStructure, ModifiedStateOfCellsAndGrid)
{
    RecordingGrid grid(3, 3, 1, 1);
    grid.SetModified(FALSE);
    EXPECT_FALSE(grid.IsItemModified());
    ASSERT_TRUE(grid.SetItemText(1, 1, _T("x")));
    EXPECT_TRUE(grid.IsItemModified(1, 1));
    // Setting a text marks both the cell and the grid as modified.
    EXPECT_TRUE(grid.IsItemModified());
    ASSERT_TRUE(grid.SetItemFormat(2, 2, DT_RIGHT));
    EXPECT_FALSE(grid.IsItemModified(2, 2));  // formats do not mark
    grid.SetSortColumn(1);
    grid.SetModified(TRUE, 2, 1);  // the sort column's cell drops the indicator
    // Marking a cell of the sort column resets the sort column to -1.
    EXPECT_EQ(grid.GetSortColumn(), -1);
    grid.SetModified(FALSE);
    // SetModified(FALSE) with no cell given clears the mark on every cell.
    EXPECT_FALSE(grid.IsItemModified(1, 1));
    EXPECT_FALSE(grid.IsItemModified(2, 1));
}

TEST(GridStructure, ItemRecordsCopyWhatTheMaskNames)
{
    RecordingGrid grid(2, 2, 0, 0);
    LOGFONTW font{};
    font.lfHeight = -30;
    // The cell gets a font of height -30 and a margin of 9, so the test can see GetItem copy one
    // and not the other.
    ASSERT_TRUE(grid.SetItemFont(1, 1, &font));
    CGridCellBase* cell = grid.GetCell(1, 1);
    cell->SetMargin(9);

    GridItem item{};
    item.row = 1;
    item.col = 1;
    // The mask names only the margin, and the preset lfHeight of 7 shows which fields are left
    // alone.
    item.mask = GridItemMask::Margin;
    item.lfFont.lfHeight = 7;
    ASSERT_TRUE(grid.GetItem(&item));
    EXPECT_EQ(item.nMargin, 9u);
    EXPECT_EQ(item.lfFont.lfHeight, 7);  // the font is not copied
    item.mask = GridItemMask::Font;
    // Naming the font in the mask copies the cell's font in.
    ASSERT_TRUE(grid.GetItem(&item));
    EXPECT_EQ(item.lfFont.lfHeight, -30);
    EXPECT_FALSE(grid.GetItem(nullptr));

    GridItem set{};
    set.row = 0;
    set.col = 1;
    // Text, data and state are named; setting the Selected state through SetItem also raises the
    // grid's selection count.
    set.mask = GridItemMask::Text | GridItemMask::Data | GridItemMask::State;
    set.strText = _T("set");
    set.lParam = 77;
    set.nState = CellState::Selected;
    ASSERT_TRUE(grid.SetItem(&set));
    EXPECT_EQ(grid.GetItemText(0, 1), CString(_T("set")));
    EXPECT_EQ(grid.GetItemData(0, 1), 77);
    EXPECT_TRUE(grid.IsCellSelected(0, 1));
    EXPECT_EQ(grid.GetSelectedCount(), 1);
}

TEST(GridStructure, InsertRowCopyFormatAnswersTheIndexAndCopiesTheUpperRow)
{
    RecordingGrid grid(4, 3, 1, 1);
    // Row 2 gets a check cell in column 2 with text and a check set, and a background colour in
    // column 1.
    ASSERT_TRUE(grid.SetCellType(2, 2, RUNTIME_CLASS(CGridCellCheck)));
    ASSERT_TRUE(grid.SetItemText(2, 2, _T("checked")));
    static_cast<CGridCellCheck*>(grid.GetCell(2, 2))->SetCheck(1);
    grid.SetItemBkColour(2, 1, RGB(1, 2, 3));

    // Inserting at row 3 answers 3 and copies row 2's cell type, check, text and background into
    // the new row.
    EXPECT_EQ(grid.InsertRowCopyFormat(_T("h"), 3), 3);
    ASSERT_TRUE(grid.GetCell(3, 2)->IsKindOf(RUNTIME_CLASS(CGridCellCheck)));
    EXPECT_EQ(grid.GetCell(3, 2)->GetCheck(), 1);
    EXPECT_EQ(grid.GetItemText(3, 2), CString(_T("checked")));
    EXPECT_EQ(grid.GetItemBkColour(3, 1), RGB(1, 2, 3));
    // right below the fixed rows there is nothing to copy from, and the answer
    // is still the index
    EXPECT_EQ(grid.InsertRowCopyFormat(_T("top"), 1), 1);
    // Row 0 above is fixed, so nothing is copied and the new cell is not a check cell.
    EXPECT_FALSE(grid.GetCell(1, 2)->IsKindOf(RUNTIME_CLASS(CGridCellCheck)));
    const int last = grid.GetRowCount();
    // With no index the row is appended, and the answer is the old row count.
    EXPECT_EQ(grid.InsertRowCopyFormat(_T("end")), last);
}

// A cell class whose creation fails with CMemoryException once a budget is
// spent.
class FailingCell : public CVexaGridCell {
    DECLARE_DYNCREATE(FailingCell)
public:
    static int budget;
    FailingCell()
    {
        // Each construction spends one unit and throws once the budget was 0 or below, so a budget
        // of 5 allows five cells and fails on the sixth.
        if (budget-- <= 0) AfxThrowMemoryException();
    }
};
// Zero makes the first construction throw until a test sets a budget.
int FailingCell::budget = 0;
IMPLEMENT_DYNCREATE(FailingCell, CVexaGridCell)

TEST(GridStructure, MemoryFailureWhileGrowingChangesNothing)
{
    RecordingGrid grid(4, 3, 1, 1);
    FillCellTexts(grid);
    // From here on new cells are FailingCell, so growing the grid can be made to fail partway
    // through.
    ASSERT_TRUE(grid.SetDefaultCellType(RUNTIME_CLASS(FailingCell)));
    const int widthBefore = grid.GetColumnWidth(2);

    FailingCell::budget = 5;  // 4 rows x 2 new columns need 8
    // The sixth of the eight new cells throws; the grid must keep 3 columns, no width for column
    // 3, the old width of column 2, a column order of 3 entries and its texts.
    EXPECT_FALSE(grid.SetColumnCount(5));
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetColumnWidth(3), -1);
    EXPECT_EQ(grid.GetColumnWidth(2), widthBefore);
    EXPECT_EQ(grid.GetColumnOrder().size(), 3u);
    EXPECT_EQ(grid.GetCell(3, 3), nullptr);
    EXPECT_EQ(grid.GetItemText(3, 2), CString(_T("r3c2")));

    FailingCell::budget = 4;  // 2 new rows x 3 columns need 6
    // Two new rows need six cells and the fifth throws; the row count stays 4 and row 4 has no
    // height.
    EXPECT_FALSE(grid.SetRowCount(6));
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetRowHeight(4), -1);

    FailingCell::budget = 2;
    // A new row needs three cells, one per column, and the third throws.
    EXPECT_EQ(grid.InsertRow(_T("x")), -1);
    EXPECT_EQ(grid.GetRowCount(), 4);
    FailingCell::budget = 2;
    // A new column needs four cells, one per row, and the third throws.
    EXPECT_EQ(grid.InsertColumn(_T("x")), -1);
    EXPECT_EQ(grid.GetColumnCount(), 3);

    FailingCell::budget = 100;
    // With enough budget the same growth succeeds, and the new cells are of the default type.
    EXPECT_TRUE(grid.SetColumnCount(5));
    EXPECT_TRUE(grid.GetCell(3, 4)->IsKindOf(RUNTIME_CLASS(FailingCell)));
}

TEST(GridStructure, DeleteAllItemsEmptiesButKeepsFrozenCounts)
{
    RecordingGrid grid(5, 4, 1, 1);
    // Freezing one row and one column succeeds, but freezing all 5 rows is refused.
    ASSERT_TRUE(grid.SetFrozenCounts(1, 1));
    EXPECT_FALSE(grid.SetFrozenRowCount(5));
    grid.SetItemState(2, 2, CellState::Selected);
    // DeleteNonFixedRows keeps only the fixed row.
    ASSERT_TRUE(grid.DeleteNonFixedRows());
    EXPECT_EQ(grid.GetRowCount(), 1);
    // DeleteAllItems then leaves no rows, no columns, no fixed rows and no selection.
    ASSERT_TRUE(grid.DeleteAllItems());
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    EXPECT_EQ(grid.GetSelectedCount(), 0);
}

TEST(GridStructure, CellCoordinatesFollowInsertsAndDeletes)
{
    RecordingGrid grid(5, 2, 1, 0);
    ASSERT_TRUE(grid.SetCellType(3, 1, RUNTIME_CLASS(CGridCellCheck)));
    auto* check = static_cast<CGridCellCheck*>(grid.GetCell(3, 1));
    // The check cell at (3,1) is given a drawn rect so that a click can hit its box.
    check->SetLastRect(RECT{0, 0, 60, 20});
    // Deleting row 1 moves the check cell up to row 2.
    ASSERT_TRUE(grid.DeleteRow(1));
    RECT box;
    check->GetCheckPlacement(&box);
    // A click inside the box makes the cell send the grid a notification carrying its own
    // coordinates.
    check->OnClick(RECT{0, 0, 60, 20}, POINT{box.left + 2, box.top + 2});
    ASSERT_EQ(grid.notes.size(), 1u);
    EXPECT_EQ(grid.notes[0].row, 2);  // the row it now stands in
    EXPECT_EQ(grid.notes[0].col, 1);
    EXPECT_EQ(grid.notes[0].code, GridNotify::EndEdit);
}

// ---- a run of rows inserted at once against the same rows one by one

// A cell that remembers the coordinates the grid last told it.
class CoordCell : public CVexaGridCell {
    DECLARE_DYNCREATE(CoordCell)
public:
    // Records the last row and column the grid gave the cell; told stays -1,-1 for a cell that was
    // never told.
    void SetCoords(int row, int col) override { told = {row, col}; }
    std::pair<int, int> told{-1, -1};
};
IMPLEMENT_DYNCREATE(CoordCell, CVexaGridCell)

struct RunCase {
    const char* name;
    int rows, fixedRows;
    int at, count;  // at -1: appended
    // Text passed to each InsertRow and InsertRows call.
    const TCHAR* heading;
};

// The cases cover the middle, right below the fixed rows, the append position given as an index,
// appending with -1, a single row, and a run longer than the grid.
const RunCase RunCases[] = {
    {"in the middle", 6, 1, 3, 4, _T("")},          {"right below the fixed rows", 6, 2, 2, 3, _T("h")},
    {"at the end by row", 5, 1, 5, 3, _T("")},      {"appended", 5, 1, -1, 20, _T("long heading")},
    {"one row in the middle", 4, 1, 2, 1, _T("x")}, {"many rows in the middle", 40, 1, 7, 60, _T("")},
};

// Everything a grid shows about its rows: texts, states, heights, where the
// cells think they are, focus, selection, modified state.
std::string RowPicture(const RecordingGrid& grid)
{
    std::string out;
    char line[160];
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        std::snprintf(line, sizeof line, "row %d h=%d:", r, grid.GetRowHeight(r));
        out += line;
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            const auto* cell = dynamic_cast<const CoordCell*>(grid.GetCell(r, c));
            const CString text = grid.GetItemText(r, c);
            std::string narrow;
            // Each code unit is cut to a char; the texts in these tests are plain ASCII, so
            // nothing is lost.
            for (int i = 0; i < text.GetLength(); ++i) narrow.push_back(static_cast<char>(text[i]));
            // Cells that are not a CoordCell show -9 for both coordinates.
            std::snprintf(line, sizeof line, " [%s state=%x at=%d,%d]", narrow.c_str(), grid.GetItemState(r, c),
                          cell ? cell->told.first : -9, cell ? cell->told.second : -9);
            out += line;
        }
        out += "\n";
    }
    // The last line adds the grid-wide state that inserts and deletes may change.
    std::snprintf(line, sizeof line, "focus %d,%d selected %d modified %d sort %d\n", grid.GetFocusCell().row,
                  grid.GetFocusCell().col, grid.GetSelectedCount(), grid.IsItemModified() ? 1 : 0,
                  grid.GetSortColumn());
    return out + line;
}

// A grid that checks what the model keeps beside its rows: every cell told
// the row and column it stands in, and the running sums of the heights.
class SumGrid : public RecordingGrid {
public:
    using RecordingGrid::RecordingGrid;
    // "" when all agree, else the first place that does not.
    std::string Disagreement() const
    {
        // top holds the total height of the rows above r and is compared with the model's running
        // sum before each row; heights 20, 0 and 20 must give the sums 0, 20, 20 and 40.
        int64_t top = 0;
        // The loop runs up to GetRowCount inclusive so that the sum over all rows is checked too,
        // then stops before reading a row that does not exist.
        for (int r = 0; r <= GetRowCount(); ++r) {
            if (m_arRowHeights.sum(static_cast<size_t>(r)) != top) return "height sum above row " + std::to_string(r);
            if (r == GetRowCount()) break;
            top += GetRowHeight(r);
            for (int col = 0; col < GetColumnCount(); ++col) {
                // Every cell must be a CoordCell that was told exactly its current row and column.
                const auto* cell = dynamic_cast<const CoordCell*>(GetCell(r, col));
                if (cell == nullptr || cell->told != std::make_pair(r, col))
                    return "coordinates of " + std::to_string(r) + "," + std::to_string(col);
            }
        }
        return "";
    }
};

std::ostream& operator<<(std::ostream& out, const RunCase& c)
{
    return out << c.name;
}

class InsertRowRun : public ::testing::TestWithParam<RunCase> {
protected:
    static void Prepare(SumGrid& grid)
    {
        // The default cell type is set before the three columns are added, so every cell is a
        // CoordCell. Focus, selection, sort column and a zero-height last row are then set, so
        // that the run and the single inserts must carry all of them the same way.
        ASSERT_TRUE(grid.SetDefaultCellType(RUNTIME_CLASS(CoordCell)));
        ASSERT_TRUE(grid.SetColumnCount(3));
        FillCellTexts(grid);
        grid.SetModified(FALSE);
        grid.SetFocusCell(grid.GetRowCount() - 1, 1);
        grid.SetItemState(grid.GetRowCount() - 1, 2, CellState::Selected);
        grid.SetSortColumn(0);
        grid.SetRowHeight(grid.GetRowCount() - 1, 0);  // a hidden row below the run
    }
};

TEST_P(InsertRowRun, GivesTheRowsOfInsertRowOneByOne)
{
    const RunCase& c = GetParam();
    // Both grids start with no columns, so Prepare creates all of their cells.
    SumGrid single(c.rows, 0, c.fixedRows, 0), run(c.rows, 0, c.fixedRows, 0);
    Prepare(single);
    Prepare(run);
    // Singly, row i goes at at + i so the rows keep their order, or is appended each time when at
    // is -1.
    for (int i = 0; i < c.count; ++i) ASSERT_GE(single.InsertRow(c.heading, c.at < 0 ? -1 : c.at + i), 0);
    // InsertRows answers the first new index: at, or the old row count when appending.
    EXPECT_EQ(run.InsertRows(c.heading, c.at, c.count), c.at < 0 ? c.rows : c.at) << c.name;
    EXPECT_EQ(run.GetRowCount(), c.rows + c.count);
    EXPECT_EQ(RowPicture(run), RowPicture(single)) << c.name;
    // Both ways must send the same number of notifications.
    EXPECT_EQ(run.notes.size(), single.notes.size());
    EXPECT_EQ(run.Disagreement(), "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(GridStructure, InsertRowRun, ::testing::ValuesIn(RunCases));

TEST(GridStructure, ARunOfRowsThatCannotBeMadeChangesNothing)
{
    RecordingGrid grid(4, 3, 1, 1);
    FillCellTexts(grid);
    // Refused in turn: a run inside the fixed rows, a start past the append position 4, a count of
    // 0, a negative count, and a count that would overflow the row count.
    EXPECT_EQ(grid.InsertRows(_T("x"), 0, 2), -1);  // inside the fixed rows
    EXPECT_EQ(grid.InsertRows(_T("x"), 5, 2), -1);
    EXPECT_EQ(grid.InsertRows(_T("x"), 2, 0), -1);
    EXPECT_EQ(grid.InsertRows(_T("x"), 2, -3), -1);
    EXPECT_EQ(grid.InsertRows(_T("x"), 2, INT_MAX), -1);
    ASSERT_TRUE(grid.SetDefaultCellType(RUNTIME_CLASS(FailingCell)));
    FailingCell::budget = 7;  // 3 rows x 3 columns need 9
    // The eighth of the nine cells throws, and the grid must keep its rows, its texts and no
    // height for row 4.
    EXPECT_EQ(grid.InsertRows(_T("x"), 2, 3), -1);
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetItemText(2, 1), CString(_T("r2c1")));
    EXPECT_EQ(grid.GetRowHeight(4), -1);
    // The budget is shared by every FailingCell, so it is raised again before the next test.
    FailingCell::budget = 100;
}

// ---- a run of rows deleted at once against the same rows one by one

struct DeleteRunCase {
    const char* name;
    int rows, fixedRows;
    int at, count;
    int focusRow;
    std::vector<int> selectedRows;  // column 2 of these rows selected
};

std::ostream& operator<<(std::ostream& out, const DeleteRunCase& c)
{
    return out << c.name;
}

// The cases cover focus and selection below the run, focus inside the run, the last rows, a run
// starting inside the fixed rows, a single row and every row.
const DeleteRunCase DeleteRunCases[] = {
    {"in the middle, focus and selection below", 12, 1, 3, 4, 9, {2, 4, 8, 11}},
    {"focus inside the run", 8, 1, 2, 3, 3, {3}},
    {"the last rows", 8, 1, 5, 3, 2, {6, 1}},
    {"into the fixed rows", 8, 3, 1, 4, 6, {6}},
    {"one row", 5, 1, 2, 1, 4, {4}},
    {"all rows", 6, 0, 0, 6, 3, {1}},
};

class DeleteRowRun : public ::testing::TestWithParam<DeleteRunCase> {};

TEST_P(DeleteRowRun, GivesTheRowsOfDeleteRowOneByOne)
{
    const DeleteRunCase& c = GetParam();
    SumGrid single(c.rows, 0, 0, 0), run(c.rows, 0, 0, 0);
    // Both grids are built with no columns and no fixed rows; this loop gives them identical
    // columns, fixed rows, texts, heights, focus and selection.
    for (SumGrid* grid : {&single, &run}) {
        ASSERT_TRUE(grid->SetDefaultCellType(RUNTIME_CLASS(CoordCell)));
        ASSERT_TRUE(grid->SetColumnCount(3));
        ASSERT_TRUE(grid->SetFixedRowCount(c.fixedRows));
        FillCellTexts(*grid);
        // Every third row from row 0 gets a height of 0, so the deleted runs include zero heights.
        for (int r = 0; r < c.rows; r += 3) grid->SetRowHeight(r, 0);
        grid->SetFocusCell(c.focusRow, 1);
        for (int r : c.selectedRows) grid->SetItemState(r, 2, CellState::Selected);
    }
    // Deleting at the same index count times removes the same block, since each delete moves the
    // next row up into at.
    for (int i = 0; i < c.count; ++i) ASSERT_TRUE(single.DeleteRow(c.at));
    ASSERT_TRUE(run.DeleteRows(c.at, c.count)) << c.name;
    EXPECT_EQ(RowPicture(run), RowPicture(single)) << c.name;
    EXPECT_EQ(run.SelectedKeys(), single.SelectedKeys()) << c.name;
    // A run that reaches into the fixed rows must lower the fixed count exactly as the single
    // deletes do.
    EXPECT_EQ(run.GetFixedRowCount(), single.GetFixedRowCount()) << c.name;
    EXPECT_EQ(run.Disagreement(), "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(GridStructure, DeleteRowRun, ::testing::ValuesIn(DeleteRunCases));

TEST(GridStructure, ARunOfRowsOutsideTheGridIsNotDeleted)
{
    RecordingGrid grid(5, 2, 1, 0);
    FillCellTexts(grid);
    // Five rows: refused are a negative start, counts of 0 and -1, the rows 3 to 5 that run past
    // the last row 4, a start at 5, and a count that would overflow; nothing is removed.
    EXPECT_FALSE(grid.DeleteRows(-1, 2));
    EXPECT_FALSE(grid.DeleteRows(2, 0));
    EXPECT_FALSE(grid.DeleteRows(2, -1));
    EXPECT_FALSE(grid.DeleteRows(3, 3));
    EXPECT_FALSE(grid.DeleteRows(5, 1));
    EXPECT_FALSE(grid.DeleteRows(1, INT_MAX));
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetItemText(4, 1), CString(_T("r4c1")));
}

}  // namespace
