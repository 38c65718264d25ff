// CTreeGrid: the tree button (a press on a tree area and its expand box), the
// expand and collapse notifications with the owner's veto, and the row walk.
#include "TreeCell.h"
#include "TreeGrid.h"
#include "UiText.h"

namespace {
constexpr UINT ShiftKeyDown = 0x0004;    // MK_SHIFT
constexpr UINT ControlKeyDown = 0x0008;  // MK_CONTROL
constexpr int TreeAreaOffset = 7;        // the tree area starts this far right, 96-dpi pixels
}  // namespace

TreeButton CTreeGrid::OnTreeButtonDown(UINT flags, POINT point)
{
    if ((flags & (ShiftKeyDown | ControlKeyDown)) != 0) return TreeButton::NotOnTree;
    const CCellID cell = m_grid.GetCellFromPt(point);
    if (!cell.IsValid() || cell.col != m_nTreeColumn || cell.row < m_grid.GetFixedRowCount())
        return TreeButton::NotOnTree;
    CTreeNode* node = GetNodeAtRow(cell.row);
    RECT rect;
    if (node == nullptr || !m_grid.GetCellRect(cell.row, cell.col, &rect)) return TreeButton::NotOnTree;
    rect.left += static_cast<LONG>(TreeAreaOffset * DpiScale::Instance().Factor());
    bool onBox = false;
    if (!node->GetCell()->HitTest(point, rect, onBox)) return TreeButton::NotOnTree;
    // only a node with children shows a box
    if (!onBox || !node->HasChildren()) return TreeButton::OnTree;
    return ToggleWithNotify(node) ? TreeButton::Toggled : TreeButton::Refused;
}

bool CTreeGrid::ToggleWithNotify(CTreeNode* node)
{
    if (node == nullptr || node->GetCell() == nullptr) return false;
    const int row = GetNodeRow(node);
    if (node->GetCell()->IsExpanded()) {
        if (m_grid.SendMessageToParent(row, m_nTreeColumn, GridNotify::Collapsing) < 0) return false;
        Collapse(node);
        m_grid.SendMessageToParent(row, m_nTreeColumn, GridNotify::Collapsed);
    } else {
        if (m_grid.SendMessageToParent(row, m_nTreeColumn, GridNotify::Expanding) < 0) return false;
        Expand(node);
        m_grid.SendMessageToParent(row, m_nTreeColumn, GridNotify::Expanded);
    }
    return true;
}

void CTreeGrid::WalkTreeRows()
{
    for (int row = m_grid.GetFixedRowCount(); row < m_grid.GetRowCount(); ++row)
        if (GetNodeAtRow(row) != nullptr) m_grid.SendMessageToParent(row, m_nTreeColumn, GridNotify::TreeRowWalk);
}
