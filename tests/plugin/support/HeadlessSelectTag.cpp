// HeadlessSelectTag: see HeadlessSelectTag.h.
#include "HeadlessSelectTag.h"

#include "DeviceTagAddress.h"
#include "VirtualTreeWide.h"
#include "stCallBack.h"

namespace devctrlfx {

void HeadlessSelectTag::SetTagTree(const DEVICE::ITreeWide* root)
{
    // Counts a change only when the pointer differs, so handing over the same tree again leaves
    // treeChanges as it is.
    if (root != tree) ++treeChanges;
    tree = root;
}

void HeadlessSelectTag::SetSelectTag(const std::vector<const DEVICE::ITreeWide*>& selected)
{
    preselected.clear();
    for (const DEVICE::ITreeWide* node : selected)
        preselected.push_back(node != nullptr && node->getLabel() != nullptr ? node->getLabel()->getLabelFullName()
                                                                             : CString());
}

int HeadlessSelectTag::GetSelectTag(std::vector<const DEVICE::ITreeWide*>& out)
{
    out = m_result;
    return static_cast<int>(out.size());
}

bool HeadlessSelectTag::DoModal()
{
    ++modalRuns;
    // The import runs first and may hand over a new tree, so pick is resolved against whatever
    // tree is held after it and after during(); paths the tree lacks are skipped.
    if (pressImport && callback != nullptr) importAnswer = callback->execute();
    if (during) during();
    m_result.clear();
    for (const CString& path : pick) {
        const DEVICE::ITreeWide* node = tree == nullptr ? nullptr : tree->GetTree(path);
        if (node != nullptr) m_result.push_back(node);
    }
    return answerOk;
}

bool HeadlessSelectTag::SetTagAddress(std::shared_ptr<DevTagAddressNS::DeviceTagAddress> tagStore)
{
    store = std::move(tagStore);
    // True only when a store was given and setModuleDataSave(true) returns 0.
    return store && store->setModuleDataSave(true) == 0;
}

}  // namespace devctrlfx
