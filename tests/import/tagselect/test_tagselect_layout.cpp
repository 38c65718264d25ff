// Where the tag selection dialog puts its controls at DPI factors 1 and 2,
// and walks over a deep tree that never recurse.
#include <gtest/gtest.h>

#include "FakeTagTree.h"
#include "SelectTestGrid.h"
#include "TagSelectLayout.h"

using namespace tagselectfx;

namespace {

std::vector<int> Of(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

TEST(TagSelectLayout, ControlsAtFactorsOneAndTwo)
{
    const struct {
        double f;
        int cx, cy;
        std::vector<int> import, search, find, grid, cancel, ok, none, all;
    } cases[] = {
        // margins 8, buttons 95 x 24; the edit from 95 + 142 right of the margin
        {1.0,
         592,
         423,
         {8, 8, 103, 32},
         {245, 8, 481, 32},
         {489, 8, 584, 32},
         {8, 40, 584, 391},
         {489, 391, 584, 415},
         {386, 391, 481, 415},
         {283, 391, 378, 415},
         {180, 391, 275, 415}},
        {2.0,
         1184,
         846,
         {16, 16, 206, 64},
         {491, 16, 962, 64},
         {978, 16, 1168, 64},
         {16, 80, 1168, 782},
         {978, 782, 1168, 830},
         {772, 782, 962, 830},
         {566, 782, 756, 830},
         {360, 782, 550, 830}},
    };
    for (const auto& c : cases) {
        const DEVICE::TagSelectLayout l = DEVICE::TagSelectLayout::Compute(c.cx, c.cy, c.f);
        EXPECT_EQ(c.import, Of(l.import)) << c.f;
        EXPECT_EQ(c.search, Of(l.search)) << c.f;
        EXPECT_EQ(c.find, Of(l.findNext)) << c.f;
        EXPECT_EQ(c.grid, Of(l.grid)) << c.f;
        EXPECT_EQ(c.cancel, Of(l.cancel)) << c.f;
        EXPECT_EQ(c.ok, Of(l.ok)) << c.f;
        EXPECT_EQ(c.none, Of(l.selectNone)) << c.f;
        EXPECT_EQ(c.all, Of(l.selectAll)) << c.f;
        // the right margin is kept on both rows, the bottom margin below the buttons
        EXPECT_EQ(c.cx - l.findNext.right, l.import.left);
        EXPECT_EQ(c.cy - l.ok.bottom, l.import.top);
    }
    const struct {
        double f;
        int cx, cy;
    } sizes[] = {{1.0, 600, 450}, {1.25, 750, 562}, {2.0, 1200, 900}, {2.5, 1500, 1125}, {3.0, 1800, 1350}};
    for (const auto& s : sizes) {
        const SIZE size = DEVICE::TagSelectDialogSize(s.f);
        EXPECT_EQ(s.cx, size.cx);
        EXPECT_EQ(s.cy, size.cy);
    }
}

TEST(TagSelectDeepTree, SearchAndOkWalkADeepChainWithoutRecursion)
{
    // 100000 nested structs: recursion over it would run past the stack
    auto root = std::make_unique<FakeTagTree>();
    FakeTagTree* node = root.get();
    for (int i = 0; i < 100000; ++i) node = node->Add(_T("S"), 1000);
    const FakeTagTree* leaf = node->Add(_T("deep"), 3);
    SelectTestGrid grid;
    DEVICE::TagSeletListModel model(grid);
    model.SetTagTree(root.get());
    model.SetSelectTag({leaf});
    model.InitUI();
    EXPECT_EQ(1, grid.CheckOf(grid.GetNodeAtRow(1)));  // the one leaf below is selected, the row never opened
    model.FindNext(_T("nothing like it"));
    EXPECT_TRUE(model.FindResults().empty());
    ASSERT_EQ(DEVICE::TagSeletListModel::OkAnswer::Close, model.Ok(true));
    std::vector<const DEVICE::ITreeWide*> out;
    ASSERT_EQ(1, model.GetSelectTag(out));
    EXPECT_EQ(leaf, out[0]);
}

}  // namespace
