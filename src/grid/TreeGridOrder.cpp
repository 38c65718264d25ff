// CTreeGrid: moving subtrees and sorting children. Both change the node
// structure first and then put every row where the tree wants it with one
// permutation of the grid's rows (cells and heights move together and learn
// their new rows there).
#include <algorithm>
#include <vector>

#include "TreeCell.h"
#include "TreeGrid.h"
#include "TreeGridCell.h"

// The order of sibling nodes by the cells of their rows in a column.
struct CTreeGrid::NodeOrder {
    // The node whose row is being sorted; each comparison reads the cells at the rows its nodes
    // hold now, and rows are only permuted after all sorting, so the comparisons all see the rows
    // as they were before the sort.
    const CTreeGrid& tree;
    CompareFunction compare;
    int col;
    bool ascending;
    LPARAM data;

    // Answers whether a goes before b. Descending swaps the arguments instead of negating the
    // result, so equal cells stay equal and std::stable_sort keeps their order: with cells "b" and
    // "a", ascending gives compare("b","a") < 0, false, and descending gives compare("a","b") < 0,
    // true, so b comes first.
    bool operator()(const std::unique_ptr<CTreeNode>& a, const std::unique_ptr<CTreeNode>& b) const
    {
        const CGridCellBase* ca = tree.m_grid.GetCell(tree.GetNodeRow(a.get()), col);
        const CGridCellBase* cb = tree.m_grid.GetCell(tree.GetNodeRow(b.get()), col);
        return ascending ? compare(ca, cb, data) < 0 : compare(cb, ca, data) < 0;
    }
};

void CTreeGrid::ReorderRows(const CTreeNode& top, int low)
{
    // the rows of the subtree must be the block from low on; otherwise the
    // nodes do not name the grid's rows and nothing moves
    const int rows = m_grid.GetRowCount();
    if (low < m_grid.GetFixedRowCount() || low > rows) return;
    std::vector<bool> seen(static_cast<size_t>(rows - low), false);
    std::vector<int> order;
    std::vector<const CTreeNode*> pending;
    // Children are pushed last first so the pop takes the first child first, which gives a
    // pre-order of the subtree with top itself left out.
    for (size_t i = top.GetChildCount(); i > 0; --i) pending.push_back(top.GetChild(i - 1));
    while (!pending.empty()) {
        const CTreeNode* node = pending.back();
        pending.pop_back();
        const int row = GetNodeRow(node);
        // A row outside the block or met twice means the nodes do not match the grid, and the
        // method returns before anything moves.
        if (row < low || row >= rows || seen[static_cast<size_t>(row - low)]) return;
        seen[static_cast<size_t>(row - low)] = true;
        order.push_back(row);
        for (size_t i = node->GetChildCount(); i > 0; --i) pending.push_back(node->GetChild(i - 1));
    }
    if (order.empty()) return;
    // Example with low 2: children sorted to B (row 4) and A (row 2), where A has child A1 (row
    // 3), give order {4, 2, 3}, the tree order the rows are to take from row 2 on.
    m_grid.PermuteRows(low, order);
}

bool CTreeGrid::MoveItem(CTreeNode* node, CTreeNode* newParent, CTreeNode* insertAfter)
{
    CTreeNode* parent = ResolveParent(newParent);
    // The node must not be the root, and ResolveParent must answer the node itself.
    if (parent == nullptr || node == nullptr || node == m_root.get() || ResolveParent(node) != node) return false;
    // A node cannot move under itself or under one of its own descendants.
    if (node == parent || node->IsAncestorOf(parent)) return false;
    const uintptr_t after = reinterpret_cast<uintptr_t>(insertAfter);
    CTreeNode* prev = nullptr;
    if (after == TreeInsert::LastValue) {
        prev = parent->GetLastChild();
        // The node is released before it is adopted, so when it is already the last child its
        // previous sibling becomes the new predecessor.
        if (prev == node) prev = node->GetPrevSibling();
    } else if (after != TreeInsert::FirstValue) {
        if (insertAfter == nullptr || insertAfter == node || insertAfter->GetParent() != parent) return false;
        prev = insertAfter;
    }

    RedrawPauseScope pause(m_grid);
    // Release unlinks the node from its old parent, and Adopt links it after prev, or first when
    // prev is null.
    parent->Adopt(node->GetParent()->Release(node), prev);
    // the subtree's levels follow the new parent
    const auto relevel = [&](CTreeNode& current) {
        // The node is releveled first so that its children read its new level; each node is then
        // bound to the row it still holds.
        current.m_nLevel = current.GetParent()->GetLevel() + 1;
        BindRow(current, GetNodeRow(&current));
        return true;
    };
    relevel(*node);
    node->ForEachDescendant(relevel);
    // The whole tree's rows are laid out again from the first non-fixed row, so the moved
    // subtree's rows follow its new place.
    ReorderRows(*m_root, m_grid.GetFixedRowCount());
    // A node under the root, or under a parent that is neither collapsed nor hidden, is visible
    // unless it has ShownOff itself.
    const bool open =
        parent == m_root.get() || (!parent->Has(CTreeNode::Key::Collapsed) && !parent->Has(CTreeNode::Key::Hidden));
    if (open && !node->Has(CTreeNode::Key::ShownOff)) {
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
    // The flag is cleared for the whole sort and restored before the refresh.
    m_bKeepCoordinates = false;
    const NodeOrder before{*this, compare, col, ascending, data};
    std::vector<CTreeNode*> pending{top};
    while (!pending.empty()) {
        CTreeNode* node = pending.back();
        pending.pop_back();
        // std::stable_sort moves the children's owning pointers, which leaves the sibling links
        // stale, so RelinkChildren rebuilds them right after.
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
    // Top's subtree takes the rows right after top's own row.
    ReorderRows(*top, GetNodeRow(top) + 1);
    m_bKeepCoordinates = keep;
    m_grid.Refresh();
    return true;
}

bool CTreeGrid::SortRange(CompareFunction compare, int col, bool ascending, LPARAM data, int firstRow, int lastRow)
{
    const int rows = m_grid.GetRowCount();
    if (col < 0 || col >= m_grid.GetColumnCount()) return false;
    // A lastRow of -1 means the last grid row.
    const int last = lastRow == -1 ? rows - 1 : lastRow;
    if (firstRow < m_grid.GetFixedRowCount() || last >= rows || firstRow >= last) return false;
    CTreeNode* first = GetNodeAtRow(firstRow);
    if (first == nullptr) return false;
    // the rows must be consecutive children of one parent, each with its
    // whole subtree, from first on
    CTreeNode& parent = *first->GetParent();
    size_t begin = 0;
    while (parent.GetChild(begin) != first) ++begin;
    size_t end = begin;
    for (int row = firstRow; row <= last; ++end) {
        if (end == parent.GetChildCount()) return false;
        // Each child must bring its whole subtree inside the range. Example: firstRow 5, last 9; a
        // child at 5 whose last descendant is at 7 gives row 8; the next child ends at 9, giving
        // 10 = last + 1, and the loop stops with two children; a subtree ending at 11 is refused.
        row = GetNodeRow(parent.GetChild(end)->LastDescendant()) + 1;
        if (row > last + 1) return false;
    }
    SortSiblings(parent, begin, end, compare, col, ascending, data);
    return true;
}

void CTreeGrid::SortSiblings(CTreeNode& parent, size_t begin, size_t end, CompareFunction compare, int col,
                             bool ascending, LPARAM data)
{
    const NodeOrder before{*this, compare != nullptr ? compare : CGridLayout::CompareText, col, ascending, data};
    const auto from = parent.m_children.begin();
    // Only the children in [begin, end) move; the others keep their places.
    std::stable_sort(from + static_cast<long>(begin), from + static_cast<long>(end), before);
    parent.RelinkChildren();
    ReorderRows(parent, GetNodeRow(&parent) + 1);
    m_grid.Refresh();
}
