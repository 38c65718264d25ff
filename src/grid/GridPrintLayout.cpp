// GridPrintLayout: row and column bands of a printed grid.
#include "GridPrintLayout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

int ClampInt(int64_t v)
{
    // Saturates instead of wrapping: values beyond the int range become INT_MIN or INT_MAX.
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v)));
}

// First index of each band of sizes[first, end) that fills room; a band
// takes its first visible entry however large, hidden entries never start one.
template <class SizeAt> std::vector<int> Bands(int first, int end, int room, SizeAt sizeAt)
{
    // The list starts with first even when first == end, so it is never empty. BandOf's size() - 1
    // relies on that.
    std::vector<int> bands{first};
    int64_t used = 0;
    for (int i = first; i < end; ++i) {
        const int64_t size = sizeAt(i);
        // A band is closed only once it holds something, so an entry larger than room still gets a
        // band. With room 100 and sizes 60, 50, 30, the bands start at first and first + 1.
        if (used > 0 && used + size > room) {
            bands.push_back(i);
            used = 0;
        }
        used += size;
    }
    return bands;
}

void BandOf(const std::vector<int>& bands, size_t band, int end, int& first, int& last)
{
    // A band number past the end answers the last band.
    band = std::min(band, bands.size() - 1);
    first = bands[band];
    // last is exclusive: the next band's first entry, or end for the last band.
    last = band + 1 < bands.size() ? bands[band + 1] : end;
}

}  // namespace

GridPrintLayout GridPrintLayout::Compute(SIZE pageSize, SIZE charSize, const GridPrintMargins& m,
                                         const GridSizeIndex& rowHeights, const std::vector<int>& columnWidths,
                                         int fixedRows, int fixedCols)
{
    GridPrintLayout layout;
    // A zero or negative character size is raised to 1.
    layout.charSize = SIZE{std::max<LONG>(charSize.cx, 1), std::max<LONG>(charSize.cy, 1)};
    layout.pageSize = pageSize;
    const int rows = static_cast<int>(rowHeights.size());
    const int cols = static_cast<int>(columnWidths.size());
    // Fixed counts are clamped to the row and column counts. Negative widths count as 0
    // throughout.
    fixedRows = std::clamp(fixedRows, 0, rows);
    fixedCols = std::clamp(fixedCols, 0, cols);
    layout.fixedHeight = ClampInt(rowHeights.sum(static_cast<size_t>(fixedRows)));
    int64_t fixedWidth = 0;
    for (int c = 0; c < fixedCols; ++c) fixedWidth += std::max(columnWidths[static_cast<size_t>(c)], 0);
    layout.fixedWidth = ClampInt(fixedWidth);

    // Vertical margins are in lines and horizontal ones in characters, converted with the printer
    // character size. With the default 7 lines, a page height of 1000, a character height of 20
    // and fixed rows of 60, the room is 1000 - 140 - 60 = 800.
    const int64_t lines = int64_t{m.header} + m.footer + m.top + m.bottom + m.gap;
    const int64_t chars = int64_t{m.left} + m.right;
    // The room is never less than 1, even when the margins and fixed cells overfill the page.
    layout.pageHeight =
        ClampInt(std::max<int64_t>(1, int64_t{pageSize.cy} - lines * layout.charSize.cy - layout.fixedHeight));
    layout.pageWidth =
        ClampInt(std::max<int64_t>(1, int64_t{pageSize.cx} - chars * layout.charSize.cx - layout.fixedWidth));

    layout.rowEnd = rows;
    layout.columnEnd = cols;
    // Bands cover only the rows and columns after the fixed ones.
    layout.rowBands = Bands(fixedRows, rows, layout.pageHeight, [&](int r) { return rowHeights[size_t(r)]; });
    layout.columnBands = Bands(fixedCols, cols, layout.pageWidth,
                               [&](int c) { return std::max(columnWidths[static_cast<size_t>(c)], 0); });
    layout.pagesAcross = static_cast<int>(layout.columnBands.size());
    // The count is row bands times column bands: 4 row bands and 3 across give 12 pages.
    const int64_t pages = int64_t{layout.pagesAcross} * static_cast<int64_t>(layout.rowBands.size());
    layout.pageCount = ClampInt(pages);
    return layout;
}

void GridPrintLayout::PageRows(int page, int& first, int& end) const
{
    // pageCount is at least 1, so the clamp range is never inverted.
    page = std::clamp(page, 1, pageCount);
    // With 3 pages across, page 5 gives row band (4 / 3) = 1.
    BandOf(rowBands, static_cast<size_t>((page - 1) / pagesAcross), rowEnd, first, end);
}

void GridPrintLayout::PageColumns(int page, int& first, int& end) const
{
    page = std::clamp(page, 1, pageCount);
    // With 3 pages across, page 5 gives column band (4 mod 3) = 1.
    BandOf(columnBands, static_cast<size_t>((page - 1) % pagesAcross), columnEnd, first, end);
}
