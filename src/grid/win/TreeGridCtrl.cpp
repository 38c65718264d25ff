// CTreeGridCtrl: the left-button messages over the tree and the cell
// creation.
#include "TreeGridCtrl.h"

#include <algorithm>

#include "TreeGridCell.h"

BEGIN_MESSAGE_MAP(CTreeGridCtrl, CVexaGridCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CTreeGridCtrl::CTreeGridCtrl(int rows, int cols, int fixedRows, int fixedCols)
    : CVexaGridCtrl(rows, cols, fixedRows, fixedCols), CTreeGrid(static_cast<CGridLayout&>(*this))
{}

// Runs before the base destructors, so the tree's items are deleted while the grid part still
// exists.
CTreeGridCtrl::~CTreeGridCtrl()
{
    CTreeGrid::DeleteAllItems();
}

// A cell is a tree cell when CreateTreeCell makes one; otherwise the grid makes its default cell.
CGridCellBase* CTreeGridCtrl::CreateCell(int row, int col)
{
    if (CGridCellBase* cell = CreateTreeCell(row, col)) return cell;
    return CVexaGridCtrl::CreateCell(row, col);
}

void CTreeGridCtrl::DebugOutput(LPCTSTR text)
{
    ::OutputDebugStringW(text);
}

// Only changes rect for a tree cell whose SkipTree accepts col and rect. A check cell then also
// loses its check box, but its left edge is never moved past rect.right.
void CTreeGridCtrl::GetTextArea(int, int col, CGridCellBase& cell, RECT& rect)
{
    const CTreeCell* tree = CTreeCell::Of(&cell);
    if (tree == nullptr || !tree->SkipTree(col, rect)) return;
    if (const auto* check = dynamic_cast<const CGridCellCheck*>(&cell)) {
        RECT box;
        check->GetCheckPlacement(rect, &box);
        if (box.right > rect.left) rect.left = std::min(box.right, rect.right);
    }
}

bool CTreeGridCtrl::TakeTreePress(UINT flags, CPoint point)
{
    SetFocus();
    // A double-click on the tree also sets the flag, so its button-up is swallowed as well.
    m_bSwallowButtonUp = OnTreeButtonDown(flags, point) != TreeButton::NotOnTree;
    return m_bSwallowButtonUp;
}

void CTreeGridCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    if (!TakeTreePress(flags, point)) CVexaGridCtrl::OnLButtonDown(flags, point);
}

void CTreeGridCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (!TakeTreePress(flags, point)) CVexaGridCtrl::OnLButtonDblClk(flags, point);
}

void CTreeGridCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    // Each swallowed press swallows exactly one button-up, because the flag is cleared here.
    if (m_bSwallowButtonUp) {
        m_bSwallowButtonUp = false;
        return;
    }
    CVexaGridCtrl::OnLButtonUp(flags, point);
}
