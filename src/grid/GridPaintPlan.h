// GridPaintPlan: what one paint of a grid draws and in which order, worked
// out without a DC by CGridLayout::PlanPaint for a clip box; the window's
// OnDraw carries it out step by step:
//   1. background fills (the corner, fixed column and fixed row bands in
//      their default cells' back colours, the rest in the normal one);
//   2. cells of the fixed corner, then of the fixed and frozen columns of the
//      visible rows, then of the fixed and frozen rows of the visible columns,
//      each group excluded from the clip region after it is drawn; the
//      header filler after the last column's heading;
//   3. the scrolled cells and the fillers right of each row;
//   4. with the clip region reset: grid lines, merged ranges (their first
//      cell drawn over the range's visible part) and the frozen separators.
// Rows and columns outside the clip box and hidden ones (size 0) are not
// planned; hidden rows are jumped over, not walked.
#pragma once

#include <vector>

#include "AfxWinTypes.h"
#include "GridTypes.h"

struct GridPaintPlan {
    enum class Fill {
        Corner,
        FixedColumn,
        FixedRow,
        Normal
    };
    struct Background {
        RECT rect;
        Fill fill;
    };
    struct CellDraw {
        int row, col;
        RECT rect;  // inclusive right and bottom, as GetCellRect
    };
    struct CellGroup {
        std::vector<CellDraw> cells;
        bool excludeAfter = false;
        RECT drawn{0, 0, 0, 0};  // bounding box of the group's pixels (exclusive right and bottom)
    };
    struct Filler {
        RECT rect;
        bool header;   // a temporary heading cell; else a filled, framed area
        int row, col;  // the cell it follows
    };
    struct Line {
        POINT from, to;
    };
    struct Merged {
        int index;
        int row, col;  // the range's first cell
        RECT rect;
    };

    CCellID topLeft;
    CCellRange visible;
    RECT visibleRect{0, 0, 0, 0};
    std::vector<Background> background;
    CellGroup corner, fixedColumns, fixedRows, scrolled;
    std::vector<Filler> fillers;
    std::vector<Line> gridLines;
    std::vector<Merged> merged;
    std::vector<Line> frozenLines;

    // Empties the plan, keeping the arrays' room.
    void Clear();
};
