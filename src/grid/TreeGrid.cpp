// CTreeGrid: inserting and deleting nodes with their rows, showing and hiding
// rows, navigation and the tree-column cell types.
#include "TreeGrid.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "TreeCell.h"
#include "TreeGridCell.h"

namespace {
bool IsHiddenByShowItem(const CTreeNode& node)
{
    return node.Has(CTreeNode::Key::ShownOff);
}

bool IsOpen(const CTreeNode& node)
{
    return !node.Has(CTreeNode::Key::Collapsed) && !node.Has(CTreeNode::Key::Hidden);
}
}  // namespace

// The root is a rowless node at level -1, so top-level nodes get level 0 (a new node's level is
// its parent's plus one). Registering as row keeper sends the grid's own row operations and sorts
// to this tree.
CTreeGrid::CTreeGrid(CGridLayout& grid) : m_grid(grid), m_root(std::make_unique<CTreeNode>(nullptr, -1))
{
    m_grid.SetDefaultCellType(RUNTIME_CLASS(CTreeGridCell));
    m_grid.SetRowKeeper(this);
}

CTreeGrid::~CTreeGrid()
{
    // The grid outlives this part and frees the cells later: they must not
    // call back, and its row operations no longer reach the tree.
    m_grid.SetRowKeeper(nullptr);
    // Walks every node, so each cell forgets the tree and each node forgets its cell before the
    // nodes or cells are destroyed.
    DetachCells();
}

void CTreeGrid::DetachCells()
{
    // Every descendant is visited, hidden ones included; the lambda answers true so the walk goes
    // on below each node.
    m_root->ForEachDescendant([](CTreeNode& node) {
        if (node.m_pCell != nullptr) node.m_pCell->Detach();
        node.m_pCell = nullptr;
        return true;
    });
}

CGridCellBase* CTreeGrid::CreateTreeCell(int row, int col)
{
    // A check cell is made only in check-cell mode, for the tree column and below the fixed rows.
    // Null lets the grid create its default class, CTreeGridCell, set in the constructor.
    if (!GetCheckCells() || col != m_nTreeColumn || row < m_grid.GetFixedRowCount()) return nullptr;
    auto* cell = new CTreeGridCellCheck;
    cell->SetGrid(&m_grid);
    cell->SetCoords(row, col);
    // A tree column lying inside the fixed columns gets the fixed-cell state, as the grid's other
    // fixed cells have.
    if (col < m_grid.GetFixedColumnCount())
        cell->SetState(cell->GetState() | CellState::Fixed | CellState::FixedColumn);
    if (const CGridCellBase* def = cell->GetDefaultCell()) cell->SetFormat(def->GetFormat());
    return cell;
}

// ---- inserting

CTreeNode* CTreeGrid::ResolveParent(CTreeNode* parent) const
{
    // The sentinel is compared as an integer before the null test and is never dereferenced.
    if (reinterpret_cast<uintptr_t>(parent) == TreeInsert::RootValue) return m_root.get();
    if (parent == nullptr) return nullptr;
    // a node of this tree: the root or a node bound to one of our rows
    if (parent == m_root.get()) return parent;
    // Any other node counts only while bound to a tree cell whose tree is this one. A node of
    // another tree, or one whose cell was detached, resolves to null.
    return parent->GetCell() != nullptr && parent->GetCell()->GetTree() == this ? parent : nullptr;
}

int CTreeGrid::InsertionRow(const CTreeNode& parent, const CTreeNode* prev) const
{
    // A grid with only fixed rows takes the first node right below them.
    if (m_grid.GetRowCount() == m_grid.GetFixedRowCount()) return m_grid.GetFixedRowCount();
    // A new child goes after prev's whole subtree. For example, prev at row 3 with its last
    // descendant at row 5 gives row 6. Without prev it goes right after the parent; for the root,
    // GetNodeRow answers the fixed row count - 1, so 1 fixed row gives row 1.
    if (prev != nullptr) return GetNodeRow(prev->LastDescendant()) + 1;
    return GetNodeRow(&parent) + 1;
}

bool CTreeGrid::ResolvePlace(CTreeNode* parentArg, CTreeNode* insertAfter, CTreeNode*& parent, CTreeNode*& prev) const
{
    parent = ResolveParent(parentArg);
    if (parent == nullptr || m_nTreeColumn >= m_grid.GetColumnCount()) return false;
    const uintptr_t after = reinterpret_cast<uintptr_t>(insertAfter);
    prev = nullptr;
    // Last means after the current last child, or first when there is none. First leaves prev
    // null. Any other value must be a child of the resolved parent.
    if (after == TreeInsert::LastValue) {
        prev = parent->GetLastChild();
    } else if (after != TreeInsert::FirstValue) {
        if (insertAfter == nullptr || insertAfter->GetParent() != parent) return false;
        prev = insertAfter;
    }
    return true;
}

bool CTreeGrid::PlaceRows(int row, int count, LPCTSTR heading)
{
    // The grid answers the row where it placed the rows. Rows placed elsewhere, or any row whose
    // tree-column cell is not a tree cell, are deleted again, so a failure leaves the row count
    // unchanged.
    const int placed = m_grid.InsertRowsOwn(heading, row, count);
    if (placed < 0) return false;
    bool tree = placed == row;
    for (int i = 0; tree && i < count; ++i) tree = CTreeCell::Of(m_grid.GetCell(placed + i, m_nTreeColumn)) != nullptr;
    if (tree) return true;
    m_grid.DeleteRowsOwn(placed, count);
    return false;
}

CTreeNode* CTreeGrid::InsertNode(CTreeNode* parentArg, CTreeNode* insertAfter, int checkState, bool sync,
                                 const std::function<void(int row)>& fill, bool redraw)
{
    CTreeNode* parent = nullptr;
    CTreeNode* prev = nullptr;
    if (!ResolvePlace(parentArg, insertAfter, parent, prev)) return nullptr;
    const int row = InsertionRow(*parent, prev);
    // The node is built before the rows. If PlaceRows fails, the unique_ptr frees it and the
    // parent was never touched.
    auto made = std::make_unique<CTreeNode>(parent, parent->GetLevel() + 1);
    if (!PlaceRows(row, 1)) return nullptr;
    CTreeNode* node = parent->Adopt(std::move(made), prev);
    BindRow(*node, row);
    fill(row);
    // A child of a collapsed or hidden parent has its row hidden at once. Its height is
    // remembered, and the scroll bars are recomputed because the content height changed.
    if (!IsOpen(*parent)) {
        HideNodeRow(*node);
        m_grid.ResetScrollBars();
    }
    node->GetCell()->SetCheckPropagate(checkState, sync);
    if (redraw) m_grid.Refresh();
    return node;
}

CTreeNode* CTreeGrid::InsertItem(LPCTSTR text, CTreeNode* parent, CTreeNode* insertAfter, bool redraw, int checkState,
                                 bool syncWithParent)
{
    return InsertNode(
        parent, insertAfter, checkState, syncWithParent, [&](int row) { m_grid.SetItemText(row, m_nTreeColumn, text); },
        redraw);
}

CTreeNode* CTreeGrid::InsertItem(const GridItem& item, CTreeNode* parent, CTreeNode* insertAfter, bool redraw,
                                 int checkState, bool syncWithParent)
{
    return InsertNode(
        parent, insertAfter, checkState, syncWithParent,
        [&](int row) {
            GridItem placed = item;
            placed.row = row;
            placed.col = m_nTreeColumn;
            m_grid.SetItem(&placed);
        },
        redraw);
}

CTreeNode* CTreeGrid::InsertItemAtRow(LPCTSTR text, int row, bool redraw, int checkState, bool syncWithParent)
{
    // 0 and -1 are handled before the range test, which would refuse -1. Row n inserts after the
    // node of row n - 1 as its next sibling. For example, row 5 goes after row 4's node. A fixed
    // row at n - 1 has no node, so the result is null.
    if (row == 0 || row == -1)
        return InsertItem(text, TreeInsert::Root(), row == 0 ? TreeInsert::First() : TreeInsert::Last(), redraw,
                          checkState, syncWithParent);
    if (row < 1 || row > m_grid.GetRowCount()) return nullptr;
    CTreeNode* before = GetNodeAtRow(row - 1);
    if (before == nullptr) return nullptr;
    return InsertItem(text, before->GetParent() == m_root.get() ? TreeInsert::Root() : before->GetParent(), before,
                      redraw, checkState, syncWithParent);
}

namespace {
// Whether every item's parent is -1, the item before it or one of that
// item's batch ancestors (the batch is in tree order).
bool InTreeOrder(const std::vector<TreeBatchItem>& items)
{
    std::vector<int> open;  // the batch ancestors of the item before, and that item
    for (size_t i = 0; i < items.size(); ++i) {
        const int parent = items[i].parent;
        while (!open.empty() && open.back() != parent) open.pop_back();
        if (parent != -1 && open.empty()) return false;
        open.push_back(static_cast<int>(i));
    }
    return true;
}
}  // namespace

std::vector<CTreeNode*> CTreeGrid::InsertItems(const std::vector<TreeBatchItem>& items, CTreeNode* parent,
                                               CTreeNode* insertAfter, bool redraw)
{
    return InsertBatch(items, parent, insertAfter, redraw, _T(""));
}

std::vector<CTreeNode*> CTreeGrid::InsertBatch(const std::vector<TreeBatchItem>& items, CTreeNode* parentArg,
                                               CTreeNode* insertAfter, bool redraw, LPCTSTR heading)
{
    CTreeNode* parent = nullptr;
    CTreeNode* prev = nullptr;
    if (items.empty() || !InTreeOrder(items) || !ResolvePlace(parentArg, insertAfter, parent, prev)) return {};
    const int row = InsertionRow(*parent, prev);
    const int count = static_cast<int>(items.size());
    // Guards the int row count from overflowing once count rows are added.
    if (count > INT_MAX - m_grid.GetRowCount()) return {};

    // the nodes first, then the rows: a failure leaves the tree as it was
    std::vector<std::unique_ptr<CTreeNode>> made;
    std::vector<CTreeNode*> nodes;
    made.reserve(items.size());
    nodes.reserve(items.size());
    for (const TreeBatchItem& item : items) {
        // made[item.parent] already exists because tree order puts every batch parent before its
        // children.
        CTreeNode* up = item.parent < 0 ? parent : made[static_cast<size_t>(item.parent)].get();
        made.push_back(std::make_unique<CTreeNode>(up, up->GetLevel() + 1));
        nodes.push_back(made.back().get());
    }
    std::vector<UINT> heights(items.size());
    std::vector<std::unique_ptr<CTreeNode>> top;
    top.reserve(items.size());
    // Rows are placed only after every node exists. A failure frees all of them through made, with
    // the tree unchanged.
    if (!PlaceRows(row, count, heading)) return {};

    for (size_t i = 0; i < items.size(); ++i) {
        // Batch children are appended as last children of their batch parents, which keeps the
        // items' order. The top items are kept aside and adopted as one consecutive run after
        // prev.
        if (items[i].parent < 0) {
            top.push_back(std::move(made[i]));
        } else {
            CTreeNode* up = nodes[static_cast<size_t>(items[i].parent)];
            up->Adopt(std::move(made[i]), up->GetLastChild());
        }
    }
    parent->AdoptRun(top.data(), top.size(), prev);

    // each row as InsertItem leaves it; the heights of the hidden ones in
    // one pass
    bool hidden = false;
    for (size_t i = 0; i < items.size(); ++i) {
        // Item i takes row + i: tree order of the items is the order of their subtrees' rows.
        const int at = row + static_cast<int>(i);
        CTreeNode& node = *nodes[i];
        BindRow(node, at);
        m_grid.SetItemText(at, m_nTreeColumn, items[i].text);
        // Heights are gathered for the whole block; hidden rows are set to 0 here and written to
        // the grid in one setRange, instead of one set per row.
        heights[i] = static_cast<UINT>(m_grid.GetRowHeight(at));
        if (!IsOpen(*node.GetParent())) {
            // As in HideNodeRow, only a non-zero height is remembered. A row already at 0 has
            // nothing to restore later.
            if (heights[i] != 0) RememberHeight(node, static_cast<int>(heights[i]));
            heights[i] = 0;
            node.SetKey(CTreeNode::Key::Hidden, true);
            hidden = true;
        }
        node.GetCell()->SetCheckPropagate(items[i].checkState, items[i].syncWithParent);
    }
    if (hidden) {
        m_grid.m_arRowHeights.setRange(static_cast<size_t>(row), heights);
        m_grid.ResetScrollBars();
    }
    if (redraw) m_grid.Refresh();
    return nodes;
}

void CTreeGrid::BindRow(CTreeNode& node, int row)
{
    // Every tree cell of the row is bound to the node. Only the tree column's cell gets the tree,
    // its row and the node's cell link, and its check is counted. The other cells get a null tree,
    // so GetNodeAtRow and ResolveParent ignore them.
    for (int col = 0; col < m_grid.GetColumnCount(); ++col) {
        CTreeCell* cell = CTreeCell::Of(m_grid.GetCell(row, col));
        if (cell == nullptr) continue;
        if (col == m_nTreeColumn) {
            cell->Bind(this, &node);
            node.m_pCell = cell;
            cell->SetTreeRow(row);
            node.CountCheck(cell->GetOwner()->GetCheck());
        } else {
            cell->Bind(nullptr, &node);
        }
    }
}

void CTreeGrid::CellGone(CTreeCell& cell)
{
    CTreeNode* node = cell.GetNode();
    // The link is cleared only when this cell is still the node's cell. After ReplaceTreeCell, the
    // old cell going must not unlink the new one.
    if (node != nullptr && node->m_pCell == &cell) node->m_pCell = nullptr;
}

// ---- deleting

bool CTreeGrid::DeleteItem(CTreeNode* node)
{
    // ResolveParent(node) == node admits only nodes bound to this tree, so GetCell() on the next
    // line is not null.
    if (node == nullptr || node == m_root.get() || ResolveParent(node) != node) return false;
    if (m_bCheckPropagation) node->GetCell()->OnNodeDeleting(node);
    m_bBusyDeleting = true;
    {
        // The pause scope ends before Refresh, so redrawing is back to its former setting when the
        // grid repaints.
        RedrawPauseScope pause(m_grid);
        RemoveSubtree(*node);
    }
    m_bBusyDeleting = false;
    m_grid.Refresh();
    return true;
}

void CTreeGrid::RemoveSubtree(CTreeNode& top)
{
    // A hidden row goes like any other: its cells are destroyed, the row
    // count drops, focus and selection move up, and its remembered height
    // is forgotten.
    std::vector<int> rows;
    // Each node's cell link is cut and the cell detached before its row is deleted. Forgetting the
    // height keeps m_nHiddenCount equal to the number of remembered heights.
    const auto forget = [&](CTreeNode& node) {
        ForgetHeight(node);
        if (CTreeCell* cell = node.GetCell()) {
            rows.push_back(cell->GetRow());
            node.m_pCell = nullptr;
            cell->Detach();
        }
        return true;
    };
    forget(top);
    top.ForEachDescendant(forget);
    DeleteRowRuns(rows);
    // The nodes are freed last, after their rows and cell links are gone.
    top.GetParent()->Release(&top);
}

void CTreeGrid::DeleteRowRuns(std::vector<int>& rows)
{
    // A subtree's rows lie in one block, so they go at once, from the
    // bottom, and the rows below move once.
    std::sort(rows.begin(), rows.end());
    // Runs are deleted from the bottom up so that row numbers still to be used do not shift. For
    // example, rows {2,3,4,7,8} delete 2 rows at 7, then 3 rows at 2.
    for (size_t end = rows.size(); end > 0;) {
        size_t first = end - 1;
        while (first > 0 && rows[first - 1] + 1 == rows[first]) --first;
        m_grid.DeleteRowsOwn(rows[first], static_cast<int>(end - first));
        end = first;
    }
}

void CTreeGrid::DeleteAllItems()
{
    m_bBusyDeleting = true;
    {
        RedrawPauseScope pause(m_grid);
        m_grid.ResetSelectedRange();
        std::vector<int> rows;
        // Rows are collected before DetachCells, because detaching clears the node-to-cell links
        // this walk reads.
        m_root->ForEachDescendant([&](CTreeNode& node) {
            if (node.GetCell() != nullptr) rows.push_back(node.GetCell()->GetRow());
            return true;
        });
        DetachCells();
        DeleteRowRuns(rows);
        // A fresh root drops every node, so the count of remembered heights is reset with it.
        ResetRoot();
    }
    m_bBusyDeleting = false;
}

void CTreeGrid::ResetRoot()
{
    m_nHiddenCount = 0;
    m_root = std::make_unique<CTreeNode>(nullptr, -1);
}

bool CTreeGrid::SetTreeColumn(int col)
{
    if (col < 0 || col >= m_grid.GetColumnCount()) return false;
    if (col == m_nTreeColumn) return true;
    // A different column discards the tree and its rows, and the new column starts with an empty
    // tree.
    DeleteAllItems();
    m_nTreeColumn = col;
    return true;
}

// ---- showing and hiding

void CTreeGrid::RememberHeight(CTreeNode& node, int height)
{
    // The count rises only when the node had no remembered height (-1). Remembering again just
    // overwrites, and ForgetHeight lowers it only for a remembered one.
    if (node.m_nHiddenHeight < 0) ++m_nHiddenCount;
    node.m_nHiddenHeight = height;
}

void CTreeGrid::ForgetHeight(CTreeNode& node)
{
    if (node.m_nHiddenHeight < 0) return;
    --m_nHiddenCount;
    node.m_nHiddenHeight = -1;
}

CTreeGrid::HeightBlock CTreeGrid::DescendantBlock(const CTreeNode& node) const
{
    HeightBlock block;
    // The block runs from the row after the node to its last descendant's row; for the root, it
    // starts at the first data row. For example, a node at row 3 with descendants at rows 4 to 7
    // copies heights 4 to 7. A leaf gives last = first - 1, an empty block.
    block.first = node.GetCell() != nullptr ? GetNodeRow(&node) + 1 : m_grid.GetFixedRowCount();
    const std::vector<UINT>& heights = m_grid.m_arRowHeights.values();
    int last = node.HasChildren() ? GetNodeRow(node.LastDescendant()) : block.first - 1;
    // The last row is clamped to the grid's height array.
    if (last >= static_cast<int>(heights.size())) last = static_cast<int>(heights.size()) - 1;
    if (block.first < 0 || last < block.first) return block;
    block.heights.assign(heights.begin() + block.first, heights.begin() + last + 1);
    return block;
}

void CTreeGrid::CommitBlock(const HeightBlock& block)
{
    if (!block.heights.empty()) m_grid.m_arRowHeights.setRange(static_cast<size_t>(block.first), block.heights);
}

namespace {
// The entry of row in a block, or null when the row lies outside it.
UINT* BlockEntry(std::vector<UINT>* heights, int first, int row)
{
    // A null block or a row outside it answers null, and the caller then uses the grid's heights
    // directly.
    if (heights == nullptr || row < first || static_cast<size_t>(row - first) >= heights->size()) return nullptr;
    return &(*heights)[static_cast<size_t>(row - first)];
}
}  // namespace

void CTreeGrid::HideNodeRow(CTreeNode& node, HeightBlock* block)
{
    const int row = GetNodeRow(&node);
    // A node without a data row, for which GetNodeRow answers the fixed row count - 1, changes
    // nothing and keeps its keys.
    if (row < m_grid.GetFixedRowCount() || row >= m_grid.GetRowCount()) return;
    // a row that the block does not hold goes to the grid at once
    UINT* entry = block != nullptr ? BlockEntry(&block->heights, block->first, row) : nullptr;
    const int height = entry != nullptr ? static_cast<int>(*entry) : m_grid.GetRowHeight(row);
    // A height already 0 is not remembered, yet the node is still marked Hidden.
    if (height != 0) {
        RememberHeight(node, height);
        if (entry != nullptr)
            *entry = 0;
        else
            m_grid.m_arRowHeights.set(static_cast<size_t>(row), 0);
    }
    node.SetKey(CTreeNode::Key::Hidden, true);
}

void CTreeGrid::ShowNodeRow(CTreeNode& node, HeightBlock* block)
{
    const int row = GetNodeRow(&node);
    if (row < m_grid.GetFixedRowCount() || row >= m_grid.GetRowCount()) return;
    // The remembered height is restored only while the row is still at 0; a row given a height
    // meanwhile keeps it. Either way the remembered height is forgotten.
    if (node.m_nHiddenHeight >= 0) {
        UINT* entry = block != nullptr ? BlockEntry(&block->heights, block->first, row) : nullptr;
        if ((entry != nullptr ? static_cast<int>(*entry) : m_grid.GetRowHeight(row)) == 0) {
            const auto height = static_cast<UINT>(node.m_nHiddenHeight);
            if (entry != nullptr)
                *entry = height;
            else
                m_grid.m_arRowHeights.set(static_cast<size_t>(row), height);
        }
        ForgetHeight(node);
    }
    node.SetKey(CTreeNode::Key::Hidden, false);
}

void CTreeGrid::ShowChildren(CTreeNode& top)
{
    HeightBlock block = DescendantBlock(top);
    top.ForEachDescendant([&](CTreeNode& child) {
        // A node hidden by ShowItem stays hidden and nothing below it is shown. A collapsed child
        // shows, but the walk does not go below it.
        if (IsHiddenByShowItem(child)) return false;
        ShowNodeRow(child, &block);
        return !child.Has(CTreeNode::Key::Collapsed);
    });
    CommitBlock(block);
}

void CTreeGrid::HideDescendants(CTreeNode& top)
{
    HeightBlock block = DescendantBlock(top);
    // Every descendant is hidden whatever its own expand state. The Collapsed keys survive, so
    // ShowChildren later reopens only what was expanded.
    top.ForEachDescendant([&](CTreeNode& child) {
        HideNodeRow(child, &block);
        return true;
    });
    CommitBlock(block);
}

bool CTreeGrid::Expand(CTreeNode* node)
{
    if (node == nullptr || ResolveParent(node) != node) return false;
    RedrawPauseScope pause(m_grid);
    if (CTreeCell* cell = node->GetCell()) cell->SetExpanded(true);
    // a node whose own row is hidden opens when it shows again
    if (!node->Has(CTreeNode::Key::Hidden)) ShowChildren(*node);
    return true;
}

bool CTreeGrid::Collapse(CTreeNode* node)
{
    if (node == nullptr || ResolveParent(node) != node) return false;
    RedrawPauseScope pause(m_grid);
    if (CTreeCell* cell = node->GetCell()) cell->SetExpanded(false);
    HideDescendants(*node);
    return true;
}

bool CTreeGrid::ShowItem(int row, bool show)
{
    CTreeNode* top = GetNodeAtRow(row);
    if (top == nullptr) return false;
    RedrawPauseScope pause(m_grid);
    // Showing clears ShownOff and Disabled, but the row returns only when its parent is the root
    // or open. Hiding marks both, zeroes the height and remembers it.
    const auto apply = [&](CTreeNode& node) {
        CGridCellBase* owner = node.GetCell()->GetOwner();
        node.SetKey(CTreeNode::Key::ShownOff, !show);
        if (show) {
            owner->SetState(owner->GetState() & ~UINT(CellState::Disabled));
            const CTreeNode* parent = node.GetParent();
            if (parent == m_root.get() || IsOpen(*parent)) ShowNodeRow(node);
        } else {
            owner->SetState(owner->GetState() | CellState::Disabled);
            HideNodeRow(node);
        }
    };
    apply(*top);
    top->ForEachDescendant([&](CTreeNode& child) {
        if (child.GetCell() != nullptr) apply(child);
        return true;
    });
    return true;
}

int CTreeGrid::GetHiddenHeight(const CTreeNode* node) const
{
    return node != nullptr ? node->m_nHiddenHeight : -1;
}

// ---- navigation

int CTreeGrid::GetNodeRow(const CTreeNode* node) const
{
    // Answering the fixed row count - 1 lets callers add 1 to reach the first data row.
    if (node == nullptr || node->GetCell() == nullptr) return m_grid.GetFixedRowCount() - 1;
    return node->GetCell()->GetRow();
}

CTreeNode* CTreeGrid::GetNodeAtRow(int row) const
{
    if (row < m_grid.GetFixedRowCount() || row >= m_grid.GetRowCount()) return nullptr;
    const CTreeCell* cell = CTreeCell::Of(m_grid.GetCell(row, m_nTreeColumn));
    // The GetTree() == this check rejects cells bound to no tree or to another tree.
    return cell != nullptr && cell->GetTree() == this ? cell->GetNode() : nullptr;
}

CTreeGridCellCheck* CTreeGrid::GetCheckCell(const CTreeNode* node) const
{
    // Null also when the node's cell is an ordinary tree cell.
    return node && node->GetCell() ? dynamic_cast<CTreeGridCellCheck*>(node->GetCell()->GetOwner()) : nullptr;
}

// ---- cell types

bool CTreeGrid::SetTreeCellType(int type)
{
    // Only cells created later through CreateTreeCell follow this; existing cells keep their class
    // unless replaced.
    if (type != 0 && type != 1) return false;
    if (type == 1)
        m_nFlags |= CheckCellsFlag;
    else
        m_nFlags &= ~CheckCellsFlag;
    return true;
}

bool CTreeGrid::ReplaceTreeCell(int row, int type)
{
    CGridCellBase* old = m_grid.GetCell(row, m_nTreeColumn);
    if (old == nullptr) return false;
    const CRuntimeClass* cls = type == 1 ? RUNTIME_CLASS(CTreeGridCellCheck) : RUNTIME_CLASS(CTreeGridCell);
    if (old->GetRuntimeClass() == cls) return true;
    // The unique_ptr frees the new cell if SetCell refuses it.
    std::unique_ptr<CGridCellBase> made(static_cast<CGridCellBase*>(cls->CreateObject()));
    CGridCellBase* cell = made.get();
    cell->CopyFrom(old);
    // The node is read while the old cell is still in the grid.
    CTreeNode* node = CTreeCell::Of(old) ? CTreeCell::Of(old)->GetNode() : nullptr;
    if (!m_grid.SetCell(row, m_nTreeColumn, cell)) return false;
    made.release();  // the grid's now
    // The new cell takes over the old one's node: tree, row, node link and check count, as BindRow
    // does.
    if (node != nullptr && CTreeCell::Of(cell) != nullptr) {
        CTreeCell* tree = CTreeCell::Of(cell);
        tree->Bind(this, node);
        tree->SetTreeRow(row);
        node->m_pCell = tree;
        node->CountCheck(cell->GetCheck());
    }
    return true;
}

bool CTreeGrid::SetItemCheckType(int row, int col, int type)
{
    if (col != m_nTreeColumn || (type != 0 && type != 1)) return false;
    if (row < m_grid.GetFixedRowCount() || row >= m_grid.GetRowCount()) return false;
    return ReplaceTreeCell(row, type);
}

bool CTreeGrid::SetColumnCheckType(int col, int type)
{
    if (col != m_nTreeColumn || (type != 0 && type != 1)) return false;
    // This stops at the first row that fails; rows before it keep their new cells.
    for (int row = m_grid.GetFixedRowCount(); row < m_grid.GetRowCount(); ++row)
        if (!ReplaceTreeCell(row, type)) return false;
    return true;
}
