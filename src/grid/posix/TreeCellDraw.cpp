// The native build has no device contexts: the tree part draws nothing and
// the cells draw as their base classes do (which only remember where).
#include "TreeGridCell.h"

bool CTreeCell::DrawTree(CDC*, int, int, RECT&, BOOL)
{
    return true;
}

void CTreeCell::DrawExpandBox(CDC*, const RECT&)
{}

BOOL CTreeGridCell::Draw(CDC* dc, int row, int col, RECT rect, BOOL eraseBkgnd)
{
    return CVexaGridCell::Draw(dc, row, col, rect, eraseBkgnd);
}

BOOL CTreeGridCellCheck::Draw(CDC* dc, int row, int col, RECT rect, BOOL eraseBkgnd)
{
    return CGridCellCheck::Draw(dc, row, col, rect, eraseBkgnd);
}
