// The views the plug-in's configuration of the tag library adds to every tag
// address store (devtag/DeviceTagAddressImpl.h, StoreViews): the wide type
// list, the wide tree and the wide tag interface, rebuilt whenever the store
// installs a new type list, and the narrow tree over a GB18030 copy of the
// list, built on demand for the host's narrow tag interface.
//
// A rebuild replaces the wide list and tree with new objects. Whoever holds a
// wide root (std::shared_ptr) keeps the whole old tree, its list and its node
// texts alive; setModuleDataSave(true) keeps the current ones for a dialog.
// Pointers into a tree that nobody keeps are not valid after a rebuild: the
// channel table holds channels by path for that reason.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "DeviceTagAddress.h"
#include "DeviceTagAddressImpl.h"
#include "IntfTagWide.h"

class CDataTypeListWide;
class InteriorDataTypeList;
class TreeNodeMessage;
class VirtualTree;
class VirtualTreeWide;

namespace DevTagAddressNS {

class WideStoreViews : public StoreViews {
public:
    WideStoreViews();
    ~WideStoreViews() override;

    // The views of a store of this configuration; null for another.
    static WideStoreViews* of(const DeviceTagAddress& store);

    void rebuild(const DeviceTagAddressImpl& store) override;
    void clear() override;
    const IntfTagWide* getIntfTagWide() const override { return m_intfTagWide.get(); }
    const DEVICE::ITree* getIntfTree(const DeviceTagAddressImpl& store) override;
    const DEVICE::ITreeWide* getIntfTreeWide() const override;
    int getWideDataTypeList(std::vector<const DEVICE::ITagDataTypeWide*>& out) const override;
    int setModuleDataSave(bool keep) override;
    uint64_t maxTreeNodes() const override;

    // The current wide tree (null before the first rebuild and without a root type).
    const std::shared_ptr<VirtualTreeWide>& wideTree() const { return m_wideTree; }
    const std::shared_ptr<CDataTypeListWide>& wideList() const { return m_wideList; }

private:
    struct Compatible;
    void _CleanCompatible();

    std::unique_ptr<IntfTagWideImpl> m_intfTagWide;
    std::shared_ptr<CDataTypeListWide> m_wideList;
    std::shared_ptr<VirtualTreeWide> m_wideTree;
    std::shared_ptr<TreeNodeMessage> m_texts;  // the texts the wide tree was built with
    std::list<std::shared_ptr<CDataTypeListWide>> m_keptLists;
    std::list<std::shared_ptr<VirtualTreeWide>> m_keptTrees;
    std::list<std::shared_ptr<TreeNodeMessage>> m_keptTexts;
    std::unique_ptr<Compatible> m_compatible;
};

}  // namespace DevTagAddressNS
