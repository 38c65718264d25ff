// The grid's layout without a window: top-left cell, origins, visible ranges,
// cell from point, scroll bars and scroll codes, EnsureVisible, the wheel,
// expanding and auto-sizing, hidden rows and grids past 65,536 rows.
#include <gtest/gtest.h>

#include "LayoutGrid.h"

namespace {

// rows x cols cells of w x h pixels in a window of outerW x outerH.
void Shape(LayoutGrid& grid, int w, int h, int outerW, int outerH)
{
    grid.UniformSizes(w, h);
    grid.SetOuterSize(outerW, outerH);
}

TEST(GridLayout, LeftColumnPartlyScrolledOutOrWholeColumns)
{
    // Columns are 50 wide after a 50-wide fixed column, so column 1 covers scroll positions 0 to
    // 49. With smooth scrolling the left column is drawn partly cut off: position 10 puts its
    // origin at 50 - 10 = 40, and position 60 puts column 2 at 50 - (60 - 50) = 40. Without smooth
    // scrolling the left column starts flush at the fixed edge, x = 50.
    struct Case {
        bool smooth;
        int pos, leftCol, leftX;
    } cases[] = {
        {true, 0, 1, 50},  {true, 10, 1, 40}, {false, 10, 1, 50},
        {true, 50, 2, 50}, {true, 60, 2, 40}, {false, 60, 2, 50},
    };
    for (const Case& c : cases) {
        LayoutGrid grid(5, 6, 1, 1);
        Shape(grid, 50, 20, 200, 150);
        grid.SetSmoothHorzScroll(c.smooth ? TRUE : FALSE);
        ASSERT_TRUE(grid.GetScrollBarState() & GridBarState::HorzShown);
        grid.Thumb(GridBar::Horz, c.pos);
        const CCellID topLeft = grid.GetTopleftNonFixedCell();
        EXPECT_EQ(topLeft.col, c.leftCol) << c.pos;
        POINT origin{};
        ASSERT_TRUE(grid.GetCellOrigin(1, c.leftCol, &origin));
        EXPECT_EQ(origin.x, c.leftX) << c.pos << " smooth " << c.smooth;
        // columns left of the left one have no origin; fixed ones keep theirs
        EXPECT_FALSE(grid.GetCellOrigin(1, c.leftCol - 1, &origin) && c.leftCol - 1 >= 1);
        // The fixed corner cell keeps x = 0 at every scroll position in the cases.
        ASSERT_TRUE(grid.GetCellOrigin(0, 0, &origin));
        EXPECT_EQ(origin.x, 0);
    }
}

TEST(GridLayout, VerticalScrollingIsByWholeRows)
{
    // Rows are 20 high and any position past a row's top skips that row whole. Positions 1 to 20
    // all give row 2 and 21 to 40 give row 3, so the top row is 1 + ceil(pos / 20).
    struct Case {
        int pos, topRow;
    } cases[] = {{0, 1}, {1, 2}, {19, 2}, {20, 2}, {21, 3}, {40, 3}};
    for (const Case& c : cases) {
        LayoutGrid grid(10, 3, 1, 0);
        Shape(grid, 50, 20, 300, 100);
        grid.Thumb(GridBar::Vert, c.pos);
        EXPECT_EQ(grid.GetTopleftNonFixedCell().row, c.topRow) << c.pos;
        RECT rect{};
        // The top row sits right under the 20-pixel fixed row, and GetCellRect's bottom is
        // inclusive: 20 + 20 - 1 = 39.
        ASSERT_TRUE(grid.GetCellRect(c.topRow, 0, &rect));
        EXPECT_EQ(rect.top, 20);
        EXPECT_EQ(rect.bottom, 39);
    }
}

TEST(GridLayout, NoScrollBarsWhenFixedCellsFillTheClient)
{
    // Ten fixed rows are 200 high and ten fixed columns 500 wide, more than the 200 x 100 window,
    // so nothing is left to scroll. The mask 0x3 keeps the two bar bits.
    LayoutGrid grid(30, 30, 10, 10);
    Shape(grid, 50, 20, 200, 100);
    EXPECT_EQ(grid.GetScrollBarState() & 0x3u, 0u);
    EXPECT_FALSE(grid.bars[GridBar::Horz].shown);
    EXPECT_FALSE(grid.bars[GridBar::Vert].shown);

    // the same grid with one fixed row and column needs both
    LayoutGrid other(30, 30, 1, 1);
    Shape(other, 50, 20, 200, 100);
    EXPECT_EQ(other.GetScrollBarState() & 0x3u, 0x3u);
    // maxima: scroll height - 1 and scroll width
    EXPECT_EQ(other.GetScrollMax(GridBar::Vert), 29 * 20 - 1);
    EXPECT_EQ(other.GetScrollMax(GridBar::Horz), 29 * 50);
    EXPECT_EQ(other.bars[GridBar::Vert].page, 100 - 17 - 20);
    EXPECT_EQ(other.bars[GridBar::Horz].page, 200 - 17 - 50);
}

TEST(GridLayout, OneBarCanMakeTheOtherNecessary)
{
    // rows fit until the horizontal bar takes 17 pixels of height
    LayoutGrid grid(5, 5, 1, 1);
    // Five columns of 50 are 250 wide, more than 200, so the horizontal bar shows. The 100 pixels
    // of rows then no longer fit in the 93 left, and the vertical bar follows. With four columns,
    // 200 fits exactly and neither bar shows.
    Shape(grid, 50, 20, 200, 110);
    EXPECT_EQ(grid.GetScrollBarState() & 0x3u, 0x3u);
    LayoutGrid fits(5, 4, 1, 1);
    Shape(fits, 50, 20, 200, 110);
    EXPECT_EQ(fits.GetScrollBarState() & 0x3u, 0u);
}

TEST(GridLayout, StructureChangesResetTheScrollBars)
{
    LayoutGrid grid(1, 2, 1, 0);
    Shape(grid, 50, 20, 200, 100);
    EXPECT_FALSE(grid.bars[GridBar::Vert].shown);
    // Ten inserts make eleven rows and a virtual height of 220. The maximum is 220 less the fixed
    // row less one, 199. Deleting the scrollable rows brings it back to 0.
    for (int i = 0; i < 10; ++i) grid.InsertRow(_T("r"));
    EXPECT_TRUE(grid.bars[GridBar::Vert].shown);
    EXPECT_EQ(grid.GetScrollMax(GridBar::Vert), grid.GetVirtualHeight() - 20 - 1);
    grid.DeleteNonFixedRows();
    EXPECT_FALSE(grid.bars[GridBar::Vert].shown);
    EXPECT_EQ(grid.GetScrollMax(GridBar::Vert), 0);
    // a wider column brings the horizontal bar
    ASSERT_TRUE(grid.SetColumnWidth(1, 500));
    EXPECT_TRUE(grid.bars[GridBar::Horz].shown);
    // without redrawing nothing is recomputed
    grid.SetRedraw(FALSE);
    grid.SetColumnWidth(1, 10);
    EXPECT_TRUE(grid.bars[GridBar::Horz].shown);
    // Passing TRUE twice recomputes the bars from the width set while redraw was off, and a
    // 10-pixel column no longer needs the horizontal bar.
    grid.SetRedraw(TRUE, TRUE);
    EXPECT_FALSE(grid.bars[GridBar::Horz].shown);
}

TEST(GridLayout, WheelDeltasToScrollMessages)
{
    // With a positive lines-per-notch value the count is |delta| x lines / 120, truncated: 3 x 60
    // / 120 = 1 and 3 x 39 / 120 = 0. With -1 it scrolls by pages, |delta| / 120, so 360 gives 3.
    // A positive delta scrolls up.
    struct Case {
        int lines, delta;
        UINT code;
        int count;
    } cases[] = {
        {3, 60, GridScrollCode::LineUp, 1},      {3, -240, GridScrollCode::LineDown, 6},
        {3, 120, GridScrollCode::LineUp, 3},     {3, 39, GridScrollCode::LineDown, 0},
        {1, -120, GridScrollCode::LineDown, 1},  {-1, 240, GridScrollCode::PageUp, 2},
        {-1, -360, GridScrollCode::PageDown, 3}, {-1, 60, GridScrollCode::PageDown, 0},
    };
    for (const Case& c : cases) {
        const CGridLayout::WheelScroll s = CGridLayout::WheelToScroll(c.delta, c.lines);
        EXPECT_EQ(s.count, c.count) << c.lines << " " << c.delta;
        // A zero count scrolls nothing, so its code is not checked.
        if (c.count > 0) EXPECT_EQ(s.code, c.code) << c.lines << " " << c.delta;
    }
}

TEST(GridLayout, ScrollCodesMoveByRowsPagesAndEnds)
{
    LayoutGrid grid(50, 3, 1, 1);
    Shape(grid, 50, 20, 200, 117);  // client 183 x 117 - nothing: no horizontal bar
    ASSERT_TRUE(grid.bars[GridBar::Vert].shown);
    ASSERT_FALSE(grid.bars[GridBar::Horz].shown);
    // At position 0, LineUp leaves the position where it is.
    grid.OnVScroll(GridScrollCode::LineUp);
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Vert), 0);
    grid.OnVScroll(GridScrollCode::LineDown);
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Vert), 20);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 2);
    // A page is the client height less the 20-pixel fixed row, 97, so PageDown goes from 20 to
    // 117.
    grid.OnVScroll(GridScrollCode::PageDown);
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Vert), 20 + 117 - 20);
    grid.OnVScroll(GridScrollCode::LineUp);
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Vert), 20 + 117 - 20 - 20);
    // Bottom is the scroll height 49 x 20 = 980 less one page, 883, which brings row 49 into view.
    // By now at least one full invalidation has been counted.
    grid.OnVScroll(GridScrollCode::Bottom);
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Vert), 49 * 20 - 97);
    EXPECT_EQ(grid.GetVisibleNonFixedCellRange().GetMaxRow(), 49);
    EXPECT_GT(grid.fullInvalidations, 0);
    grid.OnVScroll(GridScrollCode::LineDown);  // at the end: stays
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Vert), 49 * 20 - 97);
    grid.OnVScroll(GridScrollCode::Top);
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Vert), 0);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 1);
}

TEST(GridLayout, LineLeftAndRightAlignColumnsAtTheFixedEdge)
{
    LayoutGrid grid(3, 8, 1, 1);
    Shape(grid, 50, 20, 200, 100);
    grid.SetColumnWidth(2, 0);  // hidden: passed over
    // Position 10 cuts 10 pixels off column 1, so LineDown scrolls only its remaining 40 and
    // leaves the offset at 0. The next LineDown passes over zero-width column 2 and scrolls column
    // 3's 50, leaving column 4 at the left edge.
    grid.Thumb(GridBar::Horz, 10);
    grid.OnHScroll(GridScrollCode::LineDown);  // rest of column 1
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Horz), 50);
    EXPECT_EQ(grid.GetHorzScrollOffset(), 0);
    grid.OnHScroll(GridScrollCode::LineDown);  // column 2 is hidden: column 3's width
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Horz), 100);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().col, 4);
    grid.OnHScroll(GridScrollCode::LineUp);
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Horz), 50);
    grid.Thumb(GridBar::Horz, 30);  // column 1 cut off by 30: back to 0
    grid.OnHScroll(GridScrollCode::LineUp);
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Horz), 0);
}

TEST(GridLayout, VisibleAndUnobstructedRanges)
{
    // After the 20-pixel fixed row, rows 1 to 4 end at 99 and row 5 spans 100 to 119. A 110-high
    // client therefore shows row 5 only in part: it is visible but not unobstructed. Column 4
    // spans 200 to 249 and is cut off the same way in a 225-wide client.
    struct Case {
        int clientH, clientW;
        int maxRow, unobstructedRow, maxCol, unobstructedCol;
    } cases[] = {
        {100, 200, 4, 4, 3, 3},
        {110, 225, 5, 4, 4, 3},
        {10, 30, 1, 1, 1, 1},  // the fixed cells take it all: never below the first
    };
    for (const Case& c : cases) {
        LayoutGrid grid(20, 8, 1, 1);
        // both bars show: the client is the outer size less 17 each way
        Shape(grid, 50, 20, c.clientW + 17, c.clientH + 17);
        RECT rect{};
        const CCellRange range = grid.GetVisibleNonFixedCellRange(&rect);
        EXPECT_EQ(range.GetMinRow(), 1);
        EXPECT_EQ(range.GetMinCol(), 1);
        EXPECT_EQ(range.GetMaxRow(), c.maxRow) << c.clientH;
        EXPECT_EQ(range.GetMaxCol(), c.maxCol) << c.clientW;
        const CCellRange whole = grid.GetUnobstructedNonFixedCellRange();
        EXPECT_EQ(whole.GetMaxRow(), c.unobstructedRow) << c.clientH;
        EXPECT_EQ(whole.GetMaxCol(), c.unobstructedCol) << c.clientW;
    }
}

TEST(GridLayout, CellFromPointWithFixedFrozenAndMergedCells)
{
    LayoutGrid grid(10, 10, 1, 1);
    Shape(grid, 50, 20, 300, 150);
    // Frozen counts add one row and one column after the fixed ones that stay in place when
    // scrolling, as the checks below show. ResetScrollBars recomputes the bars with them.
    ASSERT_TRUE(grid.SetFrozenCounts(1, 1));
    grid.ResetScrollBars();
    ASSERT_EQ(grid.AddMergedRange(CCellRange(3, 3, 4, 4)), 0);
    // A point in a merged range reports the range's top-left cell and, through last, its
    // bottom-right: (210, 90) lies in cell (4, 4) of range 3..4. A coordinate outside the grid
    // gives -1 on that axis only. With allowFixed FALSE, frozen cell (1, 1) is refused like the
    // fixed one.
    struct Case {
        LONG x, y;
        BOOL allowFixed;
        CCellID expected, last;
    } cases[] = {
        {10, 10, TRUE, {0, 0}, {0, 0}},      {60, 10, TRUE, {0, 1}, {0, 1}},      {110, 30, TRUE, {1, 2}, {1, 2}},
        {10, 10, FALSE, {-1, -1}, {-1, -1}}, {-1, 5, TRUE, {0, -1}, {0, -1}},     {210, 90, TRUE, {3, 3}, {4, 4}},
        {1000, 30, TRUE, {1, -1}, {1, -1}},  {60, 25, FALSE, {-1, -1}, {-1, -1}},
    };
    for (const Case& c : cases) {
        CCellID last;
        const CCellID cell = grid.GetCellFromPt(POINT{c.x, c.y}, c.allowFixed, &last);
        EXPECT_EQ(cell, c.expected) << c.x << "," << c.y;
        EXPECT_EQ(last, c.last) << c.x << "," << c.y;
    }
    // scrolled by two rows: frozen row 1 stays, the row below it is row 4
    grid.Thumb(GridBar::Vert, 40);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 4);
    // At position 40 the scrollable rows 2 and 3 are scrolled out. Fixed row 0 covers y 0 to 19,
    // frozen row 1 covers 20 to 39, and row 4 starts at 40.
    EXPECT_EQ(grid.GetCellFromPt(POINT{260, 45}).row, 4);
    EXPECT_EQ(grid.GetCellFromPt(POINT{260, 25}).row, 1);
    const CCellRange visible = grid.GetVisibleNonFixedCellRange();
    EXPECT_EQ(visible.GetMinRow(), 1);  // the first frozen row
    EXPECT_FALSE(grid.IsCellVisible(3, 3));
    EXPECT_TRUE(grid.IsCellVisible(1, 3));
    EXPECT_TRUE(grid.IsCellVisible(4, 3));
}

TEST(GridLayout, HiddenRowsAreSkippedByLinesAndPoints)
{
    // Only rows 0, 1, 50000 and 100000 have height; all others get 0 and are hidden. Redraw is off
    // while the heights are set and turned back on once to recompute.
    const int rows = 100001;
    LayoutGrid grid(rows, 2, 1, 1);
    grid.SetRedraw(FALSE);
    for (int r = 0; r < rows; ++r) grid.SetRowHeight(r, (r == 0 || r == 1 || r == 50000 || r == 100000) ? 20 : 0);
    grid.SetColumnWidth(0, 50);
    grid.SetColumnWidth(1, 50);
    grid.SetRedraw(TRUE, TRUE);
    grid.SetOuterSize(200, 50);
    ASSERT_TRUE(grid.bars[GridBar::Vert].shown);
    // 80 is the four rows of 20; hidden rows add nothing.
    EXPECT_EQ(grid.GetVirtualHeight(), 80);
    EXPECT_EQ(grid.GetCellFromPt(POINT{60, 25}).row, 1);
    // Each LineDown moves by the next visible row's 20, passing over the 49,998 hidden rows
    // between row 1 and row 50000.
    grid.OnVScroll(GridScrollCode::LineDown);
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Vert), 20);
    EXPECT_EQ(grid.GetCellFromPt(POINT{60, 25}).row, 50000);
    EXPECT_TRUE(grid.IsCellVisible(50000, 1));
    RECT rect{};
    ASSERT_TRUE(grid.GetCellRect(50000, 1, &rect));
    EXPECT_EQ(rect.top, 20);
    grid.OnVScroll(GridScrollCode::LineDown);
    EXPECT_EQ(grid.GetCellFromPt(POINT{60, 25}).row, 100000);
    grid.OnVScroll(GridScrollCode::LineUp);
    EXPECT_EQ(grid.GetCellFromPt(POINT{60, 25}).row, 50000);
    grid.OnVScroll(GridScrollCode::LineUp);
    EXPECT_EQ(grid.GetCellFromPt(POINT{60, 25}).row, 1);
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Vert), 0);
}

TEST(GridLayout, MoreThan65536RowsScrollAndEnsureVisible)
{
    const int rows = 70001;
    LayoutGrid grid(rows, 3, 1, 1);
    Shape(grid, 60, 20, 300, 217);
    // 70,000 scrollable rows of 20 give a maximum of 1,399,999, more than 16 bits can hold.
    EXPECT_EQ(grid.GetScrollMax(GridBar::Vert), (rows - 1) * 20 - 1);
    // EnsureVisible returns TRUE here because it scrolled, and FALSE when the cell is already in
    // view, as the last check shows.
    EXPECT_TRUE(grid.EnsureVisible(70000, 2));
    EXPECT_TRUE(grid.IsCellVisible(70000, 2));
    RECT rect{};
    ASSERT_TRUE(grid.GetCellRect(70000, 2, &rect));
    RECT client{};
    grid.GetClientArea(client);
    EXPECT_LE(rect.bottom, client.bottom);
    EXPECT_EQ(grid.GetCellFromPt(POINT{rect.left + 5, rect.top + 5}), CCellID(70000, 2));
    // a row 65,536 rows above is another row
    EXPECT_TRUE(grid.EnsureVisible(70000 - 65536, 1));
    // Rows 4464 and 70000 differ by exactly 65536, so the point check tells them apart only if
    // positions keep all their bits.
    ASSERT_TRUE(grid.GetCellRect(70000 - 65536, 1, &rect));
    EXPECT_EQ(grid.GetCellFromPt(POINT{rect.left + 5, rect.top + 5}), CCellID(70000 - 65536, 1));
    EXPECT_FALSE(grid.IsCellVisible(70000, 1));
    EXPECT_FALSE(grid.EnsureVisible(70000 - 65536, 1));  // already in view
}

TEST(GridLayout, ExpandSpreadsTheSpareAndNeverGoesNegative)
{
    // The spare is the client width less the summed widths, split evenly with integer division,
    // and the first columns take the remainder one pixel each. 67 - 60 = 7 over two columns gives
    // 3 each plus 1 for column 1, so 24 and 33; -7 gives -3 each and -1 more for column 1, so 16
    // and 27. Width 2 makes the spare -40, or -20 each, and column 1's 2 - 20 stops at 0.
    struct Case {
        BOOL includeFixed;
        int widths[3];
        int clientW;
        int expected[3];
    } cases[] = {
        {FALSE, {10, 20, 30}, 67, {10, 24, 33}}, {FALSE, {10, 20, 30}, 53, {10, 16, 27}},
        {TRUE, {10, 20, 30}, 67, {13, 22, 32}},  {FALSE, {10, 2, 30}, 2, {10, 0, 10}},
        {FALSE, {10, 0, 30}, 47, {10, 0, 37}},  // hidden columns stay hidden
    };
    for (const Case& c : cases) {
        LayoutGrid grid(3, 3, 1, 1);
        grid.UniformSizes(10, 20);
        for (int col = 0; col < 3; ++col) grid.SetColumnWidth(col, c.widths[col]);
        grid.SetOuterSize(c.clientW, 200);
        grid.ExpandColumnsToFit(c.includeFixed);
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(grid.GetColumnWidth(col), c.expected[col]) << c.clientW << " col " << col;
    }
    // rows likewise, with the client height
    LayoutGrid grid(4, 2, 1, 1);
    Shape(grid, 50, 20, 120, 100);
    grid.ExpandRowsToFit(FALSE);
    // The spare of 100 - 80 = 20 over rows 1 to 3 is 6 each with 2 left over, so rows 1 and 2 get
    // 27 and row 3 gets 26.
    const int grown[] = {20, 27, 27, 26};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(grid.GetRowHeight(row), grown[row]) << row;
    // a spare of -100 over 4 rows: 25 less each, clamped at 0
    grid.SetOuterSize(120, 0);
    grid.ExpandRowsToFit(TRUE);
    // 20 - 25 stops at 0, while 27 - 25 = 2 and 26 - 25 = 1.
    const int shrunk[] = {0, 2, 2, 1};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(grid.GetRowHeight(row), shrunk[row]) << row;
}

TEST(GridLayout, ExpandLastColumnTakesThePositiveSpare)
{
    LayoutGrid grid(2, 4, 1, 1);
    Shape(grid, 30, 20, 200, 100);
    // Column 3 is hidden, so column 2 is the last column taking the spare: 200 - 90 = 110 added to
    // its 30.
    grid.SetColumnWidth(3, 0);
    grid.ExpandLastColumn();
    EXPECT_EQ(grid.GetColumnWidth(2), 30 + 200 - 90);
    EXPECT_EQ(grid.GetColumnWidth(3), 0);
    // At width 50 the spare is negative and the column keeps its 140.
    grid.SetOuterSize(50, 100);
    grid.ExpandLastColumn();
    EXPECT_EQ(grid.GetColumnWidth(2), 140);
}

TEST(GridLayout, AutoSizeMeasuresCellsAndLeavesHiddenOnesHidden)
{
    LayoutGrid grid(4, 3, 1, 1);
    Shape(grid, 5, 5, 300, 200);
    grid.SetItemText(0, 1, _T("Head"));
    grid.SetItemText(1, 1, _T("a"));
    grid.SetItemText(2, 1, _T("abcdefgh"));
    grid.SetColumnWidth(2, 0);
    // A hidden column and an out-of-range one both return FALSE and keep their width.
    EXPECT_FALSE(grid.AutoSizeColumn(2));
    EXPECT_EQ(grid.GetColumnWidth(2), 0);
    EXPECT_FALSE(grid.AutoSizeColumn(7));
    // Flag 0x2 measures only the scrollable rows, giving the width of "abcdefgh", which is wider
    // than the header. Flag 0x1 then sizes from the header cell alone.
    ASSERT_TRUE(grid.AutoSizeColumn(1, 0x2));  // scrollable rows only
    const int wide = grid.GetCell(2, 1)->GetCellExtent(nullptr).cx;
    EXPECT_EQ(grid.GetColumnWidth(1), wide);
    EXPECT_GT(wide, grid.GetCell(0, 1)->GetCellExtent(nullptr).cx);
    ASSERT_TRUE(grid.AutoSizeColumn(1, 0x1));  // fixed rows only
    EXPECT_EQ(grid.GetColumnWidth(1), grid.GetCell(0, 1)->GetCellExtent(nullptr).cx);
    grid.SetRowHeight(3, 0);
    EXPECT_FALSE(grid.AutoSizeRow(3));
    ASSERT_TRUE(grid.AutoSizeRow(2));
    EXPECT_EQ(grid.GetRowHeight(2), grid.GetCell(2, 1)->GetCellExtent(nullptr).cy);
    // AutoSize keeps the hidden row and column at 0 and sets column 1 back to the widest of its
    // cells.
    grid.AutoSize();
    EXPECT_EQ(grid.GetRowHeight(3), 0);
    EXPECT_EQ(grid.GetColumnWidth(2), 0);
    EXPECT_EQ(grid.GetColumnWidth(1), wide);
}

TEST(GridLayout, ResizeZonesAtColumnAndRowBorders)
{
    // Column 0 ends at x = 50; rows 0 and 1 end at y = 20 and 40. A column border counts only
    // within the fixed row, and a row border only within the fixed column, a few pixels either
    // side (48, 51, 38, 41). The grid's left and top edges and points further off, such as 75, are
    // not zones.
    LayoutGrid grid(5, 5, 1, 1);
    Shape(grid, 50, 20, 300, 200);
    struct Case {
        LONG x, y;
        BOOL column, row;
    } cases[] = {
        {48, 10, TRUE, FALSE},  {51, 10, TRUE, FALSE},  {1, 10, FALSE, FALSE},
        {75, 10, FALSE, FALSE}, {98, 30, FALSE, FALSE}, {10, 38, FALSE, TRUE},
        {10, 41, FALSE, TRUE},  {10, 1, FALSE, FALSE},  {75, 19, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.MouseOverColumnResizeArea(POINT{c.x, c.y}), c.column) << c.x << "," << c.y;
        EXPECT_EQ(grid.MouseOverRowResizeArea(POINT{c.x, c.y}), c.row) << c.x << "," << c.y;
    }
}

TEST(GridLayout, InvalidatingCellsMergedCellsAndRanges)
{
    LayoutGrid grid(20, 5, 1, 1);
    Shape(grid, 50, 20, 300, 200);
    ASSERT_EQ(grid.AddMergedRange(CCellRange(3, 3, 4, 4)), 0);
    struct Case {
        int row, col;
        RECT expected;  // all 0: nothing invalidated
    } cases[] = {
        {2, 2, {100, 40, 150, 60}},
        {4, 4, {150, 60, 250, 100}},  // the merged range's rectangle
        {0, 0, {0, 0, 50, 20}},
        {19, 1, {0, 0, 0, 0}},  // below the client area
    };
    for (const Case& c : cases) {
        grid.areas.clear();
        // The invalidated rectangle has an exclusive right and bottom: cell (2, 2) at 100, 40
        // gives 150, 60. A cell in a merged range invalidates the whole range, x 150 to 250 and y
        // 60 to 100. Row 19 starts at y = 380, past the 200-high client, so nothing is added.
        grid.InvalidateCell(c.row, c.col);
        if (c.expected.right == 0) {
            EXPECT_TRUE(grid.areas.empty()) << c.row;
            continue;
        }
        ASSERT_EQ(grid.areas.size(), 1u) << c.row;
        const RECT& r = grid.areas[0];
        EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
                  std::vector<LONG>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << c.row << "," << c.col;
    }
    grid.areas.clear();
    // The range goes in as one rectangle, from column 1's left at 50 to row 2's bottom at 60.
    grid.InvalidateCellRange(CCellRange(1, 1, 2, 2));
    ASSERT_EQ(grid.areas.size(), 1u);
    EXPECT_EQ(grid.areas[0].left, 50);
    EXPECT_EQ(grid.areas[0].bottom, 60);
    // scrolled by a row: row 1 is no longer visible
    grid.OnVScroll(GridScrollCode::LineDown);
    grid.areas.clear();
    grid.InvalidateCell(1, 1);
    EXPECT_TRUE(grid.areas.empty());
}

TEST(GridLayout, WithoutAWindowNothingIsVisibleAndNothingScrolls)
{
    LayoutGrid grid(5, 5, 1, 1);
    // With no window there is no client area: no cell counts as visible, the scroll position stays
    // 0, and the top-left cell is the first scrollable one.
    grid.hasWindow = false;
    grid.ResetScrollBars();
    EXPECT_FALSE(grid.IsCellVisible(1, 1));
    EXPECT_EQ(grid.GetScrollPos32(GridBar::Vert), 0);
    EXPECT_EQ(grid.GetTopleftNonFixedCell(), CCellID(1, 1));
    // This fails only if EnsureVisible both reports a scroll and leaves the vertical position off
    // 0.
    EXPECT_FALSE(grid.EnsureVisible(4, 4) && grid.GetScrollPos32(GridBar::Vert) != 0);
}

}  // namespace
