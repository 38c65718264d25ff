// CGridLayout::PlanPaint: the cells, fills and lines of one paint, in the
// order OnDraw draws them (GridPaintPlan.h).
#include <algorithm>
#include <climits>

#include "GridLayout.h"

namespace {

bool IsEmpty(const RECT& r)
{
    // Works on exclusive right and bottom edges. Zero or inverted width or height counts as empty.
    return r.right <= r.left || r.bottom <= r.top;
}

RECT Intersect(const RECT& a, const RECT& b)
{
    // Disjoint inputs give an inverted rectangle. Callers test it with IsEmpty.
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

void Grow(RECT& box, const RECT& cell)
{
    // cell has inclusive right and bottom
    const RECT pixels{cell.left, cell.top, cell.right + 1, cell.bottom + 1};
    // The initial {0, 0, 0, 0} box is replaced rather than joined, so the origin is not pulled
    // into the bounding box.
    if (IsEmpty(box)) {
        box = pixels;
        return;
    }
    box = RECT{std::min(box.left, pixels.left), std::min(box.top, pixels.top), std::max(box.right, pixels.right),
               std::max(box.bottom, pixels.bottom)};
}

}  // namespace

template <class F> void CGridLayout::ForVisibleRows(int first, int end, int y, const RECT& clip, F&& each) const
{
    // end is clamped to the row count. int64_t for top keeps the running sum of heights from
    // overflowing.
    end = std::min(end, m_nRows);
    int64_t top = y;
    // nextNonZero moves straight to the next row of nonzero height, so hidden rows cost no steps.
    for (size_t row = m_arRowHeights.nextNonZero(static_cast<size_t>(std::max(first, 0)));
         row < static_cast<size_t>(std::max(end, 0)); row = m_arRowHeights.nextNonZero(row + 1)) {
        const int height = static_cast<int>(m_arRowHeights[row]);
        // Rows above the clip still advance top. With y = 0, heights of 20 and clip.top = 30, row
        // 0 (0..20) is skipped and row 1 (20..40) is reported.
        if (top >= clip.bottom) break;
        if (top + height > clip.top) each(static_cast<int>(row), static_cast<int>(top), height);
        top += height;
    }
}

template <class F> void CGridLayout::ForVisibleColumns(int first, int end, int x, const RECT& clip, F&& each) const
{
    end = std::min(end, m_nCols);
    int64_t left = x;
    // Unlike rows, columns are walked one by one, and each width of 0 or less is skipped.
    for (int col = std::max(first, 0); col < end; ++col) {
        const int width = GetColumnWidth(col);
        if (width <= 0) continue;
        if (left >= clip.right) break;
        if (left + width > clip.left) each(col, static_cast<int>(left), width);
        left += width;
    }
}

void CGridLayout::PlanGroup(GridPaintPlan::CellGroup& group, int firstRow, int endRow, int y, int firstCol, int endCol,
                            int x, const RECT& clip) const
{
    // Rows are the outer loop, so each group's cells come row by row. PlanFillers depends on this
    // to find the last cell of each row.
    ForVisibleRows(firstRow, endRow, y, clip, [&](int row, int top, int height) {
        ForVisibleColumns(firstCol, endCol, x, clip, [&](int col, int left, int width) {
            // Cell rectangles are inclusive: a width of 30 at left 10 gives right = 39.
            const RECT rect{left, top, left + width - 1, top + height - 1};
            group.cells.push_back({row, col, rect});
            Grow(group.drawn, rect);
        });
    });
}

void CGridLayout::PlanFillers(GridPaintPlan& plan, const RECT& client) const
{
    if (m_bNoFiller) return;
    // When every column is hidden, lastCol is -1 and no filler is planned.
    int lastCol = m_nCols - 1;  // hidden columns at the end do not count
    while (lastCol >= 0 && GetColumnWidth(lastCol) <= 0) --lastCol;
    // after the last column of a row, when it ends left of the client right
    const auto follow = [&](const GridPaintPlan::CellGroup& group, bool header) {
        for (size_t i = 0; i < group.cells.size(); ++i) {
            const GridPaintPlan::CellDraw& cell = group.cells[i];
            // A cell is the last of its row when the next planned cell is in another row or there
            // is none.
            const bool lastOfRow = i + 1 == group.cells.size() || group.cells[i + 1].row != cell.row;
            // A filler is planned only after the last visible column, and only when that column
            // ends left of the client's right edge.
            if (!lastOfRow || cell.col != lastCol || cell.rect.right >= client.right) continue;
            // The filler spans from one pixel past the cell to the client's right edge, less 2 for
            // a header and 1 otherwise. It keeps the cell's top and bottom.
            const RECT rect{cell.rect.right + 1, cell.rect.top, client.right - (header ? 2 : 1), cell.rect.bottom};
            plan.fillers.push_back({rect, header, cell.row, cell.col});
        }
    };
    // Only the fixed-row headings and the scrolled rows get fillers. Corner and fixed-column cells
    // never reach the last column.
    follow(plan.fixedRows, true);
    follow(plan.scrolled, false);
}

void CGridLayout::PlanLines(GridPaintPlan& plan, const RECT& client) const
{
    const RECT& vis = plan.visibleRect;
    const int fixedW = GetFixedColumnWidth(), fixedH = GetFixedRowHeight();
    const int fixedWAll = GetFixedColumnWidth(TRUE), fixedHAll = GetFixedRowHeight(TRUE);
    // A near-unbounded clip makes every line of each span planned, whatever the paint's clip box.
    const RECT all{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    // frozen rows and columns count as scrolled here
    if (m_nGridLines == 3 || m_nGridLines == 2) {
        const auto line = [&](int, int left, int width) {
            // Each vertical line sits on a column's last pixel and runs from the fixed row edge
            // down to the bottom of the visible rectangle.
            const LONG x = left + width - 1;
            plan.gridLines.push_back({POINT{x, fixedH}, POINT{x, vis.bottom}});
        };
        // Frozen columns are walked first from the fixed edge, then the scrolled columns from
        // their shifted origin. The fixed columns themselves get no lines here.
        ForVisibleColumns(m_nFixedCols, FirstScrolledColumn(), fixedW, all, line);
        ForVisibleColumns(plan.topLeft.col, plan.visible.GetMaxCol() + 1, fixedWAll + m_nHScrollOffset, all, line);
    }
    if (m_nGridLines == 3 || m_nGridLines == 1) {
        const auto line = [&](int, int top, int height) {
            const LONG y = top + height - 1;
            plan.gridLines.push_back({POINT{fixedW, y}, POINT{vis.right, y}});
        };
        ForVisibleRows(m_nFixedRows, FirstScrolledRow(), fixedH, all, line);
        ForVisibleRows(plan.topLeft.row, plan.visible.GetMaxRow() + 1, fixedHAll, all, line);
    }
    // Each separator lies on the outer edge of the fixed and frozen band and spans the whole
    // client area.
    if (m_nFrozenRows > 0) plan.frozenLines.push_back({POINT{0, fixedHAll}, POINT{client.right, fixedHAll}});
    if (m_nFrozenCols > 0) plan.frozenLines.push_back({POINT{fixedWAll, 0}, POINT{fixedWAll, client.bottom}});
}

void GridPaintPlan::Clear()
{
    topLeft = CCellID();
    visible = CCellRange();
    visibleRect = RECT{0, 0, 0, 0};
    background.clear();
    // Group flags and boxes are reset too, so a reused plan carries nothing from the last paint.
    for (CellGroup* group : {&corner, &fixedColumns, &fixedRows, &scrolled}) {
        group->cells.clear();
        group->excludeAfter = false;
        group->drawn = RECT{0, 0, 0, 0};
    }
    fillers.clear();
    gridLines.clear();
    merged.clear();
    frozenLines.clear();
}

GridPaintPlan CGridLayout::PlanPaint(const RECT& clip)
{
    GridPaintPlan plan;
    PlanPaint(clip, plan);
    return plan;
}

void CGridLayout::PlanPaint(const RECT& clip, GridPaintPlan& plan)
{
    // Cleared first, so the early return below leaves an empty plan rather than a stale one.
    plan.Clear();
    if (!m_bAllowDraw || IsEmpty(clip)) return;
    const RECT client = ClientArea();
    plan.topLeft = GetTopleftNonFixedCell();
    plan.visible = GetVisibleNonFixedCellRange(&plan.visibleRect);
    const RECT& vis = plan.visibleRect;

    const int fixedW = GetFixedColumnWidth(), fixedH = GetFixedRowHeight();
    // The whole clip is filled in the normal colour first. The corner, the fixed column band (down
    // to the visible bottom) and the fixed row band (from one pixel left of the fixed width)
    // follow in that order. Each fill is cut to the clip, and empty fills are dropped.
    const RECT fills[] = {clip,
                          {clip.left, clip.top, fixedW, fixedH},
                          {clip.left, fixedH, fixedW, vis.bottom},
                          {fixedW - 1, clip.top, vis.right, fixedH}};
    const GridPaintPlan::Fill kinds[] = {GridPaintPlan::Fill::Normal, GridPaintPlan::Fill::Corner,
                                         GridPaintPlan::Fill::FixedColumn, GridPaintPlan::Fill::FixedRow};
    for (size_t i = 0; i < 4; ++i) {
        const RECT rect = Intersect(fills[i], clip);
        if (!IsEmpty(rect)) plan.background.push_back({rect, kinds[i]});
    }

    const int fixedRowsAll = FirstScrolledRow(), fixedColsAll = FirstScrolledColumn();
    const int fixedWAll = GetFixedColumnWidth(TRUE), fixedHAll = GetFixedRowHeight(TRUE);
    // The ends are exclusive, one past the last visible row and column.
    const int endRow = plan.visible.GetMaxRow() + 1, endCol = plan.visible.GetMaxCol() + 1;
    // Scrolled columns start after the fixed and frozen columns, moved by the horizontal scroll
    // offset.
    const int scrolledX = fixedWAll + m_nHScrollOffset;
    // The four groups are the quadrants. Fixed-and-frozen rows and columns sit at the origin, and
    // the others sit at fixedHAll or scrolledX.
    PlanGroup(plan.corner, 0, fixedRowsAll, 0, 0, fixedColsAll, 0, clip);
    PlanGroup(plan.fixedColumns, plan.topLeft.row, endRow, fixedHAll, 0, fixedColsAll, 0, clip);
    PlanGroup(plan.fixedRows, 0, fixedRowsAll, 0, plan.topLeft.col, endCol, scrolledX, clip);
    PlanGroup(plan.scrolled, plan.topLeft.row, endRow, fixedHAll, plan.topLeft.col, endCol, scrolledX, clip);
    // The scrolled group is the only one whose cells are not excluded from the clip after drawing.
    plan.corner.excludeAfter = plan.fixedColumns.excludeAfter = plan.fixedRows.excludeAfter = true;
    // Fillers read the planned cells, so they must be planned after the groups.
    PlanFillers(plan, client);
    PlanLines(plan, client);

    for (int i = 0; i < m_MergedRanges.GetSize(); ++i) {
        const CCellRange& range = m_MergedRanges[i];
        RECT rect;
        if (!GetVisibleRangeRect(range, &rect)) continue;
        // The visible range rectangle is made inclusive like a cell's. A range that is then empty,
        // or that misses the client area, is skipped.
        --rect.right;
        --rect.bottom;
        if (rect.right < rect.left || rect.bottom < rect.top || IsEmpty(Intersect(rect, client))) continue;
        // index is the range's position in m_MergedRanges.
        plan.merged.push_back({i, range.GetMinRow(), range.GetMinCol(), rect});
    }
}
