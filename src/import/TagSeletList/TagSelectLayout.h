// Where the tag selection dialog puts its controls for a client size and a
// DPI factor (sizes in 96-dpi pixels times the factor, truncated): margins
// 8, buttons 95 x 24. Top row: the import button, the search edit, "Find
// next"; the grid below; the bottom row right-aligned: Cancel, OK and, when
// shown, "Move Select" and "All Select".
#pragma once

#include "Afx.h"
#include "AfxWinTypes.h"

namespace DEVICE {

struct TagSelectLayout {
    RECT import, search, findNext, grid, cancel, ok, selectNone, selectAll;

    static TagSelectLayout Compute(int width, int height, double factor);
};

// The dialog's size in pixels: 600 x 450 times the factor.
SIZE TagSelectDialogSize(double factor);

}  // namespace DEVICE
