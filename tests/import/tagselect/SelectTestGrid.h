// The tree grid of the selection dialog's native tests and benchmarks: the
// grid tests' window-free tree grid (tests/grid/support/TreeTestGrid.h) as
// the dialog's TagSelectGrid, its size-hidden-columns flag readable.
#pragma once

#include "TagSeletListModel.h"
#include "TreeTestGrid.h"

namespace tagselectfx {

class SelectTestGrid : public TreeTestGrid, public DEVICE::TagSelectGrid {
public:
    SelectTestGrid() { SetOuterSize(600, 400); }
    CGridInput& Grid() override { return *this; }
    CTreeGrid& Tree() override { return *this; }
    void SetSizeHiddenColumns(bool on) override { m_bHiddenColUnhide = on ? TRUE : FALSE; }
    bool SizeHiddenColumns() const { return m_bHiddenColUnhide != FALSE; }
};

}  // namespace tagselectfx
