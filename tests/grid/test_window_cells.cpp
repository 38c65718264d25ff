// Cells drawn into a memory DC and checked by pixels where their drawing is
// fixed: background and selection fills, the focus frame, the raised border
// of fixed cells, the check box and its glyph, at DPI factors 1.0 and 2.0.
// Colours come from GetSysColor; glyph shapes depend on the font and are
// only counted.
#include <gtest/gtest.h>

#include "GridCellCheck.h"
#include "PngWriter.h"
#include "UiText.h"
#include "VexaGridCtrl.h"
#include "WindowTest.h"

namespace {

const COLORREF Outside = RGB(1, 2, 3);  // the canvas around the cells

struct Dpi {
    int density;
    double factor;
};

class CellPixels : public ::testing::TestWithParam<Dpi> {
protected:
    void SetUp() override { DpiScale::OverrideDensityForTest(GetParam().density, GetParam().density); }
    void TearDown() override { DpiScale::OverrideDensityForTest(0, 0); }
};

TEST_P(CellPixels, FactorAndDefaultFont)
{
    EXPECT_EQ(DpiScale::Instance().Factor(), GetParam().factor);
    CVexaGridCtrl grid(2, 2, 1, 1);
    EXPECT_EQ(grid.GetDefaultCell(FALSE, FALSE)->GetFont()->lfHeight, static_cast<LONG>(-13 * GetParam().factor));
    // the font object is the LOGFONTW's
    LOGFONTW made{};
    grid.GetDefaultCell(FALSE, FALSE)->GetFontObject()->GetLogFont(&made);
    EXPECT_EQ(made.lfHeight, static_cast<LONG>(-13 * GetParam().factor));
}

TEST_P(CellPixels, PlainFocusedSelectedAndFixedCells)
{
    CVexaGridCtrl grid(3, 3, 1, 1);
    MemoryCanvas canvas(200, 100, Outside);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW), text = ::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), highlight = ::GetSysColor(COLOR_HIGHLIGHT);

    // a plain cell with its default markers fills like its default cell,
    // one pixel beyond its rectangle at right and bottom
    const RECT plain{10, 10, 59, 29};
    ASSERT_TRUE(grid.GetCell(1, 1)->Draw(canvas.dc(), 1, 1, plain, TRUE));
    EXPECT_EQ(canvas.Pixel(10, 10), window);
    EXPECT_EQ(canvas.Pixel(59, 29), window);
    EXPECT_EQ(canvas.Pixel(60, 30), Outside);
    EXPECT_EQ(canvas.Pixel(9, 10), Outside);

    // focused: a frame in the text colour round the rectangle (grid lines on)
    grid.SetFocusCell(1, 2);
    const RECT focused{70, 10, 119, 29};
    ASSERT_TRUE(grid.GetCell(1, 2)->Draw(canvas.dc(), 1, 2, focused, TRUE));
    EXPECT_EQ(canvas.Pixel(70, 20), text);
    EXPECT_EQ(canvas.Pixel(118, 20), text);
    EXPECT_EQ(canvas.Pixel(90, 10), text);
    EXPECT_EQ(canvas.Pixel(90, 28), text);
    EXPECT_EQ(canvas.Pixel(72, 12), window);
    EXPECT_EQ(canvas.Pixel(119, 20), window);  // outside the frame, inside the fill

    // selected: the highlight colour
    grid.SetItemState(2, 1, CellState::Selected);
    const RECT selected{10, 40, 59, 59};
    ASSERT_TRUE(grid.GetCell(2, 1)->Draw(canvas.dc(), 2, 1, selected, FALSE));
    EXPECT_EQ(canvas.Pixel(12, 42), highlight);
    EXPECT_EQ(canvas.Pixel(59, 59), highlight);

    // fixed: face colour inside a raised border
    const RECT fixed{70, 40, 119, 59};
    ASSERT_TRUE(grid.GetCell(0, 1)->Draw(canvas.dc(), 0, 1, fixed, TRUE));
    EXPECT_EQ(canvas.Pixel(70, 50), ::GetSysColor(COLOR_BTNHIGHLIGHT));  // left edge
    EXPECT_EQ(canvas.Pixel(90, 40), ::GetSysColor(COLOR_BTNHIGHLIGHT));  // top edge
    EXPECT_EQ(canvas.Pixel(119, 50), ::GetSysColor(COLOR_3DDKSHADOW));   // right edge
    EXPECT_EQ(canvas.Pixel(90, 59), ::GetSysColor(COLOR_3DDKSHADOW));    // bottom edge
    EXPECT_EQ(canvas.Pixel(75, 45), face);

    // an own back colour
    grid.SetItemBkColour(2, 2, RGB(200, 10, 10));
    const RECT red{130, 40, 179, 59};
    ASSERT_TRUE(grid.GetCell(2, 2)->Draw(canvas.dc(), 2, 2, red, FALSE));
    EXPECT_EQ(canvas.Pixel(140, 50), RGB(200, 10, 10));

    // nothing for an empty rectangle or without a DC
    EXPECT_FALSE(grid.GetCell(1, 1)->Draw(canvas.dc(), 1, 1, RECT{5, 5, 5, 20}, TRUE));
    EXPECT_FALSE(grid.GetCell(1, 1)->Draw(nullptr, 1, 1, plain, TRUE));
}

TEST_P(CellPixels, CheckBoxAndGlyphs)
{
    CVexaGridCtrl grid(2, 4, 1, 0);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const LONG rowHeight = static_cast<LONG>(24 * GetParam().factor);
    const LONG width = static_cast<LONG>(60 * GetParam().factor);
    MemoryCanvas canvas(4 * width + 20, rowHeight + 20, Outside);
    int inkOf[3] = {0, 0, 0};
    for (int state = 0; state < 3; ++state) {
        ASSERT_TRUE(grid.SetCellType(1, state, RUNTIME_CLASS(CGridCellCheck)));
        auto* check = static_cast<CGridCellCheck*>(grid.GetCell(1, state));
        check->SetCheck(state);
        const RECT cell{10 + state * width, 10, 10 + (state + 1) * width - 1, 10 + rowHeight - 1};
        check->Draw(canvas.dc(), 1, state, cell, TRUE);
        RECT box;
        check->GetCheckPlacement(&box);
        // centred, as the geometry says for a cell without text
        EXPECT_EQ(box.top, cell.top + (cell.bottom - cell.top - (box.bottom - box.top)) / 2) << state;
        // the frame control marks the box's edges; beside it the cell's fill
        EXPECT_NE(canvas.Pixel(box.left, (box.top + box.bottom) / 2), window) << state;
        EXPECT_NE(canvas.Pixel((box.left + box.right) / 2, box.top), window) << state;
        EXPECT_EQ(canvas.Pixel(box.left - 2, (box.top + box.bottom) / 2), Outside)
            << state;  // left of the box: nothing
        EXPECT_EQ(canvas.Pixel(box.right + 2, (box.top + box.bottom) / 2), window) << state;
        RECT inner = box;
        ::InflateRect(&inner, -3, -3);
        inkOf[state] = canvas.CountNot(inner, window);
    }
    png::Write(ScreensDir() + (GetParam().density == 96 ? "/check_cells_1x.png" : "/check_cells_2x.png"),
               canvas.width(), canvas.height(), canvas.bits());
    // inside the box the glyph adds ink to the empty box's: U+221A a little,
    // U+25A0 (a filled square) more
    EXPECT_GT(inkOf[1], inkOf[0] + 3);
    EXPECT_GT(inkOf[2], inkOf[1]);
    // disabled: an inactive box, no longer the enabled one's white inside
    ASSERT_TRUE(grid.SetCellType(1, 3, RUNTIME_CLASS(CGridCellCheck)));
    auto* disabled = static_cast<CGridCellCheck*>(grid.GetCell(1, 3));
    grid.SetItemState(1, 3, CellState::Disabled);
    const RECT cell{10 + 3 * width, 10, 10 + 4 * width - 1, 10 + rowHeight - 1};
    disabled->Draw(canvas.dc(), 1, 3, cell, TRUE);
    RECT box;
    disabled->GetCheckPlacement(&box);
    EXPECT_NE(canvas.Pixel((box.left + box.right) / 2, (box.top + box.bottom) / 2), window);
    // and ignores clicks
    disabled->OnClick(cell, POINT{(box.left + box.right) / 2 - cell.left, (box.top + box.bottom) / 2 - cell.top});
    EXPECT_EQ(disabled->GetCheck(), 0);
}

TEST_P(CellPixels, CheckBoxInALowRowKeepsTheFactorsInset)
{
    CVexaGridCtrl grid(2, 1, 1, 0);
    ASSERT_TRUE(grid.SetCellType(1, 0, RUNTIME_CLASS(CGridCellCheck)));
    auto* check = static_cast<CGridCellCheck*>(grid.GetCell(1, 0));
    check->SetText(L"tag");
    const int d = static_cast<int>(GetParam().factor);
    const RECT cell{10, 10, 110, 10 + DpiScale::SystemMetric(SM_CXHSCROLL) - 2 * d - 2};  // H < s < W
    MemoryCanvas canvas(130, 40, Outside);
    check->Draw(canvas.dc(), 1, 0, cell, TRUE);
    RECT box;
    check->GetCheckPlacement(&box);
    EXPECT_EQ(box.top, cell.top + d);
    EXPECT_EQ(box.bottom, cell.bottom - d);
    EXPECT_EQ(box.left, cell.left + static_cast<LONG>(check->GetMargin()));
    EXPECT_EQ(box.right - box.left, box.bottom - box.top);
    EXPECT_NE(canvas.Pixel(box.left, box.top + 1), ::GetSysColor(COLOR_WINDOW));
    // the text's fill starts right of the box
    EXPECT_EQ(canvas.Pixel(box.right + 1, cell.top + 1), ::GetSysColor(COLOR_WINDOW));
}

TEST_P(CellPixels, PrintedCellsFillOnlyWhatDiffersFromTheDefault)
{
    CVexaGridCtrl grid(2, 2, 1, 0);
    grid.SetItemText(1, 1, L"DB1.Motor");
    MemoryCanvas canvas(200, 60, Outside);
    const RECT plain{10, 10, 99, 29};
    ASSERT_TRUE(grid.GetCell(1, 1)->PrintCell(canvas.dc(), 1, 1, plain));
    EXPECT_EQ(canvas.Pixel(12, 12), Outside);                        // the default back colour is not printed
    EXPECT_GT(canvas.CountNot(RECT{10, 10, 100, 30}, Outside), 10);  // the text is

    const RECT fixed{110, 10, 189, 29};
    ASSERT_TRUE(grid.GetCell(0, 1)->PrintCell(canvas.dc(), 0, 1, fixed));
    EXPECT_EQ(canvas.Pixel(115, 15), ::GetSysColor(COLOR_BTNFACE));  // a fixed cell's back colour is
    EXPECT_EQ(canvas.Pixel(110, 20), ::GetSysColor(COLOR_BTNHIGHLIGHT));

    grid.SetItemBkColour(1, 0, RGB(0, 0, 200));
    const RECT coloured{10, 35, 99, 54};
    ASSERT_TRUE(grid.GetCell(1, 0)->PrintCell(canvas.dc(), 1, 0, coloured));
    EXPECT_EQ(canvas.Pixel(12, 37), RGB(0, 0, 200));
    EXPECT_FALSE(grid.GetCell(1, 0)->PrintCell(nullptr, 1, 0, coloured));
}

INSTANTIATE_TEST_SUITE_P(Factors, CellPixels, ::testing::Values(Dpi{96, 1.0}, Dpi{216, 2.0}),
                         [](const ::testing::TestParamInfo<Dpi>& info) {
                             return info.param.density == 96 ? std::string("Factor1") : std::string("Factor2");
                         });

}  // namespace
