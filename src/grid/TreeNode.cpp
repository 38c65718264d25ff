// CTreeNode: linking children and the per-parent check counts.
#include "TreeNode.h"

#include <algorithm>
#include <iterator>

CTreeNode::~CTreeNode()
{
    // Deep trees are freed without recursion: children are moved out level
    // by level into one list.
    std::vector<std::unique_ptr<CTreeNode>> pending;
    // Each node taken from the list has its children moved into the list and is then destroyed
    // with no children, so freeing never recurses, however deep the tree.
    pending.swap(m_children);
    while (!pending.empty()) {
        std::unique_ptr<CTreeNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->m_children) pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

const CTreeNode* CTreeNode::LastDescendant() const
{
    const CTreeNode* node = this;
    while (!node->m_children.empty()) node = node->m_children.back().get();
    return node;
}

bool CTreeNode::IsAncestorOf(const CTreeNode* other) const
{
    // The walk starts at the other node's parent, so a node is not its own ancestor, and a null
    // node answers false.
    for (const CTreeNode* node = other ? other->m_pParent : nullptr; node != nullptr; node = node->m_pParent)
        if (node == this) return true;
    return false;
}

CTreeNode* CTreeNode::Adopt(std::unique_ptr<CTreeNode> child, CTreeNode* after)
{
    // The pointer is taken before the owning pointer is moved into the array.
    CTreeNode* raw = child.get();
    AdoptRun(&child, 1, after);
    return raw;
}

void CTreeNode::AdoptRun(std::unique_ptr<CTreeNode>* children, size_t count, CTreeNode* after)
{
    if (count == 0) return;
    size_t index = 0;
    if (after != nullptr) {
        // the usual case is appending: look from the back
        size_t at = m_children.size();
        while (at > 0 && m_children[at - 1].get() != after) --at;
        // An after that is not a child leaves at at 0, so the run goes to the front.
        index = at;
    }
    // the array first: when it cannot grow nothing has changed
    const auto at = m_children.begin() + static_cast<std::ptrdiff_t>(index);
    m_children.insert(at, std::make_move_iterator(children), std::make_move_iterator(children + count));
    const size_t end = index + count;
    for (size_t i = index; i < end; ++i) {
        CTreeNode* child = m_children[i].get();
        child->m_pParent = this;
        child->m_pPrev = i > 0 ? m_children[i - 1].get() : nullptr;
        // Neighbours are read from the array after insertion, so the run's ends point at the nodes
        // around it.
        child->m_pNext = i + 1 < m_children.size() ? m_children[i + 1].get() : nullptr;
        // Each adopted child adds its last counted state to this parent's counts.
        ++m_childChecks[static_cast<size_t>(child->m_nCountedCheck)];
    }
    if (index > 0) m_children[index - 1]->m_pNext = m_children[index].get();
    // The nodes around the run also point back at it: inserting x and y at 1 into [A, B] gives
    // A.next = x and B.prev = y.
    if (end < m_children.size()) m_children[end]->m_pPrev = m_children[end - 1].get();
}

std::unique_ptr<CTreeNode> CTreeNode::Release(CTreeNode* child)
{
    // deletes go last child first, placeholders are first children: look
    // from both ends
    size_t front = 0, back = m_children.size();
    size_t index = m_children.size();
    while (front < back) {
        if (m_children[back - 1].get() == child) {
            index = back - 1;
            break;
        }
        if (m_children[front].get() == child) {
            index = front;
            break;
        }
        ++front;
        --back;
    }
    // A node that is not a child answers null, and nothing changes.
    if (index == m_children.size()) return nullptr;
    std::unique_ptr<CTreeNode> owned = std::move(m_children[index]);
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    if (owned->m_pPrev) owned->m_pPrev->m_pNext = owned->m_pNext;
    if (owned->m_pNext) owned->m_pNext->m_pPrev = owned->m_pPrev;
    owned->m_pPrev = owned->m_pNext = nullptr;
    owned->m_pParent = nullptr;
    // The released child's state leaves this parent's counts.
    --m_childChecks[static_cast<size_t>(owned->m_nCountedCheck)];
    return owned;
}

void CTreeNode::RelinkChildren()
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        // Needed after the array is reordered in place, since the links still describe the old
        // order.
        m_children[i]->m_pPrev = i > 0 ? m_children[i - 1].get() : nullptr;
        m_children[i]->m_pNext = i + 1 < m_children.size() ? m_children[i + 1].get() : nullptr;
    }
}

void CTreeNode::CountCheck(int now)
{
    // A state out of range is counted as 0.
    if (now < 0 || now > 2) now = 0;
    if (m_pParent != nullptr) {
        --m_pParent->m_childChecks[static_cast<size_t>(m_nCountedCheck)];
        ++m_pParent->m_childChecks[static_cast<size_t>(now)];
    }
    // Without a parent the state is only kept, and AdoptRun counts it when the node is adopted.
    m_nCountedCheck = now;
}
