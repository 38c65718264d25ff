// CTreeGrid: the window-free tree of a tree grid. It lays a tree of CTreeNode
// over the rows of a CGridLayout: every data row belongs to one node, the
// cells of the tree column are tree cells (TreeGridCell.h), and collapsing a
// node hides its descendants' rows by giving them height 0 (their heights are
// remembered by node). Check cells carry tri-state checks that propagate
// through the tree (TreeGridCellCheck.cpp).
//
// The grid that shows the tree derives from both: CTreeGridCtrl
// (win/TreeGridCtrl.h) is a CVexaGridCtrl and a CTreeGrid; the native tests
// put a CTreeGrid beside a CGridLayout the same way. The grid routes its cell
// creation through CreateTreeCell.
//
// Sources: TreeGrid.cpp (inserting, deleting, showing and hiding, cell types),
// TreeGridOrder.cpp (moving and sorting), TreeGridInput.cpp (the tree button
// and its notifications), TreeGridRows.cpp (the grid's row operations and
// sorts on the tree).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "GridLayout.h"
#include "TreeNode.h"

class CTreeCell;
class CTreeGridCellCheck;

// Notification codes of the tree grid (WM_NOTIFY, with the row and the tree
// column). Expanding and Collapsing may be refused by a negative answer.
namespace GridNotify {
enum : int {
    TreeRowWalk = -108,
    Collapsed = -109,
    Collapsing = -110,
    Expanded = -111,
    Expanding = -112,
};
}

// The special parent and insert-after values of CTreeGrid::InsertItem.
namespace TreeInsert {
constexpr uintptr_t RootValue = 0xFFFF0000, FirstValue = 0xFFFF0001, LastValue = 0xFFFF0002;
inline CTreeNode* Root()
{
    return reinterpret_cast<CTreeNode*>(RootValue);
}
inline CTreeNode* First()
{
    return reinterpret_cast<CTreeNode*>(FirstValue);
}
inline CTreeNode* Last()
{
    return reinterpret_cast<CTreeNode*>(LastValue);
}
}  // namespace TreeInsert

// One node of a batch for CTreeGrid::InsertItems. The items come in tree
// order: each item's parent is the batch's parent (-1) or an earlier item
// whose subtree is still open, that is the item just before it or one of
// that item's ancestors in the batch.
struct TreeBatchItem {
    CString text;  // the tree-column text
    int parent = -1;
    int checkState = 0;  // as InsertItem's checkState and syncWithParent
    bool syncWithParent = false;
};

// What a button press did to the tree (OnTreeButtonDown).
enum class TreeButton {
    NotOnTree,  // the grid handles the press as usual
    OnTree,     // consumed: the press lay in a tree area
    Toggled,    // consumed, and the expand box expanded or collapsed its node
    Refused,    // consumed: the owner refused the expand or collapse
};

// Switches a grid's redrawing off for a bulk change and back to what it was,
// with the scroll bars recomputed once.
class RedrawPauseScope {
public:
    explicit RedrawPauseScope(CGridLayout& grid) : m_grid(grid), m_was(grid.IsRedrawAllowed())
    {
        m_grid.SetRedraw(FALSE);
    }
    ~RedrawPauseScope() { m_grid.SetRedraw(m_was, TRUE); }
    RedrawPauseScope(const RedrawPauseScope&) = delete;
    RedrawPauseScope& operator=(const RedrawPauseScope&) = delete;

private:
    CGridLayout& m_grid;
    BOOL m_was;
};

// The tree keeps the grid's rows in step (GridRowKeeper, GridModel.h): the
// grid's own row operations and sorts reach the tree whatever class they are
// called through (TreeGridRows.cpp).
class CTreeGrid : public GridRowKeeper {
public:
    using CompareFunction = CGridLayout::CompareFunction;

    explicit CTreeGrid(CGridLayout& grid);
    virtual ~CTreeGrid();
    CTreeGrid(const CTreeGrid&) = delete;
    CTreeGrid& operator=(const CTreeGrid&) = delete;

    // The grid's CreateCell asks this first: a check cell for the tree column
    // below the fixed rows when check cells are chosen, else null (the grid's
    // ordinary cell class, CTreeGridCell).
    CGridCellBase* CreateTreeCell(int row, int col);

    // ---- building the tree
    // Inserts a node under parent (TreeInsert::Root() for the root) after
    // insertAfter (TreeInsert::First(), TreeInsert::Last() or a child of
    // parent) with its row; null when it cannot be placed (nothing changes).
    CTreeNode* InsertItem(LPCTSTR text, CTreeNode* parent = TreeInsert::Root(),
                          CTreeNode* insertAfter = TreeInsert::Last(), bool redraw = true, int checkState = 0,
                          bool syncWithParent = false);
    // The same with a grid item record for the tree-column cell.
    CTreeNode* InsertItem(const GridItem& item, CTreeNode* parent = TreeInsert::Root(),
                          CTreeNode* insertAfter = TreeInsert::Last(), bool redraw = true, int checkState = 0,
                          bool syncWithParent = false);
    // The same at a row: 0 = first child of the root, -1 = last child of the
    // root, n = after the node of row n - 1.
    CTreeNode* InsertItemAtRow(LPCTSTR text, int row, bool redraw = true, int checkState = 0,
                               bool syncWithParent = false);
    // Inserts the items as InsertItem would one by one (the batch's top
    // items as consecutive children of parent, the first after insertAfter,
    // the others as last children of their batch parents), with one block of
    // rows for all of them: the rows below move once. Answers the new nodes
    // in the items' order; empty when the batch cannot be placed or its
    // parents are not in tree order (nothing changes).
    std::vector<CTreeNode*> InsertItems(const std::vector<TreeBatchItem>& items, CTreeNode* parent = TreeInsert::Root(),
                                        CTreeNode* insertAfter = TreeInsert::Last(), bool redraw = true);
    // Removes a node with its subtree and their rows.
    bool DeleteItem(CTreeNode* node);
    // Removes every node and row of the tree; the root stays, empty.
    void DeleteAllItems();

    // ---- showing
    bool Expand(CTreeNode* node);
    bool Collapse(CTreeNode* node);
    // Shows or hides one row with its subtree (hidden rows' tree cells are
    // marked Disabled; expanding their parent does not show them, while a
    // cell that is only disabled shows as any other).
    bool ShowItem(int row, bool show);

    // ---- navigation
    CTreeNode* GetRootNode() const { return m_root.get(); }
    CTreeNode* GetChildNode(const CTreeNode* node) const { return node ? node->GetFirstChild() : nullptr; }
    CTreeNode* GetNextSiblingNode(const CTreeNode* node) const { return node ? node->GetNextSibling() : nullptr; }
    CTreeNode* GetPrevSiblingNode(const CTreeNode* node) const { return node ? node->GetPrevSibling() : nullptr; }
    CTreeNode* GetParentNode(const CTreeNode* node) const { return node ? node->GetParent() : nullptr; }
    bool HasChildren(const CTreeNode* node) const { return node != nullptr && node->HasChildren(); }
    // The node's row; the fixed row count - 1 for a node without a row.
    int GetNodeRow(const CTreeNode* node) const;
    CTreeNode* GetNodeAtRow(int row) const;
    CTreeCell* GetTreeCell(const CTreeNode* node) const { return node ? node->GetCell() : nullptr; }

    // ---- cell and check types
    // 0 ordinary cells, 1 check cells for the tree column; others refused.
    bool SetTreeCellType(int type);
    bool GetCheckCells() const { return (m_nFlags & CheckCellsFlag) != 0; }
    // Replace the tree-column cell of a row (or of every data row) by a check
    // cell (1) or an ordinary tree cell (0); only for the tree column.
    bool SetItemCheckType(int row, int col, int type);
    bool SetColumnCheckType(int col, int type);

    // ---- settings
    void SetLineColors(COLORREF vertical, COLORREF horizontal)
    {
        m_crVertLine = vertical;
        m_crHorzLine = horizontal;
    }
    COLORREF GetVertLineColor() const { return m_crVertLine; }
    COLORREF GetHorzLineColor() const { return m_crHorzLine; }
    void SetCheckPropagation(bool on) { m_bCheckPropagation = on; }
    bool GetCheckPropagation() const { return m_bCheckPropagation; }
    void SetKeepCoordinates(bool on) { m_bKeepCoordinates = on; }
    bool GetKeepCoordinates() const { return m_bKeepCoordinates; }
    bool IsBusyDeleting() const { return m_bBusyDeleting; }
    // Moves the tree to another column: a different column destroys the tree
    // and starts an empty one; the current column changes nothing, and a
    // column outside the grid is refused.
    bool SetTreeColumn(int col);
    int GetTreeColumn() const { return m_nTreeColumn; }

    // ---- moving and sorting (TreeGridOrder.cpp)
    bool MoveItem(CTreeNode* node, CTreeNode* newParent, CTreeNode* insertAfter = TreeInsert::Last());
    bool SortChildren(CTreeNode* node, CompareFunction compare, int col, bool ascending, LPARAM data, bool recursive);
    // Sorts the rows from firstRow to lastRow (-1: the last row): false
    // without change unless they are consecutive children of one parent,
    // each with its subtree; the subtrees move with their nodes.
    bool SortRange(CompareFunction compare, int col, bool ascending, LPARAM data, int firstRow, int lastRow);

    // ---- the grid's row operations on the tree (TreeGridRows.cpp)
    // Rows inserted at a row become previous siblings of its node (at the
    // end, or with a negative row, the last top-level nodes).
    int KeepInsertRows(LPCTSTR heading, int row, int count) override;
    // Only runs of whole subtrees (or of fixed rows alone) are deleted.
    BOOL KeepDeleteRows(int row, int count) override;
    BOOL KeepDeleteNonFixedRows() override;
    void KeepForgetRows() override;
    // Sorts every parent's children, recursively.
    BOOL KeepSortAll(CompareFunction compare, int col, BOOL ascending, LPARAM param) override;
    BOOL KeepSortRows(CompareFunction compare, int col, BOOL ascending, LPARAM param, int low, int high) override;
    bool KeepsColumn(int col) const override { return col == m_nTreeColumn; }
    // Only rows without a node turn fixed, and fixed rows stay fixed: a
    // fixed row given back would be a row without a node.
    bool KeepAllowsFixedRows(int fixedRows) const override;

    // ---- the tree button and notifications (TreeGridInput.cpp)
    // A press at point (client coordinates) with the MK_ flags of the
    // message.
    TreeButton OnTreeButtonDown(UINT flags, POINT point);
    // Expands a collapsed node or collapses an expanded one as the expand box
    // does, with the notifications; false when the owner refused.
    bool ToggleWithNotify(CTreeNode* node);
    // Sends TreeRowWalk for every row that holds a bound tree cell.
    void WalkTreeRows();
    virtual void OnTreeHook(int) {}

    // ---- state the tests and the drawing read
    // The height remembered for a hidden node's row (a node of this tree);
    // -1 when none.
    int GetHiddenHeight(const CTreeNode* node) const;
    size_t GetHiddenCount() const { return m_nHiddenCount; }
    CGridLayout& Grid() const { return m_grid; }
    CTreeGridCellCheck* GetCheckCell(const CTreeNode* node) const;
    // The debug output seam: the window writes to the debugger.
    virtual void DebugOutput(LPCTSTR text) {}

    // ---- called by the tree cells
    void MarkCollapsed(CTreeNode& node, bool collapsed) { node.SetKey(CTreeNode::Key::Collapsed, collapsed); }
    void CellGone(CTreeCell& cell);
    void CountCheck(CTreeNode& node, int state) { node.CountCheck(state); }

private:
    static constexpr unsigned CheckCellsFlag = 0x1;

    CTreeNode* ResolveParent(CTreeNode* parent) const;
    // The parent and previous sibling (null: first) of an insert; false when
    // the insert cannot be placed.
    bool ResolvePlace(CTreeNode* parentArg, CTreeNode* insertAfter, CTreeNode*& parent, CTreeNode*& prev) const;
    // Inserts count rows at row (with the grid's heading in column 0) whose
    // tree-column cells are tree cells; false (and no rows) otherwise.
    bool PlaceRows(int row, int count, LPCTSTR heading = _T(""));
    std::vector<CTreeNode*> InsertBatch(const std::vector<TreeBatchItem>& items, CTreeNode* parent,
                                        CTreeNode* insertAfter, bool redraw, LPCTSTR heading);
    // Lets every cell forget the tree (before the nodes or the cells go).
    void DetachCells();
    struct NodeOrder;
    // Sorts the children [begin, end) of parent and puts their rows in order.
    void SortSiblings(CTreeNode& parent, size_t begin, size_t end, CompareFunction compare, int col, bool ascending,
                      LPARAM data);
    // The row a new child of parent after prev (null: first) goes to.
    int InsertionRow(const CTreeNode& parent, const CTreeNode* prev) const;
    CTreeNode* InsertNode(CTreeNode* parent, CTreeNode* insertAfter, int checkState, bool sync,
                          const std::function<void(int row)>& fill, bool redraw);
    void BindRow(CTreeNode& node, int row);
    // Removes a node with its subtree, their rows and remembered heights.
    void RemoveSubtree(CTreeNode& top);
    // Deletes the rows (sorted here) in runs of consecutive rows.
    void DeleteRowRuns(std::vector<int>& rows);
    // The heights of a block of rows while a walk changes many of them; they
    // go to the grid at once.
    struct HeightBlock {
        int first = 0;
        std::vector<UINT> heights;
    };
    void RememberHeight(CTreeNode& node, int height);
    void ForgetHeight(CTreeNode& node);
    // The rows of node's descendants as a block.
    HeightBlock DescendantBlock(const CTreeNode& node) const;
    void CommitBlock(const HeightBlock& block);
    void HideNodeRow(CTreeNode& node, HeightBlock* block = nullptr);
    void ShowNodeRow(CTreeNode& node, HeightBlock* block = nullptr);
    void ShowChildren(CTreeNode& node);
    void HideDescendants(CTreeNode& node);
    bool ReplaceTreeCell(int row, int type);
    // Puts the rows of the subtrees of the nodes from first on back in tree
    // order from row low on (the nodes' rows lie in that range).
    void ReorderRows(const CTreeNode& top, int low);
    void ResetRoot();

    CGridLayout& m_grid;
    std::unique_ptr<CTreeNode> m_root;
    COLORREF m_crVertLine = CLR_DEFAULT;
    COLORREF m_crHorzLine = CLR_DEFAULT;
    bool m_bKeepCoordinates = true;
    bool m_bBusyDeleting = false;
    // The hidden-row heights by node live in the nodes (CTreeNode's
    // m_nHiddenHeight); this counts them.
    size_t m_nHiddenCount = 0;
    int m_nTreeColumn = 1;
    unsigned m_nFlags = 0;
    bool m_bCheckPropagation = false;
};
