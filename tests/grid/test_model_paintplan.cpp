// The paint plan: which cells each step draws and where, the clip box
// skipping rows and columns, fillers, grid lines, merged ranges and the
// frozen separators.
#include <gtest/gtest.h>
#include <vector>

#include "LayoutGrid.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Keeps only the row and column of each planned cell, in plan order, so tests compare the drawing
// sequence and not the rectangles.
Cells CellsOf(const GridPaintPlan::CellGroup& group)
{
    Cells out;
    for (const auto& c : group.cells) out.emplace_back(c.row, c.col);
    return out;
}

// RECT has no equality operator, so the fields are compared one by one.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// 6 x 5 cells of 50 x 20, one fixed row and column, one frozen row, in a
// 300 x 200 client.
void Shape(LayoutGrid& grid)
{
    grid.UniformSizes(50, 20);
    grid.SetFrozenRowCount(1);
    grid.SetOuterSize(300, 200);
}

TEST(GridPaintPlan, StepsDrawTheirCellsInPlace)
{
    LayoutGrid grid(6, 5, 1, 1);
    Shape(grid);
    const GridPaintPlan plan = grid.PlanPaint(RECT{0, 0, 300, 200});
    // The corner step holds the fixed row 0 and the frozen row 1 in fixed column 0, which is 50
    // wide and 2 × 20 tall.
    EXPECT_EQ(CellsOf(plan.corner), (Cells{{0, 0}, {1, 0}}));
    EXPECT_TRUE(Same(plan.corner.drawn, RECT{0, 0, 50, 40}));
    EXPECT_EQ(CellsOf(plan.fixedColumns), (Cells{{2, 0}, {3, 0}, {4, 0}, {5, 0}}));
    // Rows 0 and 1 in columns 1..4 make 8 cells, and rows 2..5 in columns 1..4 make the 16
    // scrolled cells.
    EXPECT_EQ(plan.fixedRows.cells.size(), 8u);
    EXPECT_EQ(plan.scrolled.cells.size(), 16u);
    EXPECT_TRUE(plan.corner.excludeAfter && plan.fixedColumns.excludeAfter && plan.fixedRows.excludeAfter);
    EXPECT_FALSE(plan.scrolled.excludeAfter);
    ASSERT_FALSE(plan.scrolled.cells.empty());
    // Cell (2, 1) starts after the fixed column and the two top rows; right and bottom are one
    // less than where the next cell starts.
    EXPECT_TRUE(Same(plan.scrolled.cells[0].rect, RECT{50, 40, 99, 59}));
    // background: everything, then the corner and the fixed bands
    ASSERT_EQ(plan.background.size(), 4u);
    EXPECT_EQ(plan.background[0].fill, GridPaintPlan::Fill::Normal);
    EXPECT_TRUE(Same(plan.background[1].rect, RECT{0, 0, 50, 20}));
    // The fixed column band runs from the header down to the end of the last row, which is 6 rows
    // × 20 = 120 high; the fixed row band runs to the end of the last column, 5 × 50 = 250 wide.
    EXPECT_TRUE(Same(plan.background[2].rect, RECT{0, 20, 50, 120}));
    EXPECT_TRUE(Same(plan.background[3].rect, RECT{49, 0, 250, 20}));
    EXPECT_TRUE(plan.fillers.empty());  // no filler by default
}

TEST(GridPaintPlan, GridLinesAndFrozenSeparator)
{
    struct Case {
        int lines;
        size_t vertical, horizontal;
    } cases[] = {{3, 4, 5}, {2, 4, 0}, {1, 0, 5}, {0, 0, 0}};
    for (const Case& c : cases) {
        LayoutGrid grid(6, 5, 1, 1);
        Shape(grid);
        grid.SetGridLines(c.lines);
        const GridPaintPlan plan = grid.PlanPaint(RECT{0, 0, 300, 200});
        size_t vertical = 0, horizontal = 0;
        for (const auto& line : plan.gridLines) {
            if (line.from.x == line.to.x) {
                // Vertical lines sit on the last pixel of each scrolled column (99, 149, 199, 249)
                // and run from below the header to the end of the rows.
                EXPECT_EQ((line.from.x + 1) % 50, 0) << line.from.x;
                EXPECT_EQ(line.from.y, 20);
                EXPECT_EQ(line.to.y, 120);
                ++vertical;
            } else {
                EXPECT_EQ((line.from.y + 1) % 20, 0) << line.from.y;
                EXPECT_EQ(line.from.x, 50);
                EXPECT_EQ(line.to.x, 250);
                ++horizontal;
            }
        }
        EXPECT_EQ(vertical, c.vertical) << c.lines;
        EXPECT_EQ(horizontal, c.horizontal) << c.lines;
        // The frozen separator appears in every case, whatever the grid-line setting, and runs
        // across the full 300-pixel client at the bottom of the frozen row.
        ASSERT_EQ(plan.frozenLines.size(), 1u);
        EXPECT_EQ(plan.frozenLines[0].from.y, 40);
        EXPECT_EQ(plan.frozenLines[0].to.x, 300);
    }
}

TEST(GridPaintPlan, ClipBoxHiddenRowsAndScrolling)
{
    LayoutGrid grid(40, 8, 1, 1);
    Shape(grid);
    grid.SetRowHeight(3, 0);
    GridPaintPlan plan = grid.PlanPaint(RECT{60, 50, 120, 70});
    // rows 2 (40..59) and 4 (60..79, row 3 hidden), columns 1 (50..99) and 2
    EXPECT_EQ(CellsOf(plan.scrolled), (Cells{{2, 1}, {2, 2}, {4, 1}, {4, 2}}));
    EXPECT_TRUE(plan.corner.cells.empty());
    EXPECT_TRUE(Same(plan.scrolled.cells[2].rect, RECT{50, 60, 99, 79}));

    // Scrolling 40 pixels passes rows 2 and 4, which are 20 each, and the zero-height row 3, so
    // row 5 is on top; 10 pixels across leaves column 1 partly shown, starting at 50 - 10 = 40.
    grid.Thumb(GridBar::Vert, 40);
    grid.Thumb(GridBar::Horz, 10);
    plan = grid.PlanPaint(RECT{0, 0, 300, 200});
    EXPECT_EQ(plan.topLeft, CCellID(5, 1));
    ASSERT_FALSE(plan.scrolled.cells.empty());
    EXPECT_EQ(plan.scrolled.cells[0].row, 5);
    EXPECT_TRUE(Same(plan.scrolled.cells[0].rect, RECT{40, 40, 89, 59}));
    // the frozen row stays under the fixed one
    EXPECT_EQ(plan.fixedRows.cells[plan.fixedRows.cells.size() - 1].row, 1);
}

TEST(GridPaintPlan, FillersAfterTheLastColumn)
{
    // No frozen row here, so the three columns end at x 150 and each of the four rows gets a
    // filler out to the client's edge.
    LayoutGrid grid(4, 3, 1, 1);
    grid.UniformSizes(50, 20);
    grid.SetOuterSize(300, 200);
    grid.SetNoFiller(FALSE);
    const GridPaintPlan plan = grid.PlanPaint(RECT{0, 0, 300, 200});
    ASSERT_EQ(plan.fillers.size(), 4u);
    EXPECT_TRUE(plan.fillers[0].header);
    EXPECT_TRUE(Same(plan.fillers[0].rect, RECT{150, 0, 298, 19}));
    EXPECT_FALSE(plan.fillers[1].header);
    EXPECT_TRUE(Same(plan.fillers[1].rect, RECT{150, 20, 299, 39}));
    EXPECT_EQ(plan.fillers[3].row, 3);
    // a hidden last column: the fillers follow the last one shown
    grid.SetColumnWidth(2, 0);
    const GridPaintPlan hidden = grid.PlanPaint(RECT{0, 0, 300, 200});
    ASSERT_EQ(hidden.fillers.size(), 4u);
    // With column 2 at zero width, the fillers start where column 1 ends, at 100.
    EXPECT_EQ(hidden.fillers[1].rect.left, 100);
}

TEST(GridPaintPlan, MergedRangesDrawTheirVisiblePart)
{
    LayoutGrid grid(20, 6, 1, 1);
    Shape(grid);
    ASSERT_EQ(grid.AddMergedRange(CCellRange(2, 2, 3, 3)), 0);
    // The second range covers rows 4..9 in columns 1..2, so in the plan it starts below rows 2 and
    // 3, at y 80.
    ASSERT_EQ(grid.AddMergedRange(CCellRange(4, 1, 20 - 11, 2)), 1);
    GridPaintPlan plan = grid.PlanPaint(RECT{0, 0, 300, 200});
    ASSERT_EQ(plan.merged.size(), 2u);
    EXPECT_EQ(plan.merged[0].row, 2);
    EXPECT_TRUE(Same(plan.merged[0].rect, RECT{100, 40, 198, 78}));
    EXPECT_EQ(plan.merged[1].index, 1);
    EXPECT_EQ(plan.merged[1].rect.top, 80);
    // scrolled past the first range's rows: only the second shows, from the top row
    grid.Thumb(GridBar::Vert, 60);
    plan = grid.PlanPaint(RECT{0, 0, 300, 200});
    ASSERT_EQ(plan.merged.size(), 1u);
    EXPECT_EQ(plan.merged[0].index, 1);
    EXPECT_EQ(plan.merged[0].rect.top, 40);
}

TEST(GridPaintPlan, NothingWithoutRedrawOrClip)
{
    LayoutGrid grid(4, 3, 1, 1);
    Shape(grid);
    // An empty clip box plans no scrolled cells, and with redraw off nothing is planned, not even
    // the background.
    EXPECT_TRUE(grid.PlanPaint(RECT{0, 0, 0, 0}).scrolled.cells.empty());
    grid.SetRedraw(FALSE);
    EXPECT_TRUE(grid.PlanPaint(RECT{0, 0, 300, 200}).background.empty());
}

}  // namespace
