// The tree grid without a window: node and row bookkeeping (insert positions,
// hiding and showing, lazy placeholders, deletes in the middle, moves and
// sorts), tri-state check propagation, and the tree button with the owner's
// vetoes. Trees come from the indented fixtures of TreeTestGrid.h.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "TreeTestGrid.h"

namespace {

// Seven nodes at three depths: A has two children and a grandchild under A2, B has one child, and
// C is a leaf. Two spaces of indentation mark each level.
const char* const Plant = R"(
A
  A1
  A2
    A21
B
  B1
C
)";

// Each insert names a parent plus either a sibling to follow or a First, Last or Root marker. The
// dump shows a new node landing after the whole subtree of the sibling it follows, so A3 after A2
// comes below A21, not directly under A2's row.
TEST(TreeGrid, InsertPositionsPlaceRowsInTreeOrder)
{
    TreeTestGrid grid;
    auto n = grid.Build(Plant);
    ASSERT_EQ(n.size(), 7u);
    // first child, after a sibling with a subtree, last child of the root
    ASSERT_NE(grid.InsertItem(_T("A0"), n["A"], TreeInsert::First()), nullptr);
    ASSERT_NE(grid.InsertItem(_T("A3"), n["A"], n["A2"]), nullptr);
    ASSERT_NE(grid.InsertItem(_T("B2"), n["B"], TreeInsert::Last()), nullptr);
    ASSERT_NE(grid.InsertItem(_T("D"), TreeInsert::Root(), TreeInsert::Last()), nullptr);
    ASSERT_NE(grid.InsertItem(_T("Top"), TreeInsert::Root(), TreeInsert::First()), nullptr);
    // Rows count from the fixed row 0, so after the inserts above Top is row 1, A row 2, A0 row 3
    // and A1 row 4. Row 5 becomes R, a sibling of A1 under A.
    ASSERT_NE(grid.InsertItemAtRow(_T("R"), 5), nullptr);  // after the node of row 4 (A1)
    // Dump writes two spaces per level, [h=0] for a zero-height row, and the check state in
    // brackets at the end of each line.
    EXPECT_EQ(grid.Dump(), "Top [0]\n"
                           "A [0]\n"
                           "  A0 [0]\n"
                           "  A1 [0]\n"
                           "  R [0]\n"
                           "  A2 [0]\n"
                           "    A21 [0]\n"
                           "  A3 [0]\n"
                           "B [0]\n"
                           "  B1 [0]\n"
                           "  B2 [0]\n"
                           "C [0]\n"
                           "D [0]\n");
    // Inconsistency is the fixture's bookkeeping check; it returns an empty string when it finds
    // nothing wrong.
    EXPECT_EQ(grid.Inconsistency(), "");
}

TEST(TreeGrid, InsertWithAnItemRecordAndCopiedCellsStayOutOfTheTree)
{
    TreeTestGrid grid;
    auto n = grid.Build("A\n");
    GridItem item{};
    // The mask selects which fields of the record InsertItem takes. Here it takes text and data,
    // so lParam 77 becomes the item data of the node's cell in tree column 1.
    item.mask = GridItemMask::Text | GridItemMask::Data;
    item.strText = _T("Tag");
    item.lParam = 77;
    CTreeNode* tag = grid.InsertItem(item, n["A"], TreeInsert::Last());
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(grid.TextOf(tag), "Tag");
    EXPECT_EQ(grid.GetItemData(grid.GetNodeRow(tag), 1), 77);
    // a row the grid inserts with the format of the tree row above is a new
    // node's row; its tree cell is the new node's, not a copy of the one above
    const int copied = grid.InsertRowCopyFormat(_T(""), grid.GetRowCount());
    ASSERT_GT(copied, 0);
    // Finding a node at the copied row shows that the grid's own row insert also made a node. That
    // node hangs from the root, not from A, whose subtree ends at Tag above it.
    CTreeNode* made = grid.GetNodeAtRow(copied);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, tag);
    EXPECT_EQ(grid.GetParentNode(made), grid.GetRootNode());
    EXPECT_EQ(grid.Inconsistency(), "");
    // Deleting the plain row through the grid and then the node must both succeed and leave the
    // bookkeeping consistent.
    ASSERT_TRUE(grid.DeleteRow(copied));
    ASSERT_TRUE(grid.DeleteItem(tag));
    EXPECT_EQ(grid.Inconsistency(), "");
}

// Each refused insert returns nullptr and changes neither the row count nor the dump. The refused
// cases are a sibling under another parent, a null parent, a null sibling and a row past the end.
TEST(TreeGrid, InsertsThatCannotBePlacedChangeNothing)
{
    TreeTestGrid grid;
    auto n = grid.Build(Plant);
    const std::string before = grid.Dump();
    const int rows = grid.GetRowCount();
    EXPECT_EQ(grid.InsertItem(_T("x"), n["A"], n["B1"]), nullptr);  // B1 is not a child of A
    EXPECT_EQ(grid.InsertItem(_T("x"), nullptr, TreeInsert::Last()), nullptr);
    EXPECT_EQ(grid.InsertItem(_T("x"), n["A"], nullptr), nullptr);
    EXPECT_EQ(grid.InsertItemAtRow(_T("x"), 99), nullptr);
    EXPECT_EQ(grid.GetRowCount(), rows);
    EXPECT_EQ(grid.Dump(), before);
    EXPECT_EQ(grid.Inconsistency(), "");
}

TEST(TreeGrid, CollapsedNodesHideTheirSubtreesAndExpandShowsRememberedHeights)
{
    TreeTestGrid grid;
    auto n = grid.Build(R"(
A [collapsed]
  A1 [collapsed]
    A11
  A2
B
)");
    // A marked [collapsed] hides every descendant, so A1, A11 and A2 all show [h=0]. A1's own
    // collapsed mark matters only once A expands.
    EXPECT_EQ(grid.Dump(), "A [0]\n  A1 [h=0] [0]\n    A11 [h=0] [0]\n  A2 [h=0] [0]\nB [0]\n");
    // B's ordinary row height is the height the hidden rows are expected to remember.
    const int height = grid.GetRowHeight(grid.GetNodeRow(n["B"]));
    // a last child under a collapsed node is hidden at once, its height kept
    CTreeNode* a3 = grid.InsertItem(_T("A3"), n["A"], TreeInsert::Last());
    EXPECT_EQ(grid.GetRowHeight(grid.GetNodeRow(a3)), 0);
    EXPECT_EQ(grid.GetHiddenHeight(a3), height);
    EXPECT_EQ(grid.Inconsistency(), "");

    // Expanding A restores heights only below expanded nodes. A11 stays at zero under the
    // still-collapsed A1, which leaves one hidden row.
    ASSERT_TRUE(grid.Expand(n["A"]));
    // the collapsed child shows, its child stays hidden
    EXPECT_EQ(grid.Dump(), "A [0]\n  A1 [0]\n    A11 [h=0] [0]\n  A2 [0]\n  A3 [0]\nB [0]\n");
    EXPECT_EQ(grid.GetRowHeight(grid.GetNodeRow(a3)), height);
    EXPECT_EQ(grid.GetHiddenCount(), 1u);
    // The tree cell's state holds exactly one of Expanded and Collapsed, matching the node.
    EXPECT_EQ(grid.GetItemState(grid.GetNodeRow(n["A"]), 1) & (CellState::Expanded | CellState::Collapsed),
              UINT(CellState::Expanded));
    ASSERT_TRUE(grid.Collapse(n["A"]));
    EXPECT_EQ(grid.GetItemState(grid.GetNodeRow(n["A"]), 1) & (CellState::Expanded | CellState::Collapsed),
              UINT(CellState::Collapsed));
    // Collapsing A hides its four descendants A1, A11, A2 and A3. A11 was already hidden and is
    // counted once.
    EXPECT_EQ(grid.GetHiddenCount(), 4u);
    EXPECT_EQ(grid.Inconsistency(), "");
}

// The selection dialog's lazy loading: a collapsed node with a hidden
// placeholder; loading inserts the children and deletes the placeholder.
TEST(TreeGrid, LazyPlaceholderIsHiddenAndRemovedWithItsRowOnExpand)
{
    TreeTestGrid grid;
    auto n = grid.Build(R"(
A [collapsed]
  VEXA Default item [hidden]
B [collapsed]
  VEXA Default item [hidden]
C
)");
    // Six rows: the fixed row plus A, its placeholder, B, its placeholder and C. Only the two
    // [hidden] placeholders count as hidden.
    EXPECT_EQ(grid.GetRowCount(), 6);
    EXPECT_EQ(grid.GetHiddenCount(), 2u);
    // loading A as the dialog does before expanding
    CTreeNode* placeholder = grid.GetChildNode(n["A"]);
    ASSERT_NE(placeholder, nullptr);
    for (const TCHAR* name : {_T("A1"), _T("A2"), _T("A3")}) grid.InsertItem(name, n["A"], TreeInsert::Last(), false);
    // The three children inserted under the collapsed A start hidden, so the hidden count rises
    // from two to five.
    EXPECT_EQ(grid.GetHiddenCount(), 5u);
    const int cRow = grid.GetNodeRow(n["C"]);
    grid.SetFocusCell(cRow, 1);
    const int rows = grid.GetRowCount();
    ASSERT_TRUE(grid.DeleteItem(placeholder));
    // the hidden row went with its cells and its remembered height; the
    // focus moved up with its row
    EXPECT_EQ(grid.GetRowCount(), rows - 1);
    EXPECT_EQ(grid.GetHiddenCount(), 4u);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(cRow - 1, 1));
    EXPECT_EQ(grid.GetNodeAtRow(grid.GetFocusCell().row), n["C"]);
    ASSERT_TRUE(grid.Expand(n["A"]));
    // With the placeholder gone, expanding A shows A1 to A3. B's placeholder stays hidden under
    // the collapsed B.
    EXPECT_EQ(grid.Dump(), "A [0]\n  A1 [0]\n  A2 [0]\n  A3 [0]\nB [0]\n  VEXA Default item [h=0] [0]\nC [0]\n");
    EXPECT_EQ(grid.Inconsistency(), "");

    // the other way round: expanded first (the box's notification), the
    // placeholder stays hidden until it goes
    ASSERT_TRUE(grid.Expand(n["B"]));
    // Expanding B does not show its placeholder: a node marked hidden keeps height zero even when
    // its parent opens.
    EXPECT_EQ(grid.GetRowHeight(grid.GetNodeRow(grid.GetChildNode(n["B"]))), 0);
    grid.InsertItem(_T("B1"), n["B"], TreeInsert::Last(), false);
    ASSERT_TRUE(grid.DeleteItem(grid.GetChildNode(n["B"])));
    EXPECT_EQ(grid.Dump(), "A [0]\n  A1 [0]\n  A2 [0]\n  A3 [0]\nB [0]\n  B1 [0]\nC [0]\n");
    // Once both placeholders are deleted, no hidden row remains.
    EXPECT_EQ(grid.GetHiddenCount(), 0u);
    EXPECT_EQ(grid.Inconsistency(), "");
}

TEST(TreeGrid, DeletingASubtreeInTheMiddleKeepsRowsFocusAndSelectionInStep)
{
    TreeTestGrid grid;
    auto n = grid.Build(R"(
A
  A1
  A2 [collapsed]
    A21
    A22
      A221
B
  B1
)");
    // B1's row gets the focus and its column-3 cell is selected before the delete. Both must move
    // up by the four deleted rows A2, A21, A22 and A221.
    const int b1 = grid.GetNodeRow(n["B1"]);
    grid.SetFocusCell(b1, 1);
    grid.SetItemState(b1, 3, grid.GetItemState(b1, 3) | CellState::Selected);
    ASSERT_TRUE(grid.DeleteItem(n["A2"]));
    EXPECT_EQ(grid.Dump(), "A [0]\n  A1 [0]\nB [0]\n  B1 [0]\n");
    EXPECT_EQ(grid.GetFocusCell(), CCellID(b1 - 4, 1));
    EXPECT_TRUE(grid.IsCellSelected(b1 - 4, 3));
    EXPECT_EQ(grid.GetSelectedCount(), 1);
    EXPECT_EQ(grid.GetHiddenCount(), 0u);
    EXPECT_EQ(grid.Inconsistency(), "");
    // clicks report the rows the cells are at now
    grid.notes.clear();
    // ClickCheck on B1 sends one EndEdit note carrying B1's row as it is after the delete.
    grid.ClickCheck(n["B1"]);
    ASSERT_EQ(grid.notes.size(), 1u);
    EXPECT_EQ(grid.notes[0].row, grid.GetNodeRow(n["B1"]));
    EXPECT_EQ(grid.notes[0].code, GridNotify::EndEdit);

    // the focus inside a deleted subtree is gone
    grid.SetFocusCell(grid.GetNodeRow(n["A1"]), 1);
    // Deleting A while the focus is on A1 inside it leaves no valid focus cell, rather than moving
    // the focus to another row.
    ASSERT_TRUE(grid.DeleteItem(n["A"]));
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    // The root node and null are both refused.
    EXPECT_FALSE(grid.DeleteItem(grid.GetRootNode()));
    EXPECT_FALSE(grid.DeleteItem(nullptr));
    // B shows [1] because the earlier click checked B1, B's only child, and that checked B as
    // well.
    EXPECT_EQ(grid.Dump(), "B [1]\n  B1 [1]\n");
    EXPECT_EQ(grid.Inconsistency(), "");

    grid.DeleteAllItems();
    // DeleteAllItems keeps the fixed row, so one row remains and the root has no children.
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_FALSE(grid.HasChildren(grid.GetRootNode()));
}

// ---- a batch of nodes against the same nodes inserted one by one

// Batch items from "X=1~;.X1;..X11;Y": dots give the depth below the batch's
// parent, "=n" the check state, "~" syncing with the parent.
std::vector<TreeBatchItem> BatchOf(const std::string& layout)
{
    std::vector<TreeBatchItem> items;
    std::vector<int> path;  // the last item of each depth
    size_t start = 0;
    // The loop runs while start is at most the size, so the text after the last ';' becomes the
    // final item.
    while (start <= layout.size()) {
        size_t end = layout.find(';', start);
        if (end == std::string::npos) end = layout.size();
        std::string part = layout.substr(start, end - start);
        start = end + 1;
        size_t depth = 0;
        while (depth < part.size() && part[depth] == '.') ++depth;
        part.erase(0, depth);
        TreeBatchItem item;
        // '~' must be the last character and "=n" comes before it, as in "A3=1~". The two suffixes
        // are stripped in that order, and the text is whatever remains.
        if (!part.empty() && part.back() == '~') {
            item.syncWithParent = true;
            part.pop_back();
        }
        const size_t eq = part.find('=');
        if (eq != std::string::npos) {
            item.checkState = std::stoi(part.substr(eq + 1));
            part.erase(eq);
        }
        // Each char is widened to TCHAR one at a time, which is enough for the ASCII names the
        // tables use.
        for (char ch : part) item.text += static_cast<TCHAR>(ch);
        // path[d] holds the index of the latest item at depth d, and cutting it to this item's
        // depth forgets closed subtrees. For "X;.X1;..X11;Y" the parents come out as -1, 0, 1, -1.
        path.resize(depth);
        item.parent = depth == 0 ? -1 : path[depth - 1];
        path.push_back(static_cast<int>(items.size()));
        items.push_back(item);
    }
    return items;
}

// The same items with InsertItem, in order.
std::vector<CTreeNode*> OneByOne(TreeTestGrid& grid, const std::vector<TreeBatchItem>& items, CTreeNode* parent,
                                 CTreeNode* after)
{
    std::vector<CTreeNode*> nodes;
    // Top-level items form a chain: the first goes after `after`, and each later one goes after
    // the previous top-level node, so they keep batch order. Children go Last under their parent,
    // which already exists because BatchOf lists a parent before its children.
    CTreeNode* lastTop = nullptr;
    for (const TreeBatchItem& item : items) {
        CTreeNode* node;
        if (item.parent < 0) {
            node = grid.InsertItem(item.text, parent, lastTop ? lastTop : after, false, item.checkState,
                                   item.syncWithParent);
            lastTop = node;
        } else {
            node = grid.InsertItem(item.text, nodes[static_cast<size_t>(item.parent)], TreeInsert::Last(), false,
                                   item.checkState, item.syncWithParent);
        }
        nodes.push_back(node);
    }
    return nodes;
}

// What the tree shows plus what it keeps: the dump, each row's remembered
// hidden height and tree-cell state bits, and the bookkeeping check.
std::string Picture(const TreeTestGrid& grid)
{
    std::string out = grid.Dump();
    // Starts below the fixed rows, which have no node. Listing each remembered height and state
    // makes two trees that dump alike, but would show different heights when expanded, compare
    // unequal.
    for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row) {
        const CTreeNode* node = grid.GetNodeAtRow(row);
        out += std::to_string(row) + ": kept " + std::to_string(grid.GetHiddenHeight(node)) + " state " +
               std::to_string(grid.GetItemState(row, 1)) + " children " +
               std::to_string(node ? node->GetChildCount() : 0) + "\n";
    }
    return out + grid.Inconsistency();
}

// One row of the parameter table: a fixture, where the batch goes, the batch in BatchOf's
// notation, and a node to open afterwards.
struct BatchCase {
    const char* name;
    const char* fixture;
    const char* parent;  // a fixture node, or "" for the root
    const char* after;   // a fixture node, "first" or "last"
    const char* items;
    const char* expand;  // a node expanded afterwards ("" none)
};

// The cases cover middle, first and last placement, an empty tree, and collapsed or hidden parents
// and siblings. They also cover a placeholder as lazy loading leaves it and sync flags under a
// partial parent.
const BatchCase BatchCases[] = {
    {"in the middle", "A\n  A1\n  A2\n    A21\nB\n  B1\n", "A", "A1", "X;.X1;..X11;.X2;Y;Z;.Z1", ""},
    {"as first children with rows below", "A\n  A1\nB\n  B1\n", "A", "first", "X;.X1;Y", ""},
    {"under the root, first and last", "A\n  A1\nB\n", "", "first", "X;.X1;Y", ""},
    {"under the root at the end", "A\n  A1\nB\n", "", "last", "X;Y;.Y1;..Y11", ""},
    {"into an empty tree", "", "", "last", "X;.X1;Y", ""},
    {"under a collapsed node", "A [collapsed]\n  A1\nB\n", "A", "last", "X;.X1;..X11;Y", "A"},
    {"under a collapsed child of a collapsed node", "A [collapsed]\n  A1 [collapsed]\n    A11\nB\n", "A1", "A11",
     "X;.X1;Y", "A"},
    {"after a hidden sibling", "A\n  A1 [hidden]\n    A11\n  A2\nB\n", "A", "A1", "X;.X1", ""},
    {"under a hidden node", "A\n  A1 [hidden]\n    A11\n  A2\nB\n", "A1", "last", "X;.X1", "A1"},
    {"after a placeholder, as loading does",
     "A [collapsed]\n  VEXA Default item [hidden]\nB [collapsed]\n  VEXA Default item [hidden]\nC\n", "A", "last",
     "A1~;.VEXA Default item;A2~;A3=1~", "A"},
    {"checks and syncs under a partial parent", "P [partial]\n  a [checked]\n  b\nQ [checked]\n", "P", "a",
     "x~;.x1~;y=1;.y1=2~;z=2", ""},
    {"one item", "A\n  A1\nB\n", "A", "first", "X", ""},
};

// Lets the test framework name each parameter by its case name in test output.
std::ostream& operator<<(std::ostream& out, const BatchCase& c)
{
    return out << c.name;
}

class InsertBatch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(InsertBatch, GivesTheTreeOfInsertItemOneByOne)
{
    // The fixture is built twice. One copy gets the batch through InsertItems and the other gets
    // the items one by one. The test then requires the same row per item, equal pictures and
    // hidden counts, and the same notifications in the same order.
    const BatchCase& c = GetParam();
    const std::vector<TreeBatchItem> items = BatchOf(c.items);
    TreeTestGrid single, batch;
    auto ns = single.Build(c.fixture);
    auto nb = batch.Build(c.fixture);
    // Notes from building the fixtures are cleared so that only the inserts' notifications are
    // compared.
    single.notes.clear();
    batch.notes.clear();
    // Turns a case's text into a place: empty means the root, "first" and "last" are the markers,
    // and anything else is looked up in that grid's own node map.
    const auto place = [&](std::map<std::string, CTreeNode*>& n, const char* name) {
        const std::string what = name;
        return what.empty()      ? TreeInsert::Root()
               : what == "first" ? TreeInsert::First()
               : what == "last"  ? TreeInsert::Last()
                                 : n[what];
    };
    const std::vector<CTreeNode*> one = OneByOne(single, items, place(ns, c.parent), place(ns, c.after));
    // InsertItems returns one node per item in batch order, with the same false flag that OneByOne
    // passes to InsertItem.
    const std::vector<CTreeNode*> run = batch.InsertItems(items, place(nb, c.parent), place(nb, c.after), false);
    ASSERT_EQ(run.size(), items.size()) << c.name;
    for (size_t i = 0; i < run.size(); ++i) {
        ASSERT_NE(one[i], nullptr);
        EXPECT_EQ(batch.GetNodeRow(run[i]), single.GetNodeRow(one[i])) << c.name << " item " << i;
    }
    EXPECT_EQ(Picture(batch), Picture(single)) << c.name;
    EXPECT_EQ(batch.Inconsistency(), "") << c.name;
    EXPECT_EQ(batch.GetHiddenCount(), single.GetHiddenCount()) << c.name;
    ASSERT_EQ(batch.notes.size(), single.notes.size()) << c.name;
    for (size_t i = 0; i < batch.notes.size(); ++i) {
        EXPECT_EQ(batch.notes[i].row, single.notes[i].row);
        EXPECT_EQ(batch.notes[i].code, single.notes[i].code);
    }
    if (std::string(c.expand).empty()) return;
    // loading goes on as the selection dialog's does: the placeholder goes,
    // the node opens
    for (auto* grid : {&single, &batch}) {
        auto& n = grid == &single ? ns : nb;
        CTreeNode* first = grid->GetChildNode(n[c.expand]);
        if (first != nullptr && grid->TextOf(first) == "VEXA Default item") ASSERT_TRUE(grid->DeleteItem(first));
        ASSERT_TRUE(grid->Expand(n[c.expand]));
    }
    EXPECT_EQ(Picture(batch), Picture(single)) << c.name << " after expanding";
    EXPECT_EQ(batch.Inconsistency(), "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(TreeGrid, InsertBatch, ::testing::ValuesIn(BatchCases));

TEST(TreeGrid, BatchesThatCannotBePlacedChangeNothing)
{
    TreeTestGrid grid;
    auto n = grid.Build(Plant);
    const std::string before = Picture(grid);
    // Each refused batch returns an empty vector. The refused batches are an empty batch, a
    // sibling that is not a child of A, a null parent and a null sibling.
    EXPECT_TRUE(grid.InsertItems({}, n["A"]).empty());
    EXPECT_TRUE(grid.InsertItems(BatchOf("X"), n["A"], n["B1"]).empty());  // B1 is not a child of A
    EXPECT_TRUE(grid.InsertItems(BatchOf("X"), nullptr).empty());
    EXPECT_TRUE(grid.InsertItems(BatchOf("X"), n["A"], nullptr).empty());
    // parents out of tree order: a later item, an item whose subtree closed,
    // an index outside the batch
    std::vector<TreeBatchItem> items = BatchOf("X;.X1;Y;.Y1");
    // X1 names Y, index 2, as its parent, which is an item that comes later in the batch.
    items[1].parent = 2;
    EXPECT_TRUE(grid.InsertItems(items, n["A"]).empty());
    items = BatchOf("X;.X1;Y;.Y1");
    // Y1 names X1, whose subtree closed when Y started again at depth 0.
    items[3].parent = 1;
    EXPECT_TRUE(grid.InsertItems(items, n["A"]).empty());
    // Index 9 lies past the four items.
    items[3].parent = 9;
    EXPECT_TRUE(grid.InsertItems(items, n["A"]).empty());
    // -2 is negative but is not the -1 that marks a top-level item.
    items[3].parent = -2;
    EXPECT_TRUE(grid.InsertItems(items, n["A"]).empty());
    // None of the refused calls may have touched the tree.
    EXPECT_EQ(Picture(grid), before);
}

// Deleting a subtree takes its block of rows at once; the tree left is the
// one built without the subtree.
struct SubtreeDeleteCase {
    const char* name;
    const char* fixture;
    const char* node;
    const char* without;  // the fixture without the node's subtree
};

std::ostream& operator<<(std::ostream& out, const SubtreeDeleteCase& c)
{
    return out << c.name;
}

const SubtreeDeleteCase SubtreeDeleteCases[] = {
    {"in the middle", "A\n  A1\n  A2\n    A21\n    A22\n  A3\nB\n  B1\n", "A2", "A\n  A1\n  A3\nB\n  B1\n"},
    {"under a collapsed node", "A [collapsed]\n  A1\n    A11\n  A2\nB\n", "A1", "A [collapsed]\n  A2\nB\n"},
    {"with hidden rows", "A\n  A1 [hidden]\n    A11\n  A2 [collapsed]\n    A21\nB\n", "A1",
     "A\n  A2 [collapsed]\n    A21\nB\n"},
    {"a collapsed subtree", "A\n  A1\nB [collapsed]\n  B1 [collapsed]\n    B11\n  B2\nC\n", "B", "A\n  A1\nC\n"},
    {"a placeholder", "A [collapsed]\n  VEXA Default item [hidden]\n  A1\nB\n", "VEXA Default item",
     "A [collapsed]\n  A1\nB\n"},
    {"the first top node", "A\n  A1\nB\n", "A", "B\n"},
    {"the last row", "A\n  A1\nB\n  B1\n", "B1", "A\n  A1\nB\n"},
};

class SubtreeDelete : public ::testing::TestWithParam<SubtreeDeleteCase> {};

TEST_P(SubtreeDelete, LeavesTheTreeBuiltWithoutIt)
{
    // Comparing against a tree built without the subtree checks every row index, remembered
    // height, state and child count together, not only the names.
    const SubtreeDeleteCase& c = GetParam();
    TreeTestGrid grid, expected;
    auto n = grid.Build(c.fixture);
    expected.Build(c.without);
    ASSERT_TRUE(grid.DeleteItem(n[c.node])) << c.name;
    EXPECT_EQ(Picture(grid), Picture(expected)) << c.name;
    EXPECT_EQ(grid.GetHiddenCount(), expected.GetHiddenCount()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(TreeGrid, SubtreeDelete, ::testing::ValuesIn(SubtreeDeleteCases));

TEST(TreeGrid, ShowItemHidesASubtreeThatExpandingTheParentKeepsHidden)
{
    TreeTestGrid grid;
    auto n = grid.Build("A\n  A1\n    A11\n  A2\n");
    // Hiding A1 hides A11 with it. Collapsing and expanding A then keeps both hidden, and showing
    // A1 again shows both.
    ASSERT_TRUE(grid.ShowItem(grid.GetNodeRow(n["A1"]), false));
    EXPECT_EQ(grid.Dump(), "A [0]\n  A1 [h=0] [0]\n    A11 [h=0] [0]\n  A2 [0]\n");
    ASSERT_TRUE(grid.Collapse(n["A"]));
    ASSERT_TRUE(grid.Expand(n["A"]));
    EXPECT_EQ(grid.Dump(), "A [0]\n  A1 [h=0] [0]\n    A11 [h=0] [0]\n  A2 [0]\n");
    ASSERT_TRUE(grid.ShowItem(grid.GetNodeRow(n["A1"]), true));
    EXPECT_EQ(grid.Dump(), "A [0]\n  A1 [0]\n    A11 [0]\n  A2 [0]\n");
    EXPECT_FALSE(grid.ShowItem(0, true));  // the fixed row has no node
    EXPECT_EQ(grid.Inconsistency(), "");
}

TEST(TreeGrid, MoveItemAndSortChildrenCarryWholeSubtrees)
{
    TreeTestGrid grid;
    auto n = grid.Build("C\n  C2\n  C1\n    C11\nA [collapsed]\n  A1\nB\n");
    ASSERT_TRUE(grid.MoveItem(n["C1"], n["B"], TreeInsert::Last()));
    // C1 moves with its child C11 under B.
    EXPECT_EQ(grid.Dump(), "C [0]\n  C2 [0]\nA [0]\n  A1 [h=0] [0]\nB [0]\n  C1 [0]\n    C11 [0]\n");
    EXPECT_FALSE(grid.MoveItem(n["B"], n["C11"], TreeInsert::Last()));  // under its own descendant
    ASSERT_TRUE(grid.MoveItem(n["C2"], n["A"], TreeInsert::First()));   // under a collapsed node
    // C2 moved under the collapsed A gets height zero at once, like A1 beside it.
    EXPECT_EQ(grid.Dump(), "C [0]\nA [0]\n  C2 [h=0] [0]\n  A1 [h=0] [0]\nB [0]\n  C1 [0]\n    C11 [0]\n");
    EXPECT_EQ(grid.Inconsistency(), "");

    ASSERT_TRUE(grid.MoveItem(n["A1"], n["A"], TreeInsert::First()));  // among its siblings
    // Moves among siblings keep both rows hidden under the collapsed A.
    EXPECT_EQ(grid.Dump(), "C [0]\nA [0]\n  A1 [h=0] [0]\n  C2 [h=0] [0]\nB [0]\n  C1 [0]\n    C11 [0]\n");
    ASSERT_TRUE(grid.MoveItem(n["A1"], n["A"], TreeInsert::Last()));
    EXPECT_EQ(grid.Dump(), "C [0]\nA [0]\n  C2 [h=0] [0]\n  A1 [h=0] [0]\nB [0]\n  C1 [0]\n    C11 [0]\n");
    EXPECT_EQ(grid.Inconsistency(), "");

    // Sorting the root's children moves only the top-level nodes, each carrying its subtree's
    // rows. A1 and C2 under A keep their order, and the first sort leaves lines in debugLines.
    ASSERT_TRUE(grid.SortChildren(grid.GetRootNode(), nullptr, 1, true, 0, true));
    EXPECT_EQ(grid.Dump(), "A [0]\n  A1 [h=0] [0]\n  C2 [h=0] [0]\nB [0]\n  C1 [0]\n    C11 [0]\nC [0]\n");
    EXPECT_EQ(grid.Inconsistency(), "");
    ASSERT_FALSE(grid.debugLines.empty());
    // With false in place of the first true, the order becomes C, B, A, again carrying whole
    // subtrees.
    ASSERT_TRUE(grid.SortChildren(grid.GetRootNode(), nullptr, 1, false, 0, false));
    EXPECT_EQ(grid.Dump(), "C [0]\nB [0]\n  C1 [0]\n    C11 [0]\nA [0]\n  A1 [h=0] [0]\n  C2 [h=0] [0]\n");
    EXPECT_EQ(grid.Inconsistency(), "");
}

TEST(TreeGrid, SortRangeReordersRowsAndTheChildrenFollow)
{
    TreeTestGrid grid;
    auto n = grid.Build("P\n  c\n  a\n  b\n");
    const int first = grid.GetNodeRow(n["c"]);
    // Rows from c's row to two below it hold c, a, b. Sorting them reorders the rows, and the node
    // links follow, as P's first child and the sibling chain show.
    ASSERT_TRUE(grid.SortRange(nullptr, 1, true, 0, first, first + 2));
    EXPECT_EQ(grid.Dump(), "P [0]\n  a [0]\n  b [0]\n  c [0]\n");
    EXPECT_EQ(grid.GetChildNode(n["P"]), n["a"]);
    EXPECT_EQ(grid.GetNextSiblingNode(n["a"]), n["b"]);
    EXPECT_EQ(grid.Inconsistency(), "");
}

// A different column destroys the tree; the current one changes nothing.
TEST(TreeGrid, SetTreeColumnActsOnlyOnAChange)
{
    TreeTestGrid grid;
    grid.Build(Plant);
    EXPECT_TRUE(grid.SetTreeColumn(1));
    // Setting column 1, the current tree column, keeps all eight rows, and -1 is refused. Column 2
    // clears the tree down to the fixed row, and a new item then writes its text into column 2.
    EXPECT_EQ(grid.GetRowCount(), 8);
    EXPECT_FALSE(grid.SetTreeColumn(-1));
    EXPECT_TRUE(grid.SetTreeColumn(2));
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetTreeColumn(), 2);
    CTreeNode* node = grid.InsertItem(_T("X"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(grid.GetItemText(1, 2), CString(_T("X")));
}

TEST(TreeGrid, CellTypesOnlyForTheTreeColumn)
{
    TreeTestGrid grid(false);
    auto n = grid.Build("A\n  A1\n");
    // The grid built with false has no check cells, as the nullptr here shows.
    EXPECT_EQ(grid.GetCheckCell(n["A"]), nullptr);
    // Column 2 is not the tree column, so both calls naming it fail; check type 3 is refused as
    // well.
    EXPECT_FALSE(grid.SetTreeCellType(2));
    EXPECT_FALSE(grid.SetItemCheckType(1, 2, 1));
    EXPECT_FALSE(grid.SetItemCheckType(1, 1, 3));
    // SetColumnCheckType turns column 1 into check cells that keep the node texts, and propagation
    // applies to them at once.
    ASSERT_TRUE(grid.SetColumnCheckType(1, 1));
    ASSERT_NE(grid.GetCheckCell(n["A1"]), nullptr);
    EXPECT_EQ(grid.TextOf(n["A1"]), "A1");
    grid.GetCheckCell(n["A1"])->SetCheck(1);
    EXPECT_EQ(grid.CheckOf(n["A"]), 1);  // propagation reaches the new cells
    // Check type 0 removes the check cell again.
    ASSERT_TRUE(grid.SetItemCheckType(grid.GetNodeRow(n["A1"]), 1, 0));
    EXPECT_EQ(grid.GetCheckCell(n["A1"]), nullptr);
    EXPECT_EQ(grid.Inconsistency(), "");
}

// ---- check propagation

struct PropagationCase {
    // click names a node, and set chooses between SetCheck with that state and a ClickCheck.
    // expected is the dump, whose brackets read 0 clear, 1 checked and 2 partial.
    const char* name;
    const char* fixture;
    const char* click;  // the node clicked ("" none)
    int set;            // or SetCheck with this state on node `click` when >= 0
    const char* expected;
};

// A locked cell never changes state, and a parent whose children disagree, locked ones included,
// becomes partial. For example, clicking P over a, locked b and c checks a and c, leaves b at 0,
// and so ends P at 2.
const PropagationCase PropagationCases[] = {
    {"parent click checks the subtree and its parent", "R\n  P\n    a\n    b\n  Q\n", "P", -1,
     "R [2]\n  P [1]\n    a [1]\n    b [1]\n  Q [0]\n"},
    {"last sibling checked completes the parent", "R\n  P [checked]\n    a [checked]\n  Q\n", "Q", -1,
     "R [1]\n  P [1]\n    a [1]\n  Q [1]\n"},
    {"clicking a checked parent clears all and its clear parent",
     "R [partial]\n  P [checked]\n    a [checked]\n    b "
     "[checked]\n  Q\n",
     "P", -1, "R [0]\n  P [0]\n    a [0]\n    b [0]\n  Q [0]\n"},
    {"a locked child makes the parent partial", "P\n  a\n  b [locked]\n  c\n", "P", -1,
     "P [2]\n  a [1]\n  b [0] [locked]\n  c [1]\n"},
    {"clicking the partial parent again clears the unlocked children",
     "P [partial]\n  a [checked]\n  b [locked]\n  c [checked]\n", "P", -1,
     "P [0]\n  a [0]\n  b [0] [locked]\n  c [0]\n"},
    {"clicking a partial parent with unchecked children checks them", "P [partial]\n  a [checked]\n  b [locked]\n  c\n",
     "P", -1, "P [2]\n  a [1]\n  b [0] [locked]\n  c [1]\n"},
    {"a locked grandchild makes its branch partial", "P\n  a\n    a1\n    a2 [locked]\n  b\n", "P", -1,
     "P [2]\n  a [2]\n    a1 [1]\n    a2 [0] [locked]\n  b [1]\n"},
    {"a locked cell keeps its state on select all", "P\n  a [locked]\n", "a", 1, "P [0]\n  a [0] [locked]\n"},
    {"clearing over a checked locked child leaves the parent partial",
     "P [partial]\n  a [checked]\n  b [checked] [locked]\n", "P", 0, "P [2]\n  a [0]\n  b [1] [locked]\n"},
    {"a deep leaf makes every ancestor partial", "A\n  B\n    C\n      d\n      e\n  F\n", "d", -1,
     "A [2]\n  B [2]\n    C [2]\n      d [1]\n      e [0]\n  F [0]\n"},
    {"an out-of-range state changes nothing", "P\n  a\n", "a", 3, "P [0]\n  a [0]\n"},
};

class CheckPropagation : public ::testing::TestWithParam<PropagationCase> {};

TEST_P(CheckPropagation, Table)
{
    const PropagationCase& c = GetParam();
    TreeTestGrid grid;
    auto n = grid.Build(c.fixture);
    // SetCheck goes straight to the cell, the path that select-all row by row takes; ClickCheck
    // acts as a user click.
    if (c.set >= 0)
        grid.GetCheckCell(n[c.click])->SetCheck(c.set);
    else
        grid.ClickCheck(n[c.click]);
    EXPECT_EQ(grid.Dump(), c.expected) << c.name;
    EXPECT_EQ(grid.Inconsistency(), "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(TreeGrid, CheckPropagation, ::testing::ValuesIn(PropagationCases));

TEST(TreeGridChecks, UnselectedRowsAndDisabledCellsIgnoreClicks)
{
    TreeTestGrid grid;
    auto n = grid.Build("P\n  a\n");
    CTreeGridCellCheck* cell = grid.GetCheckCell(n["a"]);
    cell->SetLastRect(RECT{130, 40, 200, 60});  // right of the tree area
    RECT box;
    cell->GetCheckPlacement(&box);
    // The point is the box centre minus the corner (100, 40) of the rect passed to OnClick, so it
    // lands on the box relative to that rect.
    const POINT inBox{(box.left + box.right) / 2 - 100, (box.top + box.bottom) / 2 - 40};
    cell->OnClick(RECT{100, 40, 200, 60}, inBox);  // not selected
    EXPECT_EQ(grid.CheckOf(n["a"]), 0);
    // Selected but disabled, the cell still ignores the click.
    cell->SetState(cell->GetState() | CellState::Selected | CellState::Disabled);
    cell->OnClick(RECT{100, 40, 200, 60}, inBox);
    EXPECT_EQ(grid.CheckOf(n["a"]), 0);
    cell->SetState(cell->GetState() & ~UINT(CellState::Disabled));
    cell->OnClick(RECT{100, 40, 200, 60}, POINT{5, 5});  // on the tree area, left of the box
    EXPECT_EQ(grid.CheckOf(n["a"]), 0);
    EXPECT_TRUE(grid.notes.empty());
    // Only a selected, enabled cell hit on its box toggles. Checking a, P's only child, checks P
    // too.
    cell->OnClick(RECT{100, 40, 200, 60}, inBox);
    EXPECT_EQ(grid.CheckOf(n["a"]), 1);
    EXPECT_EQ(grid.CheckOf(n["P"]), 1);
}

TEST(TreeGridChecks, InsertUnderAPartialParentWithSyncStartsChecked)
{
    TreeTestGrid grid;
    auto n = grid.Build("P [partial]\n  a [checked]\n  b\nQ\n");
    // With the sync flag the requested state gives way to the parent's: under the partial P a 0
    // becomes 1, and under the clear Q a 1 becomes 0. Without the flag, q2 keeps the 2 it asked
    // for.
    CTreeNode* c = grid.InsertItem(_T("c"), n["P"], TreeInsert::Last(), false, 0, true);
    EXPECT_EQ(grid.CheckOf(c), 1);
    CTreeNode* q1 = grid.InsertItem(_T("q1"), n["Q"], TreeInsert::Last(), false, 1, true);
    EXPECT_EQ(grid.CheckOf(q1), 0);  // follows the clear parent
    CTreeNode* q2 = grid.InsertItem(_T("q2"), n["Q"], TreeInsert::Last(), false, 2, false);
    EXPECT_EQ(grid.CheckOf(q2), 2);
    EXPECT_EQ(grid.Inconsistency(), "");
}

TEST(TreeGridChecks, DeletingTheOnlyDifferingChildRecomputesTheParent)
{
    TreeTestGrid grid;
    auto n = grid.Build("R [partial]\n  P [partial]\n    a [checked]\n    b\n  Q [checked]\n");
    // Removing b, P's only unchecked child, leaves P with only checked children and R with only
    // checked children, so both become 1.
    ASSERT_TRUE(grid.DeleteItem(n["b"]));
    EXPECT_EQ(grid.Dump(), "R [1]\n  P [1]\n    a [1]\n  Q [1]\n");
    // a parent losing its last child keeps its state
    ASSERT_TRUE(grid.DeleteItem(n["a"]));
    // With no children left, P is not recomputed and stays at 1.
    EXPECT_EQ(grid.CheckOf(n["P"]), 1);
    EXPECT_EQ(grid.Inconsistency(), "");
}

TEST(TreeGridChecks, SelectAllRowByRowSkipsLockedCells)
{
    TreeTestGrid grid;
    auto n = grid.Build("P\n  a\n  b [locked]\n  c\nQ\n  d\n");
    // Checking each row in turn checks P's unlocked children, but the locked b keeps P partial.
    // Clearing every row brings every cell back to 0, b included.
    for (int row = 1; row < grid.GetRowCount(); ++row) grid.GetCheckCell(grid.GetNodeAtRow(row))->SetCheck(1);
    EXPECT_EQ(grid.Dump(), "P [2]\n  a [1]\n  b [0] [locked]\n  c [1]\nQ [1]\n  d [1]\n");
    for (int row = 1; row < grid.GetRowCount(); ++row) grid.GetCheckCell(grid.GetNodeAtRow(row))->SetCheck(0);
    EXPECT_EQ(grid.Dump(), "P [0]\n  a [0]\n  b [0] [locked]\n  c [0]\nQ [0]\n  d [0]\n");
    EXPECT_EQ(grid.Inconsistency(), "");
}

TEST(TreeGridChecks, WithoutPropagationOnlyTheCellChanges)
{
    TreeTestGrid grid;
    // Propagation is switched off before building, so checking P leaves its child a clear.
    grid.SetCheckPropagation(false);
    auto n = grid.Build("P\n  a\n");
    grid.GetCheckCell(n["P"])->SetCheck(1);
    EXPECT_EQ(grid.Dump(), "P [1]\n  a [0]\n");
}

// ---- the tree button and the owner's vetoes

class TreeButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Uniform sizes of 100 by 20 put row r at y 20r and column 1 at x 100. A starts collapsed,
        // and the notes from setup are cleared.
        n = grid.Build("A\n  A1\nB\n");
        grid.UniformSizes(100, 20);
        grid.Collapse(n["A"]);
        grid.SetOuterSize(600, 400);
        grid.notes.clear();
    }
    // The middle of node's expand box: column 1 starts at x 100, the tree
    // area 7 pixels further, the box is the last 9 pixels of the indentation.
    POINT BoxPoint(const CTreeNode* node) const
    {
        const int row = grid.GetNodeRow(node);
        // For A at level 0, the box spans x 107 to 116 and the point is x 112. y 30 is the middle
        // of A's row 1.
        const int right = 100 + 7 + 9 * (node->GetLevel() + 1);
        return POINT{right - 4, 20 * row + 10};
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const auto& note : grid.notes) codes.push_back(note.code);
        return codes;
    }
    TreeTestGrid grid;
    std::map<std::string, CTreeNode*> n;
};

TEST_F(TreeButtonTest, ABoxClickExpandsAndCollapsesWithNotifications)
{
    // A press on A's box sends Expanding then Expanded, the second naming row 1 and tree column 1.
    // A1's row 2 gets its height of 20 back.
    EXPECT_EQ(grid.OnTreeButtonDown(0, BoxPoint(n["A"])), TreeButton::Toggled);
    EXPECT_EQ(Codes(), (std::vector<int>{GridNotify::Expanding, GridNotify::Expanded}));
    EXPECT_EQ(grid.notes[1].row, 1);
    EXPECT_EQ(grid.notes[1].col, 1);
    EXPECT_EQ(grid.GetRowHeight(2), 20);
    grid.notes.clear();
    EXPECT_EQ(grid.OnTreeButtonDown(0, BoxPoint(n["A"])), TreeButton::Toggled);
    EXPECT_EQ(Codes(), (std::vector<int>{GridNotify::Collapsing, GridNotify::Collapsed}));
    EXPECT_EQ(grid.GetRowHeight(2), 0);
}

TEST_F(TreeButtonTest, OwnerVetoesAndModifierKeysLeaveTheNodeAsItWas)
{
    // answers maps a notification code to the owner's reply. A -1 for Expanding refuses the
    // toggle, so only Expanding is sent and A stays collapsed.
    grid.answers[GridNotify::Expanding] = -1;
    EXPECT_EQ(grid.OnTreeButtonDown(0, BoxPoint(n["A"])), TreeButton::Refused);
    EXPECT_EQ(Codes(), (std::vector<int>{GridNotify::Expanding}));
    EXPECT_EQ(grid.GetRowHeight(2), 0);
    EXPECT_FALSE(grid.GetTreeCell(n["A"])->IsExpanded());
    grid.notes.clear();
    EXPECT_EQ(grid.OnTreeButtonDown(0x0008, BoxPoint(n["A"])), TreeButton::NotOnTree);  // Ctrl
    EXPECT_EQ(grid.OnTreeButtonDown(0x0004, BoxPoint(n["A"])), TreeButton::NotOnTree);  // Shift
    // With a modifier key the press is not treated as a tree press, and nothing is sent.
    EXPECT_TRUE(grid.notes.empty());

    grid.answers.clear();
    ASSERT_TRUE(grid.Expand(n["A"]));
    grid.answers[GridNotify::Collapsing] = -1;
    // Refusing Collapsing works the same way, keeping A1's row at 20.
    EXPECT_EQ(grid.OnTreeButtonDown(0, BoxPoint(n["A"])), TreeButton::Refused);
    EXPECT_EQ(Codes(), (std::vector<int>{GridNotify::Collapsing}));
    EXPECT_EQ(grid.GetRowHeight(2), 20);
}

TEST_F(TreeButtonTest, PressesOnTheTreeAreaAreConsumedWithoutToggling)
{
    ASSERT_TRUE(grid.Expand(n["A"]));
    const POINT leafBox = BoxPoint(n["A1"]);
    // A1 is row 2, from y 40 to 60, at level 1. Its box spans x 116 to 125, so x 110 lies in the
    // tree area left of the box. leafBox.x is 121, which at B's row 3 and level 0 is past the tree
    // area.
    EXPECT_EQ(grid.OnTreeButtonDown(0, POINT{110, 50}), TreeButton::OnTree);           // A1's area left of its box
    EXPECT_EQ(grid.OnTreeButtonDown(0, leafBox), TreeButton::OnTree);                  // a leaf has no box to toggle
    EXPECT_EQ(grid.OnTreeButtonDown(0, POINT{160, 30}), TreeButton::NotOnTree);        // A's text
    EXPECT_EQ(grid.OnTreeButtonDown(0, POINT{leafBox.x, 70}), TreeButton::NotOnTree);  // B's text, level 0
    EXPECT_EQ(grid.OnTreeButtonDown(0, POINT{50, 30}), TreeButton::NotOnTree);         // column 0
    EXPECT_TRUE(grid.notes.empty());
    // WalkTreeRows sends one TreeRowWalk per tree row, three here for A, A1 and B.
    grid.WalkTreeRows();
    EXPECT_EQ(Codes(), (std::vector<int>{GridNotify::TreeRowWalk, GridNotify::TreeRowWalk, GridNotify::TreeRowWalk}));
}

TEST(TreeCell, GeometryOfIndentationAndBox)
{
    TreeTestGrid grid;
    auto n = grid.Build("a\n  b\n    c\n      d\n");
    const CTreeCell* cell = grid.GetTreeCell(n["d"]);
    RECT rect{10, 0, 200, 20};
    // For d at level 3, the tree rect is 4 times 9, so 36 pixels wide, from x 10 to 46. The
    // 9-pixel box sits at its right end, from y 5 to 14.
    ASSERT_TRUE(cell->GetTreeRect(rect));
    EXPECT_EQ(rect.right - rect.left, 4 * 9);  // level 3
    RECT box = rect;
    ASSERT_TRUE(cell->GetExpandBoxRect(box));
    EXPECT_EQ(box.right, rect.right);
    EXPECT_EQ(box.right - box.left, 9);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.bottom, 14);
    RECT edit{10, 0, 200, 20};
    // The edit rect starts where the tree area ends, at 10 + 36 = 46.
    EXPECT_TRUE(cell->AdjustEditRect(edit));
    EXPECT_EQ(edit.left, 46);
    SIZE size{50, 5};
    // The extent widens by the 36-pixel indentation plus 7, and its height rises from 5 to the
    // box's 9.
    cell->AddTreeExtent(size);
    EXPECT_EQ(size.cx, 50 + 36 + 7);
    EXPECT_EQ(size.cy, 9);
    // an unbound cell has no tree
    CTreeGridCell loose;
    // A cell not bound to a tree node has no tree rect. HitTest reports no hit and clears onBox.
    RECT none{0, 0, 10, 10};
    EXPECT_FALSE(loose.GetTreeRect(none));
    bool onBox = true;
    EXPECT_FALSE(loose.HitTest(POINT{1, 1}, none, onBox));
    EXPECT_FALSE(onBox);
}

}  // namespace
