// The tag selection dialog's logic without a window, over the window-free
// tree grid: the selection map, first check states, locked rows, lazy rows,
// OK's result list in tree order, the limit, select all and none, the debug
// lines, and the import's rebuild of the grid from a new tree.
#include <gtest/gtest.h>

#include "FakeTagTree.h"
#include "SelectTestGrid.h"
#include "TagSelectTrace.h"
#include "stCallBack.h"
#include "support/WideFixtures.h"

using namespace tagselectfx;
using DEVICE::TagSeletListModel;
using widefx::N;
using widefx::W;

namespace {

const char* const Plant = R"(
A s
  A1 i
  A2 i
B s
  B1 s
    B11 i
    B12 r
  B2 b
C a
  [0] i
  [1] i
E s
U u
V u
  V1 i
)";

struct Dialog {
    explicit Dialog(const char* fixture = Plant) : tree(FakeTagTree::Parse(fixture)), model(grid) {}

    const DEVICE::ITreeWide* at(const std::string& path) const { return tree->At(path); }
    void open(const std::vector<std::string>& preselected)
    {
        std::vector<const DEVICE::ITreeWide*> items;
        for (const auto& p : preselected) items.push_back(at(p));
        model.SetTagTree(tree.get());
        model.SetSelectTag(items);
        model.InitUI();
    }
    CTreeNode* node(const std::string& path) const
    {
        const int row = model.RowOf(at(path));
        return row < 0 ? nullptr : grid.GetNodeAtRow(row);
    }
    void doubleClick(const std::string& path) { model.OnDoubleClick(model.RowOf(at(path))); }
    // OK's result as full paths.
    std::vector<std::string> ok(TagSeletListModel::OkAnswer expected = TagSeletListModel::OkAnswer::Close)
    {
        EXPECT_EQ(expected, model.Ok(true));
        std::vector<const DEVICE::ITreeWide*> out;
        model.GetSelectTag(out);
        std::vector<std::string> paths;
        for (const auto* item : out) paths.push_back(N(item->getLabel()->getLabelFullName()));
        return paths;
    }

    std::unique_ptr<FakeTagTree> tree;
    SelectTestGrid grid;
    TagSeletListModel model;
};

using Paths = std::vector<std::string>;

TEST(TagSelectMap, StatesOfPreselectedLeavesAndTheirAncestors)
{
    Dialog d;
    DEVICE::TagSelectMap map;
    map.Build({d.at("A.A1"), d.at("B.B1.B11"), d.at("C[0]"), d.at("C[1]"), nullptr, d.at("A.A1")});
    const struct {
        const char* path;
        int check;  // the first row check: 2 partial, 1 checked, 0 clear
    } cases[] = {
        {"A", 2},  // one of two members
        {"A.A1", 1},     {"A.A2", 0}, {"B", 2}, {"B.B1", 2},
        {"B.B1.B11", 1}, {"B.B2", 0}, {"C", 1},  // every element: all selected
        {"C[0]", 1},     {"E", 0},    {"U", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.check, map.InitialCheck(d.at(c.path))) << c.path;
    EXPECT_TRUE(map.IsMixed(d.tree.get()));
    EXPECT_EQ(9u, map.Size());  // root, A, A1, B, B1, B11, C, C[0], C[1]
}

TEST(TagSelectMap, ADeepChainIsBuiltWithoutRecursion)
{
    auto root = std::make_unique<FakeTagTree>();
    FakeTagTree* node = root.get();
    for (int i = 0; i < 200000; ++i) node = node->Add(_T("S"), 1000);
    FakeTagTree* leaf = node->Add(_T("x"), 3);
    DEVICE::TagSelectMap map;
    map.Build({leaf});
    EXPECT_EQ(200002u, map.Size());
    EXPECT_EQ(1, map.InitialCheck(root->getChild(0)));  // a single chain: all selected all the way up
}

TEST(TagSelectDialog, FirstRowsShowTheSelectionMapLockedRowsAndPlaceholders)
{
    Dialog d;
    d.open({"A.A1", "B.B1.B11", "C[0]", "C[1]"});
    EXPECT_EQ(d.grid.Dump(), "A [2]\n"
                             "  VEXA Default item [h=0] [0]\n"
                             "B [2]\n"
                             "  VEXA Default item [h=0] [0]\n"
                             "C [1]\n"
                             "  VEXA Default item [h=0] [0]\n"
                             "E [0] [locked]\n"
                             "U [0] [locked]\n"
                             "V [0]\n"
                             "  VEXA Default item [h=0] [0]\n");
    EXPECT_EQ("", d.grid.Inconsistency());
    // the grid's settings
    EXPECT_EQ(4, d.grid.GetColumnCount());
    EXPECT_EQ(1, d.grid.GetFixedRowCount());
    EXPECT_EQ(0, d.grid.GetColumnWidth(0));
    EXPECT_EQ(392, d.grid.GetColumnWidth(1));  // 600 - 160 - 6 x 8 at factor 1
    EXPECT_EQ(75, d.grid.GetColumnWidth(2));
    EXPECT_FALSE(d.grid.SizeHiddenColumns());
    EXPECT_TRUE(d.grid.GetListMode());
    EXPECT_FALSE(d.grid.IsEditable());
    EXPECT_EQ(CString(_T("标签名称")), d.grid.GetItemText(0, 1));
    const int e = d.model.RowOf(d.at("E"));
    EXPECT_EQ(COLORREF(0x7F7F7F), d.grid.GetItemFgColour(e, 1));
    const int b = d.model.RowOf(d.at("B"));
    EXPECT_EQ(CString(_T("Struct")), d.grid.GetItemText(b, 2));
    for (int col = 0; col < 4; ++col) EXPECT_NE(0u, d.grid.GetItemState(b, col) & CellState::ReadOnly);
    EXPECT_NE(0u, d.grid.GetItemState(b, 1) & CellState::Collapsed);
    EXPECT_EQ(d.at("B"), d.model.ItemAt(b));
    EXPECT_EQ(nullptr, d.model.ItemAt(b + 1));  // the placeholder
}

TEST(TagSelectDialog, LazyRowsNeverExpandedAreReturnedByOkInTreeOrder)
{
    Dialog d;
    d.open({"C[1]", "B.B1.B11", "A.A1", "C[0]"});
    EXPECT_EQ(d.ok(), (Paths{"A.A1", "B.B1.B11", "C[0]", "C[1]"}));
    EXPECT_EQ(nullptr, d.node("B.B1"));  // never loaded
}

TEST(TagSelectDialog, ExpandingLoadsChildrenWithTheirStatesOnce)
{
    Dialog d;
    d.open({"B.B1.B11"});
    d.doubleClick("B");
    d.doubleClick("B.B1");
    EXPECT_EQ(d.grid.Dump(), "A [0]\n"
                             "  VEXA Default item [h=0] [0]\n"
                             "B [2]\n"
                             "  B1 [2]\n"
                             "    B11 [1]\n"
                             "    B12 [0]\n"
                             "  B2 [0]\n"
                             "C [0]\n"
                             "  VEXA Default item [h=0] [0]\n"
                             "E [0] [locked]\n"
                             "U [0] [locked]\n"
                             "V [0]\n"
                             "  VEXA Default item [h=0] [0]\n");
    EXPECT_EQ("B.B1", N(d.model.GetPath()));
    // collapsing and expanding again adds nothing
    d.doubleClick("B.B1");
    EXPECT_EQ(0, d.grid.GetRowHeight(d.model.RowOf(d.at("B.B1.B11"))));
    d.doubleClick("B.B1");
    d.model.OnExpanded(d.model.RowOf(d.at("B")), 1);
    EXPECT_EQ(14, d.grid.GetRowCount());  // the title row and the 13 above
    EXPECT_EQ("", d.grid.Inconsistency());
    // the grid's own expand notification loads too (tree column only)
    const int a = d.model.RowOf(d.at("A"));
    d.model.OnExpanded(a, 2);
    EXPECT_EQ(nullptr, d.node("A.A1"));
    d.model.OnExpanded(a, 1);
    EXPECT_NE(nullptr, d.node("A.A1"));
}

TEST(TagSelectDialog, ChecksByClicksAndThroughParentsNeverExpanded)
{
    Dialog d;
    d.open({"A.A1"});
    // a click on B checks its whole branch though it was never loaded
    d.grid.ClickCheck(d.node("B"));
    EXPECT_EQ(d.ok(), (Paths{"A.A1", "B.B1.B11", "B.B1.B12", "B.B2"}));
    // loading B afterwards shows the check on its children
    d.doubleClick("B");
    EXPECT_EQ(1, d.grid.CheckOf(d.node("B.B1")));
    d.doubleClick("B.B1");
    d.grid.ClickCheck(d.node("B.B1.B12"));  // clears one
    EXPECT_EQ(2, d.grid.CheckOf(d.node("B")));
    d.grid.ClickCheck(d.node("A"));  // partial -> checked
    EXPECT_EQ(d.ok(), (Paths{"A.A1", "A.A2", "B.B1.B11", "B.B2"}));
    // a locked row ignores clicks
    d.grid.ClickCheck(d.node("E"));
    EXPECT_EQ(0, d.grid.CheckOf(d.node("E")));
}

TEST(TagSelectDialog, SelectAllSkipsLockedRowsAndUnselectableLeaves)
{
    Dialog d;
    d.open({});
    d.model.CheckAll(1);
    EXPECT_EQ(0, d.grid.CheckOf(d.node("E")));
    EXPECT_EQ(0, d.grid.CheckOf(d.node("U")));
    EXPECT_EQ(d.ok(), (Paths{"A.A1", "A.A2", "B.B1.B11", "B.B1.B12", "B.B2", "C[0]", "C[1]", "V.V1"}));
    d.model.CheckAll(0);
    EXPECT_EQ(d.ok(), Paths{});
}

TEST(TagSelectDialog, UnknownKindsBelowACheckedParentAreNotTaken)
{
    Dialog d(R"(
S s
  a i
  odd u
  empty s
)");
    d.open({});
    d.grid.ClickCheck(d.node("S"));
    EXPECT_EQ(d.ok(), Paths{"S.a"});  // unloaded: the rows would be locked
    d.doubleClick("S");
    EXPECT_EQ(d.ok(), Paths{"S.a"});
}

TEST(TagSelectDialog, TheLimitKeepsTheDialogOpenWithTheRealNumber)
{
    Dialog d;
    d.open({"A.A1", "A.A2", "B.B2"});
    d.model.SetMaxSelectCount(2);
    EXPECT_EQ(3u, d.ok(TagSeletListModel::OkAnswer::OverLimit).size());
    EXPECT_EQ(CString(_T("当前选择标签数大于2个，请去除部分标签后再尝试！")), d.model.LimitMessage());
    d.model.SetMaxSelectCount(3);
    EXPECT_EQ(3u, d.ok().size());
    d.model.SetMaxSelectCount(100000);
    EXPECT_EQ(CString(_T("当前选择标签数大于10万个，请去除部分标签后再尝试！")), d.model.LimitMessage());
    d.model.SetMaxSelectCount(0);  // no limit
    d.model.CheckAll(1);
    EXPECT_EQ(8u, d.ok().size());
}

TEST(TagSelectDialog, TheRetainBoxSetsTheUnselectFlag)
{
    Dialog d;
    d.open({});
    d.model.Ok(true);
    EXPECT_FALSE(d.model.GetUnselectFlag());
    d.model.Ok(false);
    EXPECT_TRUE(d.model.GetUnselectFlag());
}

TEST(TagSelectDialog, CheckPathLoadsTheRowsDownToATag)
{
    Dialog d;
    d.open({});
    EXPECT_TRUE(d.model.CheckPath(W("B.B1.B12"), 1));
    EXPECT_FALSE(d.model.CheckPath(W("B.B9"), 1));
    EXPECT_FALSE(d.model.CheckPath(W("E"), 1));  // locked
    EXPECT_EQ(d.ok(), Paths{"B.B1.B12"});
}

TEST(TagSelectDialog, MethodsWriteBeginAndEndDebugLines)
{
    std::vector<std::string> lines;
    DEVICE::SetTagSelectTraceSink([&](const std::string& line) { lines.push_back(line); });
    {
        Dialog d;
        d.open({"A.A1"});
        d.ok();
    }
    DEVICE::SetTagSelectTraceSink(nullptr);
    ASSERT_GE(lines.size(), 2u);
    const std::string& first = lines.front();
    // [yyyy-mm-dd hh:mm:ss.mmm][file][method][line] "begin"
    ASSERT_EQ('[', first[0]);
    EXPECT_EQ(' ', first[11]);
    EXPECT_EQ('.', first[20]);
    EXPECT_EQ("][", first.substr(24, 2));
    EXPECT_NE(std::string::npos, first.find("][DEVICE::CTagSeletList::SetTagTree]["));
    EXPECT_EQ("] \"begin\"\n", first.substr(first.size() - 10));
    std::vector<std::string> names;
    int depth = 0;
    for (const auto& line : lines) {
        const bool begin = line.find("\"begin\"") != std::string::npos;
        depth += begin ? 1 : -1;
        ASSERT_GE(depth, 0);
        if (begin)
            names.push_back(
                line.substr(line.find("DEVICE::"), line.find("][", line.find("DEVICE::")) - line.find("DEVICE::")));
    }
    EXPECT_EQ(0, depth);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "DEVICE::CTagSeletList::SetTagTree", "DEVICE::CTagSeletList::_InitUI",
                         "DEVICE::CTagSeletList::_ReloadTagTree", "DEVICE::CTagSeletList::_CreateSelectTree",
                         "DEVICE::CTagSeletList::_InitGrid", "DEVICE::CTagSeletList::_GetSelectTag",
                         "DEVICE::CTagSeletList::_SetSelectSubNode", "DEVICE::CTagSeletList::GetSelectTag"}));
}

// Rejects the items it is asked about and remembers them.
class RejectingFilter : public DEVICE::CTagCheckFilter {
public:
    bool accept(const DEVICE::ITreeWide* node) override
    {
        asked.push_back(N(node->getLabel()->getLabelFullName()));
        return false;
    }
    std::vector<std::string> asked;
};

TEST(TagSelectDialog, TheFilterIsAskedOnlyForRowsNotSelectableByThemselves)
{
    Dialog d;
    RejectingFilter filter;
    d.model.SetCheckFilter(&filter);
    d.open({});
    d.doubleClick("V");
    // V (unknown kind, selectable through V1) is asked and locked; the rest is not asked
    EXPECT_EQ(filter.asked, Paths{"V"});
    EXPECT_NE(0u, d.grid.GetItemState(d.model.RowOf(d.at("V")), 1) & CellState::Locked);
    EXPECT_EQ(0u, d.grid.GetItemState(d.model.RowOf(d.at("V.V1")), 1) & CellState::Locked);
}

TEST(TagSelectDialog, WithoutATreeTheOperationsDoNothing)
{
    SelectTestGrid grid;
    TagSeletListModel model(grid);
    model.SetSelectTag({nullptr});
    model.InitUI();
    EXPECT_EQ(1, grid.GetRowCount());  // the title row only
    model.FindNext(W("x"));
    EXPECT_TRUE(model.FindResults().empty());
    EXPECT_FALSE(model.CheckPath(W("x"), 1));
    EXPECT_FALSE(model.Import());  // no callback
    model.OnDoubleClick(5);
    model.OnExpanded(0, 1);
    EXPECT_EQ(TagSeletListModel::OkAnswer::Close, model.Ok(true));
    std::vector<const DEVICE::ITreeWide*> out{nullptr};
    EXPECT_EQ(0, model.GetSelectTag(out));
    EXPECT_TRUE(out.empty());
}

// An import that swaps the device's tree as the import run does: the store
// keeps the old tree while the dialog holds it, rebuilds, the dialog gets the
// new tree.
class SwapImport : public DEVICE::stCallBack {
public:
    SwapImport(TagSeletListModel& model, std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store,
               std::shared_ptr<InteriorDataTypeList> next)
        : m_model(model), m_store(std::move(store)), m_next(std::move(next))
    {}
    bool answer = true;
    bool swap = true;  // with answer false: the tree changes all the same
    bool execute() override
    {
        if (!swap) return answer;
        m_model.SetTagAddress(m_store);
        EXPECT_EQ(0, m_store->initParsedTree(m_next));
        m_model.SetTagTree(m_store->getIntfTreeWide());
        return answer;
    }

private:
    TagSeletListModel& m_model;
    std::shared_ptr<DevTagAddressNS::DeviceTagAddress> m_store;
    std::shared_ptr<InteriorDataTypeList> m_next;
};

// The import answers true, or false after it changed the tree all the same:
// the dialog shows the tree it has now either way.
class ImportAnswer : public ::testing::TestWithParam<bool> {};

TEST_P(ImportAnswer, ImportRebuildsTheGridFromTheNewTreeBeforeTheOldOneGoes)
{
    using namespace typegen;
    auto store = widefx::storeOf(widefx::compile(widefx::smallTree(), "Root"));
    const DEVICE::ITreeWide* old = store->getIntfTreeWide();
    SelectTestGrid grid;
    TagSeletListModel model(grid);
    model.SetTagTree(old);
    model.SetSelectTag({old->GetTree(W("a.x")), old->GetTree(W("b[1]"))});
    model.InitUI();
    model.FindNext(W("x"));
    ASSERT_EQ(1u, model.FindResults().size());
    // the new tree keeps a.x, loses b
    SwapImport import(
        model, store,
        widefx::compile({structDef("A", {{"x", "Int"}}), structDef("Root", {{"a", "A"}, {"c", "Int"}})}, "Root"));
    import.answer = false;
    import.swap = false;
    EXPECT_FALSE(model.Import());  // nothing happens
    EXPECT_EQ(old, model.GetTagTree());
    model.SetImportCallback(&import);
    EXPECT_FALSE(model.Import());
    EXPECT_EQ(old, model.GetTagTree());
    import.swap = true;
    import.answer = GetParam();
    ASSERT_TRUE(model.Import());
    const DEVICE::ITreeWide* now = store->getIntfTreeWide();
    EXPECT_NE(old, now);
    // (AddressSanitizer: nothing of the old tree is read after this point)
    std::vector<const DEVICE::ITreeWide*> result;
    ASSERT_EQ(1, model.GetSelectTag(result));
    EXPECT_EQ(now->GetTree(W("a.x")), result[0]);
    EXPECT_TRUE(model.FindResults().empty());
    EXPECT_EQ(grid.Dump(), "a [1]\n"
                           "  VEXA Default item [h=0] [0]\n"
                           "c [0]\n");
    model.FindNext(W("x"));
    ASSERT_EQ(1u, model.FindResults().size());
    EXPECT_EQ("a.x", N(model.GetPath()));
}

INSTANTIATE_TEST_SUITE_P(TagSelectDialog, ImportAnswer, ::testing::Bool());

}  // namespace
