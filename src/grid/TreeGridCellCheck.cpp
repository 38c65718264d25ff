// CTreeGridCellCheck: the tri-state check and its propagation through the
// tree. A set runs one downward pass over the node's subtree and one
// iterative walk up its ancestors; the cells it reaches are set without
// propagating again. Each parent counts its children's states, so that the
// upward walk asks "does a sibling differ" in constant time.
#include <vector>

#include "TreeGrid.h"
#include "TreeGridCell.h"
#include "TreeNode.h"

namespace {
constexpr UINT MouseActivation = 0x01;  // VK_LBUTTON: the edit was started by a click

bool PointIn(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

CTreeGridCellCheck* CheckCellOf(const CTreeNode& node)
{
    return node.GetCell() ? dynamic_cast<CTreeGridCellCheck*>(node.GetCell()->GetOwner()) : nullptr;
}

int CheckOf(const CTreeNode& node)
{
    const CTreeGridCellCheck* cell = CheckCellOf(node);
    return cell ? cell->GetCheck() : 0;
}

bool IsLockedNode(const CTreeNode& node)
{
    return node.GetCell() != nullptr && node.GetCell()->GetOwner()->IsLocked();
}

void StoreOn(CTreeNode& node, int state)
{
    if (CTreeGridCellCheck* cell = CheckCellOf(node)) cell->StoreCheck(state);
}

// What the subtree below a node holds, as bits.
enum : unsigned {
    HasLocked = 0x1,         // a locked node
    HasLockedChecked = 0x2,  // a locked node with a non-zero state
    HasUnchecked = 0x4,      // an unlocked node with state 0
};

unsigned OwnBits(const CTreeNode& node)
{
    const int check = CheckOf(node);
    if (IsLockedNode(node)) return HasLocked | (check != 0 ? HasLockedChecked : 0u);
    return check == 0 ? HasUnchecked : 0u;
}

// The subtree of a node in pre-order, with each entry's parent index and the
// bits of what lies below it (the entry itself excluded).
struct SubtreeScan {
    std::vector<CTreeNode*> nodes;
    std::vector<size_t> parents;
    std::vector<unsigned> below;

    explicit SubtreeScan(CTreeNode& top)
    {
        std::vector<std::pair<CTreeNode*, size_t>> pending{{&top, 0}};
        while (!pending.empty()) {
            auto [node, parent] = pending.back();
            pending.pop_back();
            const size_t index = nodes.size();
            nodes.push_back(node);
            parents.push_back(parent);
            for (size_t i = node->GetChildCount(); i > 0; --i) pending.emplace_back(node->GetChild(i - 1), index);
        }
        below.assign(nodes.size(), 0);
        for (size_t i = nodes.size(); i > 1; --i) below[parents[i - 1]] |= below[i - 1] | OwnBits(*nodes[i - 1]);
    }
};

// Every unlocked descendant takes state; one that has locked nodes below it
// shows 2 instead when those keep it from being wholly state.
void PropagateDown(const SubtreeScan& scan, int state)
{
    for (size_t i = 1; i < scan.nodes.size(); ++i) {
        CTreeNode& node = *scan.nodes[i];
        if (IsLockedNode(node)) continue;
        int own = state;
        if (state == 1 && (scan.below[i] & HasLocked) != 0) own = 2;
        if (state == 0 && (scan.below[i] & HasLockedChecked) != 0) own = 2;
        StoreOn(node, own);
    }
}

// Walks up from node, whose state is state: a parent whose other children
// all show the same state takes it and the walk goes on; otherwise the parent
// and every ancestor above it show 2.
void PropagateUp(CTreeNode& start, int state)
{
    CTreeNode* node = &start;
    while (node->GetParent() != nullptr && node->GetParent()->GetCell() != nullptr) {
        CTreeNode* parent = node->GetParent();
        const int others = static_cast<int>(parent->GetChildCount()) - 1;
        const int same = parent->ChildrenWithCheck(state) - (node->GetCountedCheck() == state ? 1 : 0);
        if (state == 2 || same != others) {
            for (CTreeNode* up = parent; up != nullptr && up->GetCell() != nullptr; up = up->GetParent())
                StoreOn(*up, 2);
            return;
        }
        StoreOn(*parent, state);
        node = parent;
    }
}
}  // namespace

int CTreeGridCellCheck::StoreCheck(int state)
{
    const int previous = CGridCellCheck::SetCheck(state);
    if (GetTree() != nullptr && GetNode() != nullptr) GetTree()->CountCheck(*GetNode(), state);
    return previous;
}

int CTreeGridCellCheck::SetCheck(int state)
{
    // a locked cell keeps its state, also when "select all" sets it
    if (state < 0 || state > 2 || IsLocked()) return m_nCheck;
    CTreeGrid* tree = GetTree();
    CTreeNode* node = GetNode();
    if (tree == nullptr || node == nullptr) return CGridCellCheck::SetCheck(state);

    const SubtreeScan scan(*node);
    const unsigned below = scan.below[0];
    int own = state, passed = state;
    if ((below & HasLocked) != 0) {
        const bool lockedChecked = (below & HasLockedChecked) != 0;
        if (state == 1 && m_nCheck == 2 && (below & HasUnchecked) == 0) {
            // a partial parent whose unlocked nodes are all checked clears them
            passed = 0;
            own = lockedChecked ? 2 : 0;
        } else if (state == 0) {
            own = lockedChecked ? 2 : 0;
        } else {
            own = 2;
            passed = 1;
        }
    }
    const int previous = StoreCheck(own);
    if (!tree->GetCheckPropagation()) return previous;
    PropagateDown(scan, passed);
    PropagateUp(*node, own);
    return previous;
}

void CTreeGridCellCheck::SetCheckPropagate(int state, bool sync)
{
    if (state >= 0 && state <= 2) StoreCheck(state);
    if (sync && GetNode() != nullptr) SyncCheckFromNode(GetNode()->GetParent());
}

void CTreeGridCellCheck::SyncCheckFromNode(CTreeNode* parent)
{
    const CTreeGridCellCheck* cell = parent ? CheckCellOf(*parent) : nullptr;
    if (cell == nullptr) return;
    StoreCheck(cell->GetCheck() == 0 ? 0 : 1);
}

void CTreeGridCellCheck::OnNodeDeleting(CTreeNode* node)
{
    if (node == nullptr) return;
    CTreeNode* parent = node->GetParent();
    if (parent == nullptr || parent->GetCell() == nullptr) return;
    const int remaining = static_cast<int>(parent->GetChildCount()) - 1;
    if (remaining <= 0) return;  // the parent keeps its own state
    const auto count = [&](int state) {
        return parent->ChildrenWithCheck(state) - (node->GetCountedCheck() == state ? 1 : 0);
    };
    const int state = count(0) == remaining ? 0 : count(1) == remaining ? 1 : 2;
    StoreOn(*parent, state);
    PropagateUp(*parent, state);
}

void CTreeGridCellCheck::OnClick(RECT cellRect, POINT pointInCell)
{
    if (!IsSelected() || IsLocked() || IsDisabled()) return;
    RECT box;
    GetCheckPlacement(&box);
    // the point is relative to the whole cell; the box lies right of the tree
    const POINT absolute{pointInCell.x + cellRect.left, pointInCell.y + cellRect.top};
    if (!PointIn(box, absolute)) return;
    ToggleByClick();
}

void CTreeGridCellCheck::ToggleByClick()
{
    SetCheck(m_nCheck == 1 ? 0 : 1);
    NotifyGrid(CGridCellCheck::m_nRow, m_nCol, GridNotify::EndEdit);
}

BOOL CTreeGridCellCheck::Edit(int row, int col, RECT rect, POINT point, UINT id, UINT key)
{
    const bool mouse = key == MouseActivation;
    if (mouse && col >= 0) {
        if (!IsSelected()) return TRUE;
        RECT box;
        GetCheckPlacement(&box);
        const POINT absolute{point.x + rect.left, point.y + rect.top};
        if (PointIn(box, absolute)) {
            if (!IsLocked() && !IsDisabled()) ToggleByClick();
            return TRUE;
        }
    }
    if (!AdjustEditRect(rect)) return FALSE;
    RECT box;
    GetCheckPlacement(&box);
    if (box.right > rect.left) rect.left = box.right + 1;
    return CVexaGridCell::Edit(row, col, rect, point, id, key);
}
