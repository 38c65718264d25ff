// GridPrintLayout: the page setup of printing a grid, made once before the
// first page: the room a page has for the scrolled rows and columns, the row
// bands and column bands that fill it (every band holds at least one row or
// column, so a row taller than a page prints on a page of its own), the pages
// across and the page count. Pages are numbered row band first: page p shows
// row band (p - 1) / pages across and column band (p - 1) mod pages across.
#pragma once

#include <vector>

#include "AfxWinTypes.h"
#include "GridSizeIndex.h"

struct GridPrintMargins {
    // lines (header, footer, top, bottom, gap) and characters (left, right)
    int header = 2, footer = 2, left = 4, right = 4, top = 1, bottom = 1, gap = 1;
};

struct GridPrintLayout {
    SIZE charSize{1, 1};
    SIZE pageSize{0, 0};  // logical units of the whole page
    int pageWidth = 1;    // room for the scrolled columns of a page (>= 1)
    int pageHeight = 1;   // room for the scrolled rows of a page (>= 1)
    int fixedWidth = 0, fixedHeight = 0;
    std::vector<int> rowBands;      // first row of each row band, ascending
    std::vector<int> columnBands;   // first column of each column band
    int rowEnd = 0, columnEnd = 0;  // one past the last row and column
    int pagesAcross = 1;
    int pageCount = 1;

    // The first and end (exclusive) row and column of a page (1-based);
    // pages outside 1..pageCount answer the last page's.
    void PageRows(int page, int& first, int& end) const;
    void PageColumns(int page, int& first, int& end) const;

    // The setup for a page of pageSize and a printer font of charSize
    // (both logical units); columnWidths in display order.
    static GridPrintLayout Compute(SIZE pageSize, SIZE charSize, const GridPrintMargins& margins,
                                   const GridSizeIndex& rowHeights, const std::vector<int>& columnWidths, int fixedRows,
                                   int fixedCols);
};
