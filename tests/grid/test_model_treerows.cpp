// The tree grid under the grid's own operations: the sort entry points and
// SortRange sort siblings, every row operation called through the grid's
// classes keeps the rows and the nodes in step (or is refused without
// change), and the tree stays whole through the collapses, expands and moves
// that follow. The consistency checker (TreeTestGrid::Inconsistency) runs
// after every step.
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "TreeTestGrid.h"

namespace {

const char* const Unsorted = R"(
C
  C2
  C1
    C12
    C11
A [collapsed]
  A2
  A1
B
)";

const char* const SortedUp = "A [0]\n  A1 [h=0] [0]\n  A2 [h=0] [0]\nB [0]\nC [0]\n  C1 [0]\n    C11 [0]\n"
                             "    C12 [0]\n  C2 [0]\n";
const char* const SortedDown = "C [0]\n  C2 [0]\n  C1 [0]\n    C12 [0]\n    C11 [0]\nB [0]\nA [0]\n"
                               "  A2 [h=0] [0]\n  A1 [h=0] [0]\n";

// Collapses, expands and moves nodes of the fixture, checking after each.
void CollapseExpandMove(TreeTestGrid& grid, std::map<std::string, CTreeNode*>& n, const std::string& name)
{
    ASSERT_TRUE(grid.Collapse(n["C"])) << name;
    EXPECT_EQ(grid.Inconsistency(), "") << name << " after Collapse";
    ASSERT_TRUE(grid.Expand(n["A"])) << name;
    EXPECT_EQ(grid.Inconsistency(), "") << name << " after Expand";
    ASSERT_TRUE(grid.Expand(n["C"])) << name;
    EXPECT_EQ(grid.Inconsistency(), "") << name << " after Expand";
    ASSERT_TRUE(grid.MoveItem(n["C1"], n["A"], TreeInsert::First())) << name;
    EXPECT_EQ(grid.Inconsistency(), "") << name << " after MoveItem";
    ASSERT_TRUE(grid.MoveItem(n["B"], TreeInsert::Root(), TreeInsert::First())) << name;
    EXPECT_EQ(grid.Inconsistency(), "") << name << " after MoveItem";
    EXPECT_EQ(grid.GetChildNode(n["A"]), n["C1"]) << name;
    EXPECT_EQ(grid.GetNodeRow(grid.GetChildNode(n["C1"])), grid.GetNodeRow(n["C1"]) + 1) << name;
}

struct SortEntryCase {
    const char* name;
    std::function<BOOL(CGridLayout&)> sort;
    bool ascending;
};

const SortEntryCase SortEntryCases[] = {
    {"SortItems", [](CGridLayout& g) { return g.SortItems(1, TRUE); }, true},
    {"SortItems down", [](CGridLayout& g) { return g.SortItems(1, FALSE); }, false},
    {"SortTextItems", [](CGridLayout& g) { return g.SortTextItems(1, TRUE); }, true},
    {"SortItemsWithCompare", [](CGridLayout& g) { return g.SortItemsWithCompare(CGridLayout::CompareText, 1, FALSE); },
     false},
};

class TreeSortEntry : public ::testing::TestWithParam<SortEntryCase> {};

// Through the grid's base class: each parent's children sort, recursively,
// with the flat sort's own effects.
TEST_P(TreeSortEntry, SortsSiblingsAndKeepsTheTreeWhole)
{
    const SortEntryCase& c = GetParam();
    TreeTestGrid grid;
    auto n = grid.Build(Unsorted);
    grid.SetFocusCell(grid.GetNodeRow(n["B"]), 1);
    grid.SetItemState(2, 2, grid.GetItemState(2, 2) | CellState::Selected);
    CGridLayout& base = grid;
    ASSERT_TRUE(c.sort(base)) << c.name;
    EXPECT_EQ(grid.Dump(), c.ascending ? SortedUp : SortedDown) << c.name;
    EXPECT_EQ(grid.Inconsistency(), "") << c.name;
    EXPECT_EQ(grid.GetSortColumn(), 1) << c.name;
    EXPECT_EQ(grid.GetSortAscending(), c.ascending ? TRUE : FALSE) << c.name;
    EXPECT_FALSE(grid.GetFocusCell().IsValid()) << c.name;
    EXPECT_EQ(grid.GetSelectedCount(), 0) << c.name;
    CollapseExpandMove(grid, n, c.name);
}

INSTANTIATE_TEST_SUITE_P(TreeGridRows, TreeSortEntry, ::testing::ValuesIn(SortEntryCases));

// SortRange and the grid's SortRows: one parent's children with their
// subtrees sort; rows of different levels or cut subtrees change nothing.
TEST(TreeGridRows, SortRangeSortsOneParentsChildrenOnly)
{
    TreeTestGrid grid;
    auto n = grid.Build(Unsorted);
    const std::string before = grid.Dump();
    const int c2 = grid.GetNodeRow(n["C2"]), c11 = grid.GetNodeRow(n["C11"]);
    const int a = grid.GetNodeRow(n["A"]), b = grid.GetNodeRow(n["B"]);
    CGridLayout& base = grid;
    EXPECT_FALSE(grid.SortRange(nullptr, 1, true, 0, c2, a));        // across levels
    EXPECT_FALSE(grid.SortRange(nullptr, 1, true, 0, c2, c11 - 1));  // C1 without its children
    EXPECT_FALSE(base.SortRows(nullptr, 1, TRUE, 0, c11, b));        // across levels
    EXPECT_FALSE(base.SortRows(nullptr, 1, TRUE, 0, 0, b));          // the fixed row
    EXPECT_EQ(grid.Dump(), before);
    EXPECT_EQ(grid.Inconsistency(), "");

    ASSERT_TRUE(grid.SortRange(nullptr, 1, true, 0, c2, c11));  // C2, C1 with C12, C11
    EXPECT_EQ(grid.Dump(), "C [0]\n  C1 [0]\n    C12 [0]\n    C11 [0]\n  C2 [0]\nA [0]\n  A2 [h=0] [0]\n"
                           "  A1 [h=0] [0]\nB [0]\n");
    EXPECT_EQ(grid.Inconsistency(), "");
    ASSERT_TRUE(base.SortRows(nullptr, 1, TRUE, 0, 1, -1));  // the top-level nodes, not below
    EXPECT_EQ(grid.Dump(), "A [0]\n  A2 [h=0] [0]\n  A1 [h=0] [0]\nB [0]\nC [0]\n  C1 [0]\n    C12 [0]\n"
                           "    C11 [0]\n  C2 [0]\n");
    EXPECT_EQ(grid.Inconsistency(), "");
    CollapseExpandMove(grid, n, "SortRange");
}

const char* const Small = "A\n  A1\n  A2\nB [collapsed]\n  B1\nC\n";
const char* const SmallDump = "A [0]\n  A1 [0]\n  A2 [0]\nB [0]\n  B1 [h=0] [0]\nC [0]\n";

std::string LoadFile()
{
    const std::string path = testing::TempDir() + "grid_treerows_load.csv";
    std::ofstream(path, std::ios::binary) << "h1,h2,h3\r\na,b,c\r\n";
    return path;
}

CString Wide(const std::string& text)
{
    CString out;
    for (char ch : text) out += static_cast<TCHAR>(ch);
    return out;
}

struct RowOpCase {
    const char* name;
    std::function<int(CGridLayout&)> op;
    int answer;
    const char* dump;  // the tree afterwards; null: as before
};

const RowOpCase RowOpCases[] = {
    {"InsertRow before a child", [](CGridLayout& g) { return g.InsertRow(_T("x"), 3); }, 3,
     "A [0]\n  A1 [0]\n   [0]\n  A2 [0]\nB [0]\n  B1 [h=0] [0]\nC [0]\n"},
    {"InsertRow under a collapsed node", [](CGridLayout& g) { return g.InsertRow(_T("x"), 5); }, 5,
     "A [0]\n  A1 [0]\n  A2 [0]\nB [0]\n   [h=0] [0]\n  B1 [h=0] [0]\nC [0]\n"},
    {"InsertRow appended", [](CGridLayout& g) { return g.InsertRow(_T("x"), -1); }, 7,
     "A [0]\n  A1 [0]\n  A2 [0]\nB [0]\n  B1 [h=0] [0]\nC [0]\n [0]\n"},
    {"InsertRow at the end", [](CGridLayout& g) { return g.InsertRow(_T("x"), 7); }, 7,
     "A [0]\n  A1 [0]\n  A2 [0]\nB [0]\n  B1 [h=0] [0]\nC [0]\n [0]\n"},
    {"InsertRow in the fixed rows", [](CGridLayout& g) { return g.InsertRow(_T("x"), 0); }, -1, nullptr},
    {"InsertRows", [](CGridLayout& g) { return g.InsertRows(_T("x"), 2, 2); }, 2,
     "A [0]\n   [0]\n   [0]\n  A1 [0]\n  A2 [0]\nB [0]\n  B1 [h=0] [0]\nC [0]\n"},
    {"InsertRowCopyFormat", [](CGridLayout& g) { return g.InsertRowCopyFormat(_T("x"), 6); }, 6,
     "A [0]\n  A1 [0]\n  A2 [0]\nB [0]\n  B1 [h=0] [0]\n [0]\nC [0]\n"},
    {"DeleteRow of a leaf", [](CGridLayout& g) { return g.DeleteRow(2); }, TRUE,
     "A [0]\n  A2 [0]\nB [0]\n  B1 [h=0] [0]\nC [0]\n"},
    {"DeleteRow of a parent", [](CGridLayout& g) { return g.DeleteRow(1); }, FALSE, nullptr},
    {"DeleteRows of a subtree", [](CGridLayout& g) { return g.DeleteRows(1, 3); }, TRUE,
     "B [0]\n  B1 [h=0] [0]\nC [0]\n"},
    {"DeleteRows of subtrees", [](CGridLayout& g) { return g.DeleteRows(3, 4); }, TRUE, "A [0]\n  A1 [0]\n"},
    {"DeleteRows cutting a subtree", [](CGridLayout& g) { return g.DeleteRows(2, 3); }, FALSE, nullptr},
    {"DeleteRows into the fixed rows", [](CGridLayout& g) { return g.DeleteRows(0, 2); }, FALSE, nullptr},
    {"DeleteRow of the fixed row", [](CGridLayout& g) { return g.DeleteRow(0); }, TRUE, SmallDump},
    {"DeleteNonFixedRows", [](CGridLayout& g) { return g.DeleteNonFixedRows(); }, TRUE, ""},
    {"DeleteAllItems", [](CGridLayout& g) { return g.DeleteAllItems(); }, TRUE, ""},
    {"SetRowCount up", [](CGridLayout& g) { return g.SetRowCount(9); }, TRUE,
     "A [0]\n  A1 [0]\n  A2 [0]\nB [0]\n  B1 [h=0] [0]\nC [0]\n [0]\n [0]\n"},
    {"SetRowCount down", [](CGridLayout& g) { return g.SetRowCount(3); }, TRUE, "A [0]\n  A1 [0]\n"},
    {"Load", [](CGridLayout& g) { return g.Load(Wide(LoadFile())); }, FALSE, nullptr},
    {"SetVirtualMode on", [](CGridLayout& g) { return g.SetVirtualMode(TRUE); }, FALSE, nullptr},
    {"SetVirtualMode off", [](CGridLayout& g) { return g.SetVirtualMode(FALSE); }, TRUE, ""},
    {"SetFixedRowCount unchanged", [](CGridLayout& g) { return g.SetFixedRowCount(1); }, TRUE, SmallDump},
    {"SetFixedRowCount over a node's row", [](CGridLayout& g) { return g.SetFixedRowCount(2); }, FALSE, nullptr},
    {"SetFixedRowCount over every row", [](CGridLayout& g) { return g.SetFixedRowCount(7); }, FALSE, nullptr},
    {"SetFixedRowCount past the rows", [](CGridLayout& g) { return g.SetFixedRowCount(9); }, FALSE, nullptr},
    {"SetFixedRowCount down", [](CGridLayout& g) { return g.SetFixedRowCount(0); }, FALSE, nullptr},
};

class TreeRowOp : public ::testing::TestWithParam<RowOpCase> {};

// Through the grid's base class, then MoveItem on what is left.
TEST_P(TreeRowOp, KeepsRowsAndNodesInStepOrChangesNothing)
{
    const RowOpCase& c = GetParam();
    TreeTestGrid grid;
    grid.Build(Small);
    ASSERT_EQ(grid.Dump(), SmallDump);
    const int rows = grid.GetRowCount();
    CGridLayout& base = grid;
    EXPECT_EQ(c.op(base), c.answer) << c.name;
    EXPECT_EQ(grid.Dump(), c.dump ? c.dump : SmallDump) << c.name;
    if (c.dump == nullptr) {
        EXPECT_EQ(grid.GetRowCount(), rows) << c.name;
        EXPECT_EQ(grid.GetFixedRowCount(), 1) << c.name;
    }
    EXPECT_EQ(grid.Inconsistency(), "") << c.name;
    EXPECT_FALSE(grid.GetVirtualMode()) << c.name;

    CTreeNode* first = grid.GetChildNode(grid.GetRootNode());
    if (first == nullptr) return;
    ASSERT_TRUE(grid.MoveItem(first, TreeInsert::Root(), TreeInsert::Last())) << c.name;
    EXPECT_EQ(grid.Inconsistency(), "") << c.name << " after MoveItem";
    ASSERT_TRUE(grid.Collapse(grid.GetChildNode(grid.GetRootNode()))) << c.name;
    EXPECT_EQ(grid.Inconsistency(), "") << c.name << " after Collapse";
}

INSTANTIATE_TEST_SUITE_P(TreeGridRows, TreeRowOp, ::testing::ValuesIn(RowOpCases));

// The selection dialog's set-up: the grid emptied, its columns inserted (the
// first gives the grid a row without a node) and that row made the fixed row,
// before any node exists; then again after the tree had nodes.
TEST(TreeGridRows, FixedRowsSetBeforeAnyNodeAndAfterDeleteAllItems)
{
    TreeTestGrid grid;
    CGridLayout& base = grid;
    for (int round = 0; round < 2; ++round) {
        grid.CTreeGrid::DeleteAllItems();
        ASSERT_TRUE(base.DeleteAllItems()) << round;
        for (int col = 0; col < 4; ++col) ASSERT_EQ(base.InsertColumn(_T("h")), col) << round;
        ASSERT_EQ(grid.GetRowCount(), 1) << round;
        EXPECT_TRUE(base.SetFixedRowCount(1)) << round;
        EXPECT_EQ(grid.GetFixedRowCount(), 1) << round;
        EXPECT_EQ(grid.Inconsistency(), "") << round;
        auto n = grid.Build(Small);
        EXPECT_EQ(grid.Dump(), SmallDump) << round;
        EXPECT_EQ(grid.GetNodeRow(n["A"]), 1) << round;
        EXPECT_EQ(grid.Inconsistency(), "") << round;
    }
    // a tree without nodes takes more fixed rows; a node's row does not turn fixed
    grid.CTreeGrid::DeleteAllItems();
    EXPECT_TRUE(base.SetFixedRowCount(2));
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.Inconsistency(), "");
    CTreeNode* a = grid.InsertItem(_T("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(grid.GetNodeRow(a), 2);
    EXPECT_FALSE(base.SetFixedRowCount(3));
    EXPECT_EQ(grid.GetNodeAtRow(2), a);
    EXPECT_EQ(grid.Inconsistency(), "");
}

// The heading of an inserted row goes to column 0, as on a grid.
TEST(TreeGridRows, InsertedRowsCarryTheHeadingInColumnZero)
{
    TreeTestGrid grid;
    auto n = grid.Build(Small);
    CGridModel& model = grid;
    ASSERT_EQ(model.InsertRows(_T("h"), grid.GetNodeRow(n["A2"]), 2), 3);
    EXPECT_EQ(grid.GetItemText(3, 0), CString(_T("h")));
    EXPECT_EQ(grid.GetItemText(4, 0), CString(_T("h")));
    EXPECT_EQ(grid.GetParentNode(grid.GetNodeAtRow(4)), n["A"]);
    EXPECT_EQ(grid.GetNextSiblingNode(grid.GetNodeAtRow(4)), n["A2"]);
    EXPECT_EQ(grid.Inconsistency(), "");
}

// A cell that is only disabled (an inactive check box) shows when its parent
// expands; one hidden by ShowItem stays hidden.
TEST(TreeGridRows, ExpandShowsDisabledCellsButNotRowsHiddenByShowItem)
{
    TreeTestGrid grid;
    auto n = grid.Build("P [collapsed]\n  a\n  b\n");
    const int a = grid.GetNodeRow(n["a"]);
    grid.SetItemState(a, 1, grid.GetItemState(a, 1) | CellState::Disabled);
    ASSERT_TRUE(grid.ShowItem(grid.GetNodeRow(n["b"]), false));
    ASSERT_TRUE(grid.Expand(n["P"]));
    EXPECT_EQ(grid.Dump(), "P [0]\n  a [0]\n  b [h=0] [0]\n");
    EXPECT_NE(grid.GetItemState(a, 1) & CellState::Disabled, 0u);
    EXPECT_EQ(grid.Inconsistency(), "");
    // a move under an open parent shows the disabled one too
    ASSERT_TRUE(grid.MoveItem(n["a"], TreeInsert::Root(), TreeInsert::Last()));
    EXPECT_EQ(grid.Dump(), "P [0]\n  b [h=0] [0]\na [0]\n");
    EXPECT_EQ(grid.Inconsistency(), "");
}

// A click on the check box of the focus cell reaches Edit (an editable
// grid); the owner hears of it as of a click through OnClick, and a negative
// answer does the same in both.
TEST(TreeGridRows, CheckToggledThroughEditNotifiesAsOnClick)
{
    for (const LRESULT answer : {LRESULT{0}, LRESULT{-1}}) {
        TreeTestGrid byEdit, byClick;
        auto e = byEdit.Build("P\n  a\n");
        auto k = byClick.Build("P\n  a\n");
        byEdit.answers[GridNotify::EndEdit] = answer;
        byClick.answers[GridNotify::EndEdit] = answer;
        CTreeGridCellCheck* cell = byEdit.GetCheckCell(e["a"]);
        const int row = byEdit.GetNodeRow(e["a"]);
        cell->SetState(cell->GetState() | CellState::Selected);
        const RECT rect{100, 20 * row, 200, 20 * row + 20};
        cell->SetLastRect(RECT{130, rect.top, rect.right, rect.bottom});
        RECT box;
        cell->GetCheckPlacement(&box);
        const POINT inBox{(box.left + box.right) / 2 - rect.left, (box.top + box.bottom) / 2 - rect.top};
        EXPECT_TRUE(cell->Edit(row, 1, rect, inBox, 0, 0x01));
        byClick.ClickCheck(k["a"]);

        ASSERT_EQ(byEdit.notes.size(), 1u) << answer;
        EXPECT_EQ(byEdit.notes[0].code, GridNotify::EndEdit);
        EXPECT_EQ(byEdit.notes[0].row, row);
        EXPECT_EQ(byEdit.notes[0].col, 1);
        ASSERT_EQ(byClick.notes.size(), 1u);
        EXPECT_EQ(byEdit.notes[0].code, byClick.notes[0].code);
        EXPECT_EQ(byEdit.notes[0].row, byClick.notes[0].row);
        EXPECT_EQ(byEdit.Dump(), byClick.Dump()) << answer;
        EXPECT_EQ(byEdit.CheckOf(e["a"]), 1) << answer;
        EXPECT_EQ(byEdit.Inconsistency(), "");
    }
}

}  // namespace
