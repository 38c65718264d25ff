// CTreeGridCell and CTreeGridCellCheck: the cell overrides that put the tree
// part first (editing, measuring, copying). Drawing: win/TreeCellDraw.cpp;
// the check and its propagation: TreeGridCellCheck.cpp.
#include "TreeGridCell.h"

IMPLEMENT_DYNCREATE(CTreeGridCell, CVexaGridCell)
IMPLEMENT_DYNCREATE(CTreeGridCellCheck, CGridCellCheck)

BOOL CTreeGridCell::Edit(int row, int col, RECT rect, POINT point, UINT id, UINT key)
{
    AdjustEditRect(rect);
    return CVexaGridCell::Edit(row, col, rect, point, id, key);
}

SIZE CTreeGridCell::GetCellExtent(CDC* dc)
{
    SIZE size = CVexaGridCell::GetCellExtent(dc);
    AddTreeExtent(size);
    return size;
}

void CTreeGridCell::CopyAttributes(const CGridCellBase* other)
{
    CVexaGridCell::CopyAttributes(other);
    if (const CTreeCell* tree = CTreeCell::Of(other)) CopyTreeCell(*tree);
}

SIZE CTreeGridCellCheck::GetCellExtent(CDC* dc)
{
    SIZE size = CGridCellCheck::GetCellExtent(dc);
    AddTreeExtent(size);
    return size;
}

void CTreeGridCellCheck::CopyAttributes(const CGridCellBase* other)
{
    CGridCellCheck::CopyAttributes(other);
    if (const CTreeCell* tree = CTreeCell::Of(other)) CopyTreeCell(*tree);
}
