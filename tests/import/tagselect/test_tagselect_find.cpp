// The tag selection dialog's search without a window: the wildcard match and
// the path prefix test as tables, and "Find next" cycles over the tree grid
// with the prefix and wildcard cases.
#include <gtest/gtest.h>

#include "FakeTagTree.h"
#include "SelectTestGrid.h"
#include "TagSelectMatch.h"
#include "support/WideFixtures.h"

using namespace tagselectfx;
using DEVICE::TagSeletListModel;
using widefx::N;
using widefx::W;

namespace {

TEST(TagSelectMatch, WildcardTable)
{
    const struct {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"*speed*", "Speed", true},
        {"*SPEED*", "motorSpeedSet", true},
        {"*sp?ed*", "Speed", true},
        {"*sp?ed*", "Sped", false},
        {"*", "", true},
        {"*a*", "", false},
        {"M*r", "Motor", true},
        {"M*r", "Motor2", false},
        {"*[1]*", "[1]", true},  // brackets are plain characters
        {"*[1]*", "[10]", false},
        {"*a\\b*", "a\\b", true},  // a backslash is a plain character too
        {"*a\\b*", "ab", false},
        {"?", "电", true},
        {"*电机*", "1号电机", true},
        {"**x**", "x", true},
        {"*x", "xxy", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.match, DEVICE::WildcardMatchNoCase(W(c.pattern), W(c.text))) << c.pattern << " / " << c.text;
}

TEST(TagSelectMatch, ManyStarsOverALongNameDoNotBacktrackExponentially)
{
    std::string pattern;
    for (int i = 0; i < 40; ++i) pattern += "*a";
    pattern += "*b";
    const CString name(XCHAR('a'), 20000);
    // an exponential matcher would not come back from this
    EXPECT_FALSE(DEVICE::WildcardMatchNoCase(W(pattern), name));
    EXPECT_TRUE(DEVICE::WildcardMatchNoCase(W(pattern), name + _T("b")));
}

TEST(TagSelectMatch, PrefixTable)
{
    const struct {
        const char* prefix;
        const char* path;
        bool leads;
    } cases[] = {
        {"Motor", "Motor.Speed", true},
        {"Motor", "Motor2.Speed", false},
        {"Motor", "Motor", true},
        {"Motor", "Motor[3]", true},
        {"Data[1]", "Data[10].x", false},
        {"Data[1]", "Data[1].x", true},
        {"Data[1,2]", "Data[1,2][0]", true},
        {"", "Motor", false},
        {"Motor.Speed", "Motor", false},
        {"motor", "Motor.Speed", false},  // paths compare exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.leads, DEVICE::IsPathPrefix(W(c.prefix), W(c.path))) << c.prefix << " / " << c.path;
}

const char* const Drives = R"(
Motor s
  Speed i
  On b
Motor2 s
  Speed i
  Temp r
Line a
  [0] s
    Speed i
  [1] s
    Speed i
)";

struct Finder {
    Finder() : tree(FakeTagTree::Parse(Drives)), model(grid)
    {
        model.SetTagTree(tree.get());
        model.InitUI();
    }
    // One press: the path shown and the focus row's item path ("" for none).
    std::string press(const std::string& text)
    {
        const CString before = model.GetPath();
        model.FindNext(W(text));
        if (model.FindIndex() >= model.FindResults().size()) return "";
        const CCellID focus = grid.GetFocusCell();
        const DEVICE::ITreeWide* item = model.ItemAt(focus.row);
        EXPECT_EQ(1, focus.col);
        EXPECT_TRUE(grid.IsCellSelected(focus.row, 3));  // the whole row
        EXPECT_EQ(item, model.FindResults()[model.FindIndex()]);
        return N(model.GetPath());
    }

    std::unique_ptr<FakeTagTree> tree;
    SelectTestGrid grid;
    TagSeletListModel model;
};

TEST(TagSelectFind, TwoMatchesCycleFirstSecondNothingFirst)
{
    Finder f;
    EXPECT_EQ("", f.press("otor*speed"));  // one label must match: nothing found
    Finder g;
    EXPECT_EQ("", g.press("Temperature"));
    EXPECT_TRUE(g.model.FindResults().empty());

    Finder h;
    const std::vector<std::string> presses{h.press("Spe?d"), h.press("SPE?D"), h.press("spe?d"),
                                           h.press("spe?d"), h.press("spe?d"), h.press("spe?d")};
    EXPECT_EQ(presses, (std::vector<std::string>{"Motor.Speed", "Motor2.Speed", "Line[0].Speed", "Line[1].Speed", "",
                                                 "Motor.Speed"}));
}

TEST(TagSelectFind, APrefixStopsAtAPathStep)
{
    // "Motor" is a prefix of "Motor2.Speed" as text, not as a path: the
    // search must go down Motor2, not Motor.
    Finder f;
    EXPECT_EQ("Motor2.Speed", f.press("Motor2"));
    EXPECT_EQ("Motor2.Temp", f.press("motor2"));
    EXPECT_EQ(2u, f.model.FindResults().size());  // a matching struct gives its leaves
    // Motor stays collapsed with its placeholder: never entered
    EXPECT_EQ(-1, f.model.RowOf(f.tree->At("Motor.Speed")));
}

TEST(TagSelectFind, WildcardsAndElements)
{
    Finder f;
    EXPECT_EQ("Motor.Speed", f.press("M?tor"));  // Motor and Motor2 match: their leaves in order
    EXPECT_EQ(4u, f.model.FindResults().size());
    Finder g;
    EXPECT_EQ("Line[1].Speed", g.press("[1]"));
    EXPECT_EQ(1u, g.model.FindResults().size());
    // the rows down to the result were loaded and expanded
    const int line = g.model.RowOf(g.tree->At("Line"));
    EXPECT_NE(0u, g.grid.GetItemState(line, 1) & CellState::Expanded);
    EXPECT_EQ("", g.grid.Inconsistency());
    // an empty text does nothing
    g.model.FindNext(CString());
    EXPECT_EQ(1u, g.model.FindResults().size());
}

}  // namespace
