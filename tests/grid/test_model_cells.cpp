// The grid's cells without a window (defaults, copying, editing entry, check
// box geometry and clicks) and the UI texts and DPI factor.
#include <gtest/gtest.h>

#include "GridCellCheck.h"
#include "RecordingGrid.h"
#include "UiText.h"

namespace {

TEST(UiTexts, ChineseOnlyForTheChineseUiLanguage)
{
    // Instance answers one shared table, so the same address comes back each time. The language
    // overrides below therefore act on the table already held in `table`.
    UiTextTable& table = UiTextTable::Instance();
    EXPECT_EQ(&table, &UiTextTable::Instance());
    // 2052 is the Windows language identifier of simplified Chinese. Only under it do ids 1109,
    // 1000 and 1113 answer their Chinese texts.
    UiTextTable::OverrideLanguageForTest(2052);
    EXPECT_EQ(table.Lookup(1109), CString(_T("序号")));
    EXPECT_EQ(table.Lookup(1000), CString(_T("黑  色")));
    EXPECT_EQ(table.Lookup(1113), CString(_T("宋体")));
    // Any other language falls back to the English texts, here 0x0407.
    UiTextTable::OverrideLanguageForTest(0x0407);
    EXPECT_EQ(table.Lookup(1109), CString(_T("Num")));
    // 0 ends the override, so the lookup follows the build's own UI language.
    UiTextTable::OverrideLanguageForTest(0);
    EXPECT_EQ(table.Lookup(1113), CString(_T("Arial")));  // the native build's UI is English
    // An id with no entry answers an empty string rather than failing. That holds both past the
    // table (1200) and inside its range (1016).
    EXPECT_EQ(table.Lookup(1200), CString());
    EXPECT_EQ(table.Lookup(1016), CString());

    // Exactly 30 ids in [1000, 1200) have a text. Adding or removing an entry in that range
    // changes this count.
    int present = 0;
    for (int id = 1000; id < 1200; ++id)
        if (!table.Lookup(id).IsEmpty()) ++present;
    EXPECT_EQ(present, 30);
}

TEST(DpiFactor, StepsOfTheVerticalDensity)
{
    // Each pair is a density and the factor FactorOf must give. The factor moves in steps whose
    // first density belongs to the new step: 143 still gives 1.0 and 144 gives 1.25; 215 gives
    // 1.25 and 216 gives 2.0; 335 gives 2.5 and 336 gives 3.0.
    const std::pair<int, double> cases[] = {{72, 1.0},   {96, 1.0},   {120, 1.0}, {143, 1.0}, {144, 1.25},
                                            {192, 1.25}, {215, 1.25}, {216, 2.0}, {287, 2.0}, {288, 2.5},
                                            {335, 2.5},  {336, 3.0},  {480, 3.0}};
    for (auto [dpi, factor] : cases) EXPECT_EQ(DpiScale::FactorOf(dpi), factor) << dpi;

    // Scale applies the factor to -13. At 144 dpi, -13 * 1.25 = -16.25 and ends as -16. At 216
    // dpi, -13 * 2.0 = -26.
    const std::pair<int, int> heights[] = {{96, -13}, {120, -13}, {144, -16}, {192, -16}, {216, -26}};
    for (auto [dpi, height] : heights) {
        // A default cell built after the override must already carry the scaled font height.
        DpiScale::OverrideDensityForTest(dpi, dpi);
        EXPECT_EQ(DpiScale::Instance().Scale(-13), height) << dpi;
        CGridDefaultCell cell;
        EXPECT_EQ(cell.GetFont()->lfHeight, height) << dpi;
    }
    // With densities 120 and 288, the horizontal factor is 2.5, the factor of 288.
    // Density(Horizontal) still reports 120, so the factor follows the second (vertical) density
    // on both axes.
    DpiScale::OverrideDensityForTest(120, 288);
    EXPECT_EQ(DpiScale::Instance().Factor(DpiScale::Axis::Horizontal), 2.5);
    EXPECT_EQ(DpiScale::Instance().Density(DpiScale::Axis::Horizontal), 120);
    // (0, 0) ends the override, and the factor is back to 1.0 for the tests that follow.
    DpiScale::OverrideDensityForTest(0, 0);
    EXPECT_EQ(DpiScale::Instance().Factor(), 1.0);
}

TEST(GridCells, DefaultCellWithoutAScreen)
{
    CGridDefaultCell cell;
    EXPECT_EQ(cell.GetFormat(), 0x8824u);
    EXPECT_EQ(cell.GetMargin(), 3u);
    EXPECT_EQ(cell.GetWidth(), 40);
    EXPECT_EQ(cell.GetHeight(), 18);  // raised to SM_CYHSCROLL + 1
    EXPECT_TRUE(cell.GetState() & CellState::ReadOnly);
    // The default cell ignores state and data writes: ReadOnly stays set, Selected does not stick,
    // and SetData(5) reads back 0.
    cell.SetState(CellState::Selected);
    EXPECT_FALSE(cell.GetState() & CellState::Selected);
    cell.SetData(5);
    EXPECT_EQ(cell.GetData(), 0);
    EXPECT_EQ(CString(cell.GetFont()->lfFaceName), CString(_T("Arial")));
}

TEST(GridCells, PlainCellFallsBackToItsDefaultCell)
{
    // Three rows and three columns, the first of each fixed.
    RecordingGrid grid(3, 3, 1, 1);
    CGridCellBase* cell = grid.GetCell(1, 1);
    // GetDefaultCell picks by (fixed row, fixed column). The four calls cover (1,1) neither, (0,0)
    // both, (0,1) row only and (2,0) column only.
    const CGridDefaultCell* def = grid.GetDefaultCell(FALSE, FALSE);
    EXPECT_EQ(cell->GetDefaultCell(), def);
    EXPECT_EQ(grid.GetCell(0, 0)->GetDefaultCell(), grid.GetDefaultCell(TRUE, TRUE));
    EXPECT_EQ(grid.GetCell(0, 1)->GetDefaultCell(), grid.GetDefaultCell(TRUE, FALSE));
    EXPECT_EQ(grid.GetCell(2, 0)->GetDefaultCell(), grid.GetDefaultCell(FALSE, TRUE));
    // A plain cell with nothing of its own reads margin and font through its default cell, and
    // reports CLR_DEFAULT as its text colour.
    EXPECT_EQ(cell->GetMargin(), def->GetMargin());
    EXPECT_EQ(cell->GetFont(), def->GetFont());
    EXPECT_TRUE(cell->IsDefaultFont());
    EXPECT_EQ(cell->GetTextClr(), CLR_DEFAULT);
    // a text's extent without one to measure: the default cell's size
    CVexaGridCell loose;
    // Without a grid there is nothing to measure with, and the extent is 0 wide.
    EXPECT_EQ(loose.GetTextExtent(_T("x")).cx, 0);
    // An empty text measures as the default cell's width, not as a text.
    EXPECT_EQ(cell->GetTextExtent(_T("")).cx, def->GetWidth());
    const SIZE size = cell->GetTextExtent(_T("abc"));
    // "abc" measures 21 wide and 13 high here. The margin of 3 on each side adds 6 to both.
    EXPECT_EQ(size.cx, 21 + 6);
    EXPECT_EQ(size.cy, 13 + 6);
    const SIZE extent = grid.GetCell(0, 0)->GetCellExtent(nullptr);  // fixed: one more each way
    EXPECT_EQ(extent.cx, def->GetWidth() + 2);
}

TEST(GridCells, CopyFromAndCopyAttributes)
{
    RecordingGrid grid(2, 2, 0, 0);
    CVexaGridCell plain;
    plain.SetGrid(&grid);
    plain.SetText(_T("text"));
    plain.SetData(42);
    plain.SetBackClr(RGB(9, 8, 7));
    LOGFONTW font{};
    font.lfHeight = -20;
    plain.SetFont(&font);

    CVexaGridCell copy;
    // CopyFrom takes the grid, text, data, back colour and font of the source.
    copy.CopyFrom(&plain);
    EXPECT_EQ(copy.GetGrid(), &grid);
    EXPECT_EQ(CString(copy.GetText()), CString(_T("text")));
    EXPECT_EQ(copy.GetData(), 42);
    EXPECT_EQ(copy.GetBackClr(), RGB(9, 8, 7));
    // The copy holds a font of its own, not the default's, so -20 is read from the copy.
    ASSERT_FALSE(copy.IsDefaultFont());
    EXPECT_EQ(copy.GetFont()->lfHeight, -20);

    CGridCellCheck check;
    check.SetCheck(2);
    check.CopyAttributes(&plain);  // from another kind of cell: nothing
    EXPECT_EQ(CString(check.GetText()), CString());
    EXPECT_EQ(check.GetCheck(), 2);
    // From another check cell, CopyAttributes takes both the text and the check state.
    CGridCellCheck other;
    other.SetText(_T("box"));
    other.SetCheck(1);
    check.CopyAttributes(&other);
    EXPECT_EQ(check.GetCheck(), 1);
    EXPECT_EQ(CString(check.GetText()), CString(_T("box")));

    // Reset drops the grid and the cell's own font, and sets the image back to -1.
    copy.Reset();
    EXPECT_EQ(copy.GetGrid(), nullptr);
    EXPECT_TRUE(copy.IsDefaultFont());
    EXPECT_EQ(copy.GetImage(), -1);
}

TEST(GridCells, BackspaceLeadingEditTextIsDiscarded)
{
    CVexaGridCell cell;
    CString text(_T("\bold"));
    // A leading backspace is removed from the text and the call answers 2. A text without one
    // answers 0 and is left as it was.
    EXPECT_EQ(cell.PreprocessEditText(text), 2);
    EXPECT_EQ(text, CString(_T("old")));
    CString plain(_T("new"));
    EXPECT_EQ(cell.PreprocessEditText(plain), 0);
    EXPECT_EQ(plain, CString(_T("new")));
}

// Check box placement at factor 1.0 (s = 17 - 2 = 15, d = 1, margin 3), 1.25
// (the scroll bar metric scaled to 34: s = 32, d = 1) and 2.0 (metric 38:
// s = 34, d = 2).
TEST(GridCheck, BoxPlacement)
{
    struct Case {
        int dpi;
        RECT cell;
        bool text;
        RECT box;
    };
    // Each case gives the density, the cell rectangle, whether the cell has a text, and the
    // expected box. For the first case: s = 15, left = (100 - 15) / 2 = 42, top = (20 - 15) / 2 =
    // 2. In the low row at 96 dpi the cell is 12 high, below s, so the box shrinks to 12 - 2d = 10
    // and runs from 5 + 1 to 17 - 1.
    const Case cases[] = {
        {96, {0, 0, 100, 20}, false, {42, 2, 57, 17}},   // both >= s: centred
        {96, {0, 0, 100, 20}, true, {3, 2, 18, 17}},     // with a text: left, after the margin
        {96, {10, 5, 110, 17}, true, {13, 6, 23, 16}},   // low row: H < s < W
        {96, {10, 5, 110, 17}, false, {51, 6, 61, 16}},  // ... centred without text
        {96, {0, 0, 10, 40}, false, {1, 15, 9, 25}},     // narrow: s < H, W < s, kept inside
        {96, {0, 0, 12, 12}, false, {1, 1, 11, 11}},     // small square: right edge rule
        {192, {0, 0, 100, 30}, false, {32, 1, 60, 29}},  // factor 1.25 (192 dpi): now a low row
        {216, {0, 0, 100, 30}, true, {3, 2, 29, 28}},    // factor 2.0, low row
        {216, {0, 0, 100, 40}, false, {33, 3, 67, 37}},  // factor 2.0, both >= s: centred
        {216, {0, 0, 100, 12}, true, {3, 2, 11, 10}},    // factor 2.0, very low row
    };
    RecordingGrid grid(1, 1, 0, 0);
    for (const Case& c : cases) {
        DpiScale::OverrideDensityForTest(c.dpi, c.dpi);
        CGridCellCheck check;
        check.SetGrid(&grid);
        if (c.text) check.SetText(_T("tag"));
        // The placement is computed from the last rectangle the cell was given, so it must be set
        // before asking.
        check.SetLastRect(c.cell);
        RECT box;
        check.GetCheckPlacement(&box);
        EXPECT_EQ(box.left, c.box.left) << c.dpi << " " << c.cell.right;
        EXPECT_EQ(box.top, c.box.top) << c.dpi << " " << c.cell.right;
        EXPECT_EQ(box.right, c.box.right) << c.dpi << " " << c.cell.right;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.dpi << " " << c.cell.right;
    }
    // With no grid and no rectangle, the box comes back with right 0.
    DpiScale::OverrideDensityForTest(0, 0);
    CGridCellCheck loose;
    RECT box{1, 1, 1, 1};
    loose.GetCheckPlacement(&box);
    EXPECT_EQ(box.right, 0);
}

TEST(GridCheck, ClicksCycleAndNotify)
{
    RecordingGrid grid(3, 2, 1, 0);
    // The check cell replaces the plain cell at (2,1).
    ASSERT_TRUE(grid.SetCellType(2, 1, RUNTIME_CLASS(CGridCellCheck)));
    auto* check = static_cast<CGridCellCheck*>(grid.GetCell(2, 1));
    const RECT cell{0, 0, 100, 20};
    check->SetLastRect(cell);
    // SetCheck answers the previous state, 0. It invalidates the cell once, with its last
    // rectangle (right 100).
    EXPECT_EQ(check->SetCheck(2), 0);
    ASSERT_EQ(grid.invalidated.size(), 1u);
    EXPECT_EQ(grid.invalidated[0].right, 100);

    RECT box;
    check->GetCheckPlacement(&box);
    // Points 3 px inside the box and 10 px right of it.
    const POINT inBox{box.left + 3, box.top + 3};
    const POINT outside{box.right + 10, box.top + 3};

    // Edit sends EndEdit and then Click, both noted for row 2.
    EXPECT_TRUE(check->Edit(2, 1, cell, inBox, 1, 0));  // a click on the box: 2 -> 1
    EXPECT_EQ(check->GetCheck(), 1);
    ASSERT_EQ(grid.notes.size(), 2u);
    EXPECT_EQ(grid.notes[0].code, GridNotify::EndEdit);
    EXPECT_EQ(grid.notes[1].code, GridNotify::Click);
    EXPECT_EQ(grid.notes[1].row, 2);

    // Clicks on the box step the state 2, 1, 0; a click beside the box changes nothing.
    check->OnClick(cell, inBox);
    EXPECT_EQ(check->GetCheck(), 0);
    check->OnClick(cell, outside);
    EXPECT_EQ(check->GetCheck(), 0);
    EXPECT_TRUE(check->Edit(2, 1, cell, outside, 1, 0));  // empty text, no hit: nothing
    EXPECT_EQ(grid.notes.size(), 3u);

    // A disabled check cell ignores clicks on its box.
    grid.SetItemState(2, 1, CellState::Disabled);
    check->OnClick(cell, inBox);
    EXPECT_EQ(check->GetCheck(), 0);
}

}  // namespace
