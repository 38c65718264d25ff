// CTreeGrid: the grid's own row operations and sorts on a tree grid. The
// grid hands them to the tree (GridRowKeeper), which either carries them out
// as tree operations, so that every row below the fixed ones stays one
// node's row in tree order, or refuses them without change.
#include <climits>
#include <new>
#include <vector>

#include "TreeCell.h"
#include "TreeGrid.h"

int CTreeGrid::KeepInsertRows(LPCTSTR heading, int row, int count)
{
    const int rows = m_grid.GetRowCount();
    if (count <= 0 || count > INT_MAX - rows) return -1;
    if (row >= 0 && (row < m_grid.GetFixedRowCount() || row > rows)) return -1;
    // before the node of the row, as its previous siblings; at the end as
    // the last top-level nodes
    CTreeNode* parent = m_root.get();
    CTreeNode* after = TreeInsert::Last();
    if (row >= 0 && row < rows) {
        CTreeNode* next = GetNodeAtRow(row);
        if (next == nullptr) return -1;
        parent = next->GetParent();
        after = next->GetPrevSibling() != nullptr ? next->GetPrevSibling() : TreeInsert::First();
    }
    try {
        // the heading goes to column 0, which may be the tree column
        std::vector<TreeBatchItem> items(static_cast<size_t>(count));
        if (m_nTreeColumn == 0)
            for (TreeBatchItem& item : items) item.text = heading;
        const std::vector<CTreeNode*> nodes = InsertBatch(items, parent, after, true, heading);
        return nodes.empty() ? -1 : GetNodeRow(nodes.front());
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

BOOL CTreeGrid::KeepDeleteRows(int row, int count)
{
    const int rows = m_grid.GetRowCount();
    const int fixed = m_grid.GetFixedRowCount();
    if (row < 0 || count <= 0 || row >= rows || count > rows - row) return FALSE;
    const int last = row + count - 1;
    // fixed rows alone: the nodes' rows move up with their cells
    if (row < fixed) return last < fixed || rows == fixed ? m_grid.DeleteRowsOwn(row, count) : FALSE;
    // whole subtrees only, each deleted as DeleteItem deletes it
    std::vector<CTreeNode*> tops;
    for (int at = row; at <= last;) {
        CTreeNode* node = GetNodeAtRow(at);
        if (node == nullptr) return FALSE;
        at = GetNodeRow(node->LastDescendant()) + 1;
        if (at > last + 1) return FALSE;
        tops.push_back(node);
    }
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) DeleteItem(*it);
    return TRUE;
}

BOOL CTreeGrid::KeepDeleteNonFixedRows()
{
    m_grid.EndEditing();
    DeleteAllItems();
    return TRUE;
}

bool CTreeGrid::KeepAllowsFixedRows(int fixedRows) const
{
    const int fixed = m_grid.GetFixedRowCount();
    const int rows = m_grid.GetRowCount();
    // fixed rows given back would be rows without a node
    if (fixedRows < fixed) return rows <= fixedRows;
    // rows of nodes would turn fixed
    for (int row = fixed; row < fixedRows && row < rows; ++row)
        if (GetNodeAtRow(row) != nullptr) return false;
    return true;
}

void CTreeGrid::KeepForgetRows()
{
    DetachCells();
    ResetRoot();
}

BOOL CTreeGrid::KeepSortAll(CompareFunction compare, int col, BOOL ascending, LPARAM param)
{
    return SortChildren(m_root.get(), compare, col, ascending != FALSE, param, true) ? TRUE : FALSE;
}

BOOL CTreeGrid::KeepSortRows(CompareFunction compare, int col, BOOL ascending, LPARAM param, int low, int high)
{
    return SortRange(compare, col, ascending != FALSE, param, low, high) ? TRUE : FALSE;
}
