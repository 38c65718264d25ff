// Where the tag selection dialog puts its controls: see TagSelectLayout.h.
#include "TagSelectLayout.h"

namespace DEVICE {

namespace {

// Turns a top-left corner and a size into a RECT whose right and bottom edges are exclusive:
// box(8, 8, 95, 24) gives {8, 8, 103, 32}.
RECT box(int x, int y, int w, int h)
{
    return RECT{x, y, x + w, y + h};
}

}  // namespace

TagSelectLayout TagSelectLayout::Compute(int width, int height, double f)
{
    const int margin = static_cast<int>(8 * f);
    const int bw = static_cast<int>(95 * f);
    const int bh = static_cast<int>(24 * f);
    TagSelectLayout l{};
    l.import = box(margin, margin, bw, bh);
    // At factor 1 and width 600: searchX = 8 + 95 + 142 = 245, searchW = 600 - 24 - 332 = 244, so
    // "Find next" runs from 497 to 592, which is one margin from the right edge.
    const int searchX = margin + bw + static_cast<int>(1.5 * 95 * f);
    const int searchW = width - 3 * margin - static_cast<int>(3.5 * 95 * f);
    l.search = box(searchX, margin, searchW, bh);
    l.findNext = box(searchX + searchW + margin, margin, bw, bh);
    const int gridY = margin + bh + margin;
    // The grid ends at height - margin - bh, so the bottom row sits directly under it and ends one
    // margin above the dialog's bottom edge.
    const int gridH = height - 3 * margin - 2 * bh;
    l.grid = box(margin, gridY, width - 2 * margin, gridH);
    // the bottom row from the right margin leftwards, a margin apart
    const int rowY = gridY + gridH;
    int right = width - margin;
    // Cancel is placed rightmost, then OK, "Move Select" and "All Select". All four get rectangles
    // whether the two select buttons are shown or not; at width 600 Cancel spans 497-592 and OK
    // spans 394-489.
    RECT* order[] = {&l.cancel, &l.ok, &l.selectNone, &l.selectAll};
    for (RECT* r : order) {
        *r = box(right - bw, rowY, bw, bh);
        right -= bw + margin;
    }
    return l;
}

SIZE TagSelectDialogSize(double factor)
{
    return SIZE{static_cast<int>(600 * factor), static_cast<int>(450 * factor)};
}

}  // namespace DEVICE
