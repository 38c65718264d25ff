// The tag selection dialog without its window: OK and its limit, select all
// and none, the import button (TagSeletListModel.h).
#include "DeviceTagAddress.h"
#include "TagSelectTrace.h"
#include "TagSeletListModel.h"
#include "TreeGridCell.h"
#include "stCallBack.h"

namespace DEVICE {

TagSeletListModel::OkAnswer TagSeletListModel::Ok(bool retainChecked)
{
    _GetSelectTag();
    m_bUnselect = !retainChecked;
    if (m_nMaxCount != 0 && m_vecSelect.size() > m_nMaxCount) return OkAnswer::OverLimit;
    return OkAnswer::Close;
}

CString TagSeletListModel::LimitMessage() const
{
    // Chinese counts in units of ten thousand (万) where the limit allows.
    CString count;
    if (m_nMaxCount != 0 && m_nMaxCount % 10000 == 0)
        count.Format(_T("%u万"), m_nMaxCount / 10000);
    else
        count.Format(_T("%u"), m_nMaxCount);
    return CString(_T("当前选择标签数大于")) + count + _T("个，请去除部分标签后再尝试！");
}

void TagSeletListModel::_GetSelectTag()
{
    TAGSELECT_TRACE("DEVICE::CTagSeletList::_GetSelectTag");
    m_vecSelect.clear();
    if (m_pTree == nullptr) return;
    _SetSelectSubNode(m_pTree, m_vecSelect);
}

// One walk in tree order over the rows and, below rows whose children were
// never loaded, over the items their check reaches: a row's item takes its
// row's check; an item without a row takes its parent's state (a partly
// checked parent: the selection map's state of the item), and 0 when it is
// not selectable. Leaves with state 1 are taken, so each leaf is met once.
void TagSeletListModel::_SetSelectSubNode(const ITreeWide* top, std::vector<const ITreeWide*>& out)
{
    TAGSELECT_TRACE("DEVICE::CTagSeletList::_SetSelectSubNode");
    struct Step {
        const ITreeWide* item;
        int inherited;  // the state from the parent, for an item without a row
    };
    std::vector<Step> pending;
    const auto pushChildren = [&](const ITreeWide* item, int state) {
        for (int i = item->getChildCount(); i > 0; --i) {
            const ITreeWide* child = item->getChild(static_cast<uint32_t>(i - 1));
            if (child == nullptr) continue;
            int inherited = state == 2 ? m_selectMap.InitialCheck(child) : state;
            if (inherited != 0 && !_IsSelectable(child)) inherited = 0;
            pending.push_back({child, inherited});
        }
    };
    pushChildren(top, 0);
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        const bool hasRow = _NodeOf(step.item) != nullptr;
        const int state = hasRow ? _CheckOf(step.item) : step.inherited;
        const int count = step.item->getChildCount();
        if (count == 0) {
            if (state == 1) out.push_back(step.item);
            continue;
        }
        // Loaded children have rows of their own and are visited whatever
        // this row shows; below a row never loaded only a set state reaches.
        const ITreeWide* first = step.item->getChild(0);
        const bool loaded = hasRow && first != nullptr && _NodeOf(first) != nullptr;
        if (loaded || state != 0) pushChildren(step.item, state);
    }
}

void TagSeletListModel::CheckAll(int state)
{
    RedrawPauseScope pause(m_grid);
    for (int row = 1; row < m_grid.GetRowCount(); ++row) {
        if (CTreeGridCellCheck* cell = m_tree.GetCheckCell(m_tree.GetNodeAtRow(row))) cell->SetCheck(state);
    }
}

bool TagSeletListModel::Import()
{
    if (m_pCallback == nullptr) return false;
    // The result list by path, taken while its tree surely lives: the import
    // may rebuild the store's tree.
    std::vector<CString> paths;
    paths.reserve(m_vecSelect.size());
    for (const ITreeWide* leaf : m_vecSelect) {
        if (const ILabelWide* label = leaf != nullptr ? leaf->getLabel() : nullptr)
            paths.push_back(label->getLabelFullName());
    }
    // A tree that changed meanwhile is shown whatever the import answered:
    // rows of the old tree must not stay over the new one.
    if (!m_pCallback->execute() && !m_bTreeChanged) return false;
    // The leaves that still exist in the new tree; the grid rebuilt from it;
    // only then the old tree may go (the store kept since SetTagAddress).
    std::vector<const ITreeWide*> kept;
    if (m_pTree != nullptr) {
        for (const CString& path : paths) {
            if (const ITreeWide* again = m_pTree->GetTree(path)) kept.push_back(again);
        }
    }
    m_vecSelect = std::move(kept);
    InitUI();
    ReleaseTagAddress();
    return true;
}

bool TagSeletListModel::CheckPath(const CString& path, int state)
{
    const ITreeWide* target = m_pTree != nullptr ? m_pTree->GetTree(path) : nullptr;
    if (target == nullptr) return false;
    // The chain of items from the top level down to the target.
    std::vector<const ITreeWide*> chain;
    for (const ITreeWide* item = target; item != nullptr && item != m_pTree; item = item->getParent())
        chain.push_back(item);
    for (size_t k = chain.size(); k-- > 1;) {
        CTreeNode* node = _NodeOf(chain[k]);
        if (node == nullptr) return false;
        _LoadChildren(node);
    }
    CTreeGridCellCheck* cell = m_tree.GetCheckCell(_NodeOf(target));
    if (cell == nullptr || cell->IsLocked()) return false;
    cell->SetCheck(state);
    return true;
}

}  // namespace DEVICE
