// The native build has no device contexts: drawing and printing answer FALSE
// (as they do for a null DC), there are no font objects and no cursor.
#include "GridCell.h"
#include "GridCellCheck.h"

BOOL CGridCellBase::Draw(CDC*, int, int, RECT, BOOL)
{
    return FALSE;
}

BOOL CGridCellBase::PrintCell(CDC*, int, int, RECT)
{
    return FALSE;
}

BOOL CGridCellBase::OnSetCursor()
{
    return TRUE;
}

CFont* CVexaGridCell::GetFontObject() const
{
    return nullptr;
}

CFont* CGridDefaultCell::GetFontObject() const
{
    return nullptr;
}

BOOL CGridCellCheck::Draw(CDC* dc, int row, int col, RECT rect, BOOL)
{
    m_Rect = rect;
    m_nRow = row;
    m_nCol = col;
    return FALSE;
}
