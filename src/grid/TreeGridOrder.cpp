// CTreeGrid: moving subtrees and sorting children. Both change the node
// structure first and then put every row where the tree wants it with one
// permutation of the grid's rows (cells and heights move together and learn
// their new rows there).
#include <algorithm>
#include <vector>

#include "TreeCell.h"
#include "TreeGrid.h"
#include "TreeGridCell.h"

void CTreeGrid::ReorderRows(const CTreeNode& top, int low)
{
    std::vector<int> order;
    std::vector<const CTreeNode*> pending;
    for (size_t i = top.GetChildCount(); i > 0; --i) pending.push_back(top.GetChild(i - 1));
    while (!pending.empty()) {
        const CTreeNode* node = pending.back();
        pending.pop_back();
        order.push_back(GetNodeRow(node));
        for (size_t i = node->GetChildCount(); i > 0; --i) pending.push_back(node->GetChild(i - 1));
    }
    if (order.empty()) return;
    m_grid.PermuteRows(low, order);
}

bool CTreeGrid::MoveItem(CTreeNode* node, CTreeNode* newParent, CTreeNode* insertAfter)
{
    CTreeNode* parent = ResolveParent(newParent);
    if (parent == nullptr || node == nullptr || node == m_root.get() || ResolveParent(node) != node) return false;
    if (node == parent || node->IsAncestorOf(parent)) return false;
    const uintptr_t after = reinterpret_cast<uintptr_t>(insertAfter);
    CTreeNode* prev = nullptr;
    if (after == TreeInsert::LastValue) {
        prev = parent->GetLastChild();
        if (prev == node) prev = node->GetPrevSibling();
    } else if (after != TreeInsert::FirstValue) {
        if (insertAfter == nullptr || insertAfter == node || insertAfter->GetParent() != parent) return false;
        prev = insertAfter;
    }

    RedrawPauseScope pause(m_grid);
    parent->Adopt(node->GetParent()->Release(node), prev);
    // the subtree's levels follow the new parent
    const auto relevel = [&](CTreeNode& current) {
        current.m_nLevel = current.GetParent()->GetLevel() + 1;
        BindRow(current, GetNodeRow(&current));
        return true;
    };
    relevel(*node);
    node->ForEachDescendant(relevel);
    ReorderRows(*m_root, m_grid.GetFixedRowCount());
    const bool open =
        parent == m_root.get() || (!parent->Has(CTreeNode::Key::Collapsed) && !parent->Has(CTreeNode::Key::Hidden));
    if (open && !node->GetCell()->GetOwner()->IsDisabled()) {
        ShowNodeRow(*node);
        if (!node->Has(CTreeNode::Key::Collapsed)) ShowChildren(*node);
    } else {
        HideNodeRow(*node);
        HideDescendants(*node);
    }
    return true;
}

bool CTreeGrid::SortChildren(CTreeNode* nodeArg, CompareFunction compare, int col, bool ascending, LPARAM data,
                             bool recursive)
{
    CTreeNode* top = ResolveParent(nodeArg);
    if (top == nullptr || col < 0 || col >= m_grid.GetColumnCount()) return false;
    if (compare == nullptr) compare = CGridLayout::CompareText;
    const bool keep = m_bKeepCoordinates;
    m_bKeepCoordinates = false;
    const auto before = [&](const std::unique_ptr<CTreeNode>& a, const std::unique_ptr<CTreeNode>& b) {
        const CGridCellBase* ca = m_grid.GetCell(GetNodeRow(a.get()), col);
        const CGridCellBase* cb = m_grid.GetCell(GetNodeRow(b.get()), col);
        return ascending ? compare(ca, cb, data) < 0 : compare(cb, ca, data) < 0;
    };
    std::vector<CTreeNode*> pending{top};
    while (!pending.empty()) {
        CTreeNode* node = pending.back();
        pending.pop_back();
        std::stable_sort(node->m_children.begin(), node->m_children.end(), before);
        node->RelinkChildren();
        if (!recursive) continue;
        for (size_t i = node->GetChildCount(); i > 0; --i) {
            CTreeNode* child = node->GetChild(i - 1);
            pending.push_back(child);
        }
        for (size_t i = 0; i < node->GetChildCount(); ++i) {
            DebugOutput(m_grid.GetItemText(GetNodeRow(node->GetChild(i)), m_nTreeColumn));
            DebugOutput(_T("\n"));
        }
    }
    ReorderRows(*top, GetNodeRow(top) + 1);
    m_bKeepCoordinates = keep;
    m_grid.Refresh();
    return true;
}

bool CTreeGrid::SortRange(CompareFunction compare, int col, bool ascending, LPARAM data, int firstRow, int lastRow)
{
    if (firstRow < m_grid.GetFixedRowCount()) return false;
    if (!m_grid.SortRows(compare, col, ascending ? TRUE : FALSE, data, firstRow, lastRow)) return false;
    // the children lists follow the rows
    if (lastRow == -1) lastRow = m_grid.GetRowCount() - 1;
    std::vector<CTreeNode*> parents;
    for (int row = firstRow; row <= lastRow; ++row)
        if (CTreeNode* node = GetNodeAtRow(row)) parents.push_back(node->GetParent());
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (CTreeNode* parent : parents) {
        std::stable_sort(parent->m_children.begin(), parent->m_children.end(),
                         [&](const std::unique_ptr<CTreeNode>& a, const std::unique_ptr<CTreeNode>& b) {
                             return GetNodeRow(a.get()) < GetNodeRow(b.get());
                         });
        parent->RelinkChildren();
    }
    return true;
}
