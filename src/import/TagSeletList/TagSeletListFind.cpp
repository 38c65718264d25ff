// The tag selection dialog without its window: "Find next"
// (TagSeletListModel.h). The results are the leaves whose label name, or an
// ancestor's, matches "*" + text + "*"; each press shows the next one by
// loading and expanding the rows down to it.
#include "TagSelectMatch.h"
#include "TagSelectTrace.h"
#include "TagSeletListModel.h"

namespace DEVICE {

void TagSeletListModel::FindNext(const CString& text)
{
    _FindString(text);
}

void TagSeletListModel::_FindString(const CString& text)
{
    TAGSELECT_TRACE("DEVICE::CTagSeletList::_FindString");
    if (text.IsEmpty() || m_pTree == nullptr) return;
    const CString pattern = CString(_T("*")) + text + _T("*");
    if (pattern.CompareNoCase(m_strLastPattern) != 0) {
        m_vecFind.clear();
        m_nFindIndex = 0;
        m_strLastPattern = pattern;
        _CollectFound(pattern);
    } else if (m_nFindIndex < m_vecFind.size()) {
        ++m_nFindIndex;  // past the last result: one press shows nothing
    } else {
        m_nFindIndex = 0;
    }
    if (m_nFindIndex < m_vecFind.size()) _ShowFound(m_vecFind[m_nFindIndex]);
}

void TagSeletListModel::_CollectFound(const CString& pattern)
{
    // Depth first in child order, without recursion: pending holds the items
    // still to visit, the next one last.
    const auto pushChildren = [](std::vector<const ITreeWide*>& pending, const ITreeWide* item) {
        for (int i = item->getChildCount(); i > 0; --i) {
            if (const ITreeWide* child = item->getChild(static_cast<uint32_t>(i - 1))) pending.push_back(child);
        }
    };
    std::vector<const ITreeWide*> pending;
    pushChildren(pending, m_pTree);
    std::vector<const ITreeWide*> below;
    while (!pending.empty()) {
        const ITreeWide* item = pending.back();
        pending.pop_back();
        const ILabelWide* label = item->getLabel();
        const bool match = label != nullptr && WildcardMatchNoCase(pattern, label->getLabelName());
        if (!match) {
            pushChildren(pending, item);
            continue;
        }
        if (item->getChildCount() == 0) {
            m_vecFind.push_back(item);
            continue;
        }
        // every leaf below the matching item
        below.clear();
        pushChildren(below, item);
        while (!below.empty()) {
            const ITreeWide* node = below.back();
            below.pop_back();
            if (node->getChildCount() == 0)
                m_vecFind.push_back(node);
            else
                pushChildren(below, node);
        }
    }
}

void TagSeletListModel::_ShowFound(const ITreeWide* found)
{
    const ILabelWide* foundLabel = found != nullptr ? found->getLabel() : nullptr;
    if (foundLabel == nullptr) return;
    const CString path = foundLabel->getLabelFullName();
    if (path.IsEmpty()) return;
    CTreeNode* current = m_tree.GetRootNode();
    while (current != nullptr) {
        CTreeNode* taken = nullptr;
        const ITreeWide* item = nullptr;
        for (CTreeNode* child = m_tree.GetChildNode(current); child != nullptr;
             child = m_tree.GetNextSiblingNode(child)) {
            item = ItemAt(m_tree.GetNodeRow(child));
            if (item != nullptr && item->getLabel() != nullptr &&
                IsPathPrefix(item->getLabel()->getLabelFullName(), path)) {
                taken = child;
                break;
            }
        }
        if (taken == nullptr) return;
        if (item->getChildCount() > 0) {
            _LoadChildren(taken);
            m_tree.Expand(taken);
            current = taken;
            continue;
        }
        const int row = m_tree.GetNodeRow(taken);
        m_grid.SetSelectedRange(row, 0, row, m_grid.GetColumnCount() - 1);
        m_grid.SetFocusCell(row, 1);
        m_grid.EnsureVisible(row, 1);
        _SetPath(item);
        return;
    }
}

}  // namespace DEVICE
