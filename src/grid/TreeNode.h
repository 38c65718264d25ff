// CTreeNode: one node of a tree grid's tree (CTreeGrid in TreeGrid.h). A node
// owns its children; the root has no row and level -1. The node's row is the
// row of its tree-column cell (the cell's tree part keeps it current), so no
// row number is stored here.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class CTreeCell;

class CTreeNode {
public:
    // Keys of the node's state set.
    enum class Key : unsigned {
        Collapsed = 2,
        Hidden = 4,
        ShownOff = 8,  // hidden by ShowItem: expanding the parent leaves it hidden
    };

    CTreeNode(CTreeNode* parent, int level) : m_pParent(parent), m_nLevel(level) {}
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;
    ~CTreeNode();

    CTreeNode* GetParent() const { return m_pParent; }
    CTreeNode* GetNextSibling() const { return m_pNext; }
    CTreeNode* GetPrevSibling() const { return m_pPrev; }
    CTreeNode* GetFirstChild() const { return m_children.empty() ? nullptr : m_children.front().get(); }
    CTreeNode* GetLastChild() const { return m_children.empty() ? nullptr : m_children.back().get(); }
    size_t GetChildCount() const { return m_children.size(); }
    CTreeNode* GetChild(size_t index) const { return m_children[index].get(); }
    bool HasChildren() const { return !m_children.empty(); }
    int GetLevel() const { return m_nLevel; }
    bool Has(Key key) const { return (m_keys & static_cast<unsigned>(key)) != 0; }
    // The tree part of the node's tree-column cell; null for the root and
    // while the node has no row.
    CTreeCell* GetCell() const { return m_pCell; }
    // How many children show check state 0, 1 and 2 (other cells count 0).
    int ChildrenWithCheck(int state) const { return m_childChecks[static_cast<size_t>(state)]; }
    // The check state this node adds to its parent's counts.
    int GetCountedCheck() const { return m_nCountedCheck; }
    // The node's deepest last descendant (itself without children).
    const CTreeNode* LastDescendant() const;
    bool IsAncestorOf(const CTreeNode* other) const;
    // Visits the descendants, each before its own children, without
    // recursion; visit(CTreeNode&) answers whether to go below that node.
    template <class Visit> void ForEachDescendant(Visit&& visit)
    {
        std::vector<CTreeNode*> pending{this};
        while (!pending.empty()) {
            CTreeNode* node = pending.back();
            pending.pop_back();
            for (size_t i = node->m_children.size(); i > 0; --i) {
                CTreeNode* child = node->m_children[i - 1].get();
                if (visit(*child)) pending.push_back(child);
            }
        }
    }

private:
    friend class CTreeGrid;

    void SetKey(Key key, bool on)
    {
        if (on)
            m_keys |= static_cast<unsigned>(key);
        else
            m_keys &= ~static_cast<unsigned>(key);
    }
    // Links child after (null: as first child); answers the child.
    CTreeNode* Adopt(std::unique_ptr<CTreeNode> child, CTreeNode* after);
    // Links count children in their order after (null: as first children).
    void AdoptRun(std::unique_ptr<CTreeNode>* children, size_t count, CTreeNode* after);
    // Unlinks child and hands it over.
    std::unique_ptr<CTreeNode> Release(CTreeNode* child);
    // Links the children again after their order changed.
    void RelinkChildren();
    // Moves this node's counted check from old to now in the parent's counts.
    void CountCheck(int now);

    CTreeNode* m_pParent;
    CTreeNode* m_pNext = nullptr;
    CTreeNode* m_pPrev = nullptr;
    std::vector<std::unique_ptr<CTreeNode>> m_children;
    CTreeCell* m_pCell = nullptr;
    int m_nHiddenHeight = -1;  // the row's height while it is hidden; -1 none
    unsigned m_keys = 0;
    int m_nLevel;
    int m_nCountedCheck = 0;
    std::array<int, 3> m_childChecks{0, 0, 0};
};
