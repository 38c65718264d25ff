/*
 * Keeps a store's derived views in step with its type list. rebuild turns the store's narrow type
 * list into a new wide list and wide tree and only then swaps them into the members. getIntfTree
 * builds the narrow tree lazily from a GB18030-converted copy of the list, and clear or the
 * destructor drops it. setModuleDataSave(true) pushes the current list, tree and texts onto
 * keep-lists so they outlive later rebuilds, and setModuleDataSave(false) releases every kept one
 * at once.
 */
#include "WideStoreViews.h"

#include "DataTypeList.h"
#include "DataTypeListWide.h"
#include "TreeNodeMessage.h"
#include "TreeVisitor.h"
#include "VirtualTree.h"
#include "VirtualTreeWide.h"
#include "WinStringConvert.h"

namespace DevTagAddressNS {

// Every store of the plug-in's configuration has these views.
std::unique_ptr<StoreViews> makeStoreViews()
{
    return std::make_unique<WideStoreViews>();
}

// The on-demand narrow tree: a GB18030 copy of the type list and its tree.
struct WideStoreViews::Compatible {
    std::shared_ptr<InteriorDataTypeList> gbkCopy;
    std::shared_ptr<VirtualTree> tree;
};

WideStoreViews::WideStoreViews()
    : m_intfTagWide(std::make_unique<IntfTagWideImpl>()), m_compatible(std::make_unique<Compatible>())
{}

WideStoreViews::~WideStoreViews()
{
    _CleanCompatible();
}

WideStoreViews* WideStoreViews::of(const DeviceTagAddress& store)
{
    // The answer is null when the store has no impl, and dynamic_cast also gives null when its
    // views are another StoreViews type.
    return store.impl() ? dynamic_cast<WideStoreViews*>(store.impl()->views()) : nullptr;
}

void WideStoreViews::rebuild(const DeviceTagAddressImpl& store)
{
    const InteriorDataTypeList& list = *store.typeList();
    const std::vector<ITagDataType*> nodes = list.getDataTypeList();
    // The source list hands out mutable pointers, so they are copied into a vector of const
    // pointers for the wide list's constructor.
    const std::vector<const ITagDataType*> types(nodes.begin(), nodes.end());
    auto wideList = std::make_shared<CDataTypeListWide>(types, list.getMainDataType());
    auto wideTree = VirtualTreeWide::build(wideList->getRoot(), wideList, store.nodeTexts());
    // Replaced only now: a failure above leaves the views as they were.
    m_intfTagWide->setList(wideList.get());
    m_wideList = std::move(wideList);
    m_wideTree = std::move(wideTree);
    m_texts = store.nodeTexts();
}

void WideStoreViews::clear()
{
    // The raw pointer is cleared before the list it points into is released.
    m_intfTagWide->setList(nullptr);
    m_wideTree.reset();
    m_wideList.reset();
    m_texts.reset();
    _CleanCompatible();
}

void WideStoreViews::_CleanCompatible()
{
    m_compatible->tree.reset();  // the tree points into the copy: it goes first
    m_compatible->gbkCopy.reset();
}

const DEVICE::ITree* WideStoreViews::getIntfTree(const DeviceTagAddressImpl& store)
{
    // A cached tree is reused as is; a store without a main type gets no tree and a null answer.
    if (!m_compatible->tree && store.typeList()->getMainDataType() != nullptr) {
        // If an earlier makeTree gave null, the copy it left behind is released here before a new
        // one is made.
        _CleanCompatible();
        std::shared_ptr<InteriorDataTypeList> copy(InteriorDataTypeList::copyOf(store.typeList().get()));
        if (!copy) return nullptr;
        // The copy's texts go through Utf8ToGb18030, so the narrow tree shows GB18030 text.
        copy->convEncoding(&Utf8ToGb18030);
        m_compatible->gbkCopy = copy;
        m_compatible->tree = TreeVisitor(copy).makeTree(store.nodeTexts().get());
    }
    return m_compatible->tree.get();
}

const DEVICE::ITreeWide* WideStoreViews::getIntfTreeWide() const
{
    return m_wideTree.get();
}

int WideStoreViews::getWideDataTypeList(std::vector<const DEVICE::ITagDataTypeWide*>& out) const
{
    // The answer is -1 before the first rebuild or after clear; otherwise it is 0 and out is
    // replaced by the wide types.
    if (!m_wideList) return -1;
    out = m_wideList->getDataTypes();
    return 0;
}

uint64_t WideStoreViews::maxTreeNodes() const
{
    return VirtualTreeWide::MAX_NODES;
}

int WideStoreViews::setModuleDataSave(bool keep)
{
    // Each true call appends one more snapshot, null members after clear included, so repeated
    // calls keep several generations; one false call releases them all.
    if (keep) {
        m_keptLists.push_back(m_wideList);
        m_keptTrees.push_back(m_wideTree);
        m_keptTexts.push_back(m_texts);
    } else {
        m_keptLists.clear();
        m_keptTrees.clear();
        m_keptTexts.clear();
    }
    return 0;
}

}  // namespace DevTagAddressNS
