// The page setup of printing: room per page, row and column bands of at
// least one row or column, pages across and the page count, for pages of
// every size including none.
#include <gtest/gtest.h>
#include <vector>

#include "LayoutGrid.h"

namespace {

// 1 fixed row of 20 and 1 fixed column of 50; rows of 20, columns of 50.
void Shape(LayoutGrid& grid)
{
    grid.UniformSizes(50, 20);
}

struct Band {
    int first, end;
};

TEST(GridPrintLayout, BandsAndPageCountsForPagesOfEverySize)
{
    struct Case {
        SIZE page;
        int pageHeight, pageWidth;
        std::vector<int> rowBands, columnBands;
    } cases[] = {
        // 300 - 7 lines x 16 - 20 = 168: 8 rows a band; 400 - 8 chars x 8 - 50 = 286: 5 columns
        {{400, 300}, 168, 286, {1, 9, 17, 25}, {1, 6}},
        {{400, 100}, 1, 286, {}, {1, 6}},  // every row its own band
        {{0, 0}, 1, 1, {}, {}},            // no page: one row and one column a band, no division
        {{-5, -5}, 1, 1, {}, {}},
        {{2000, 2000}, 1868, 1886, {1}, {1}},
    };
    for (const Case& c : cases) {
        LayoutGrid grid(31, 11, 1, 1);
        Shape(grid);
        const GridPrintLayout layout = grid.ComputePrintLayout(c.page, SIZE{8, 16});
        EXPECT_EQ(layout.pageHeight, c.pageHeight) << c.page.cx;
        EXPECT_EQ(layout.pageWidth, c.pageWidth) << c.page.cx;
        std::vector<int> rowBands = c.rowBands, columnBands = c.columnBands;
        if (rowBands.empty())
            for (int r = 1; r <= 30; ++r) rowBands.push_back(r);
        if (columnBands.empty())
            for (int col = 1; col <= 10; ++col) columnBands.push_back(col);
        EXPECT_EQ(layout.rowBands, rowBands) << c.page.cx;
        EXPECT_EQ(layout.columnBands, columnBands) << c.page.cx;
        EXPECT_EQ(layout.pagesAcross, static_cast<int>(columnBands.size()));
        EXPECT_EQ(layout.pageCount, static_cast<int>(rowBands.size() * columnBands.size()));
    }
}

TEST(GridPrintLayout, PagesAreNumberedRowBandFirst)
{
    LayoutGrid grid(31, 11, 1, 1);
    Shape(grid);
    const GridPrintLayout layout = grid.ComputePrintLayout(SIZE{400, 300}, SIZE{8, 16});
    ASSERT_EQ(layout.pageCount, 8);
    struct Case {
        int page;
        Band rows, cols;
    } cases[] = {
        {1, {1, 9}, {1, 6}},    {2, {1, 9}, {6, 11}}, {3, {9, 17}, {1, 6}},
        {8, {25, 31}, {6, 11}}, {0, {1, 9}, {1, 6}},  {99, {25, 31}, {6, 11}},
    };
    for (const Case& c : cases) {
        Band rows{}, cols{};
        layout.PageRows(c.page, rows.first, rows.end);
        layout.PageColumns(c.page, cols.first, cols.end);
        EXPECT_EQ(rows.first, c.rows.first) << c.page;
        EXPECT_EQ(rows.end, c.rows.end) << c.page;
        EXPECT_EQ(cols.first, c.cols.first) << c.page;
        EXPECT_EQ(cols.end, c.cols.end) << c.page;
    }
}

TEST(GridPrintLayout, TallRowsHiddenRowsAndGridsWithoutScrolledRows)
{
    LayoutGrid grid(8, 3, 1, 1);
    Shape(grid);
    grid.SetRowHeight(3, 1000);  // taller than a page: a band of its own
    grid.SetRowHeight(5, 0);
    grid.SetRowHeight(6, 0);
    GridPrintLayout layout = grid.ComputePrintLayout(SIZE{400, 300}, SIZE{8, 16});
    EXPECT_EQ(layout.rowBands, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(layout.pageCount, 3);

    // every scrolled row hidden, or none at all: one page of headings
    for (int row = 1; row < 8; ++row) grid.SetRowHeight(row, 0);
    layout = grid.ComputePrintLayout(SIZE{400, 300}, SIZE{8, 16});
    EXPECT_EQ(layout.pageCount, 1);
    LayoutGrid headings(1, 1, 1, 1);
    layout = headings.ComputePrintLayout(SIZE{400, 300}, SIZE{0, 0});
    EXPECT_EQ(layout.pageCount, 1);
    EXPECT_EQ(layout.charSize.cx, 1);
}

TEST(GridPrintLayout, NegativeMarginsKeepTheOldValue)
{
    LayoutGrid grid;
    int m[7];
    grid.GetPrintMarginInfo(m[0], m[1], m[2], m[3], m[4], m[5], m[6]);
    EXPECT_EQ(std::vector<int>(m, m + 7), (std::vector<int>{2, 2, 4, 4, 1, 1, 1}));
    grid.SetPrintMarginInfo(-1, 0, 7, -3, 2, -1, 0);
    grid.GetPrintMarginInfo(m[0], m[1], m[2], m[3], m[4], m[5], m[6]);
    EXPECT_EQ(std::vector<int>(m, m + 7), (std::vector<int>{2, 0, 7, 4, 2, 1, 0}));
}

}  // namespace
