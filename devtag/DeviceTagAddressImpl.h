// Implementation of the tag address store (DeviceTagAddress.h).
//
// Loading is all or nothing: a form is read into new objects, and the store
// takes them only when the form reads (108, an unreadable address map or node
// texts, still installs the rest, as its meaning says). Any other failure
// leaves the store exactly as it was.
//
// Extension point: a configuration of the library adds views over the store
// (the plug-in's UTF-16 type list and tree, its on-demand narrow tree) through
// a StoreViews object, made for every new store by makeStoreViews() of the
// configuration (seam_run/ for the run-time one, the plug-in's
// src/WideStoreViews.cpp for the plug-in's), or handed to the constructor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DeviceTagAddress.h"

class DevDeserialize;
class TreeNodeMessage;

namespace DevTagAddressNS {

class TagAddrMap;
class IntfTagImpl;
class IntfAddressImpl;
class DeviceTagAddressImpl;

// Views a configuration adds over the store's type list and node texts. The
// store calls rebuild after it installed a new list and texts (and pointed its
// narrow tag interface at the list), and clear when it drops them; a view
// keeps shared pointers to what it uses.
class StoreViews {
public:
    virtual ~StoreViews() = default;
    virtual void rebuild(const DeviceTagAddressImpl& store) = 0;
    virtual void clear() = 0;
    virtual const IntfTagWide* getIntfTagWide() const { return nullptr; }
    // The on-demand narrow tree (built at the first call after a rebuild).
    virtual const DEVICE::ITree* getIntfTree(const DeviceTagAddressImpl& store) { return nullptr; }
    virtual const DEVICE::ITreeWide* getIntfTreeWide() const { return nullptr; }
    virtual int getWideDataTypeList(std::vector<const DEVICE::ITagDataTypeWide*>& out) const { return -1; }
    virtual int setModuleDataSave(bool keep) { return 0; }
    // Largest tree (nodes, the root included) these views can afford to
    // build; the store refuses a type list whose tree would be larger.
    virtual uint64_t maxTreeNodes() const { return UINT64_MAX; }
};

// The views of this configuration of the library for a new store; null where
// it adds none (the run-time configuration).
std::unique_ptr<StoreViews> makeStoreViews();

class DeviceTagAddressImpl {
public:
    static constexpr uint32_t VERSION = 20000;

    // Section ids of the run and set forms.
    enum : uint32_t {
        SECTION_VERSION = 1,
        SECTION_ENCODING = 2,
        SECTION_TYPE_LIST = 3,
        SECTION_ADDR_MAP = 4,
        SECTION_NODE_TEXT = 5,
        SECTION_NODE_TEXT_LENGTH = 6,
        SECTION_NODE_TEXT_PACKED_LENGTH = 7,
    };

    // With the views of this configuration (makeStoreViews).
    DeviceTagAddressImpl();
    // With the given views (null: none).
    explicit DeviceTagAddressImpl(std::unique_ptr<StoreViews> views);
    ~DeviceTagAddressImpl();
    DeviceTagAddressImpl(const DeviceTagAddressImpl&) = delete;
    DeviceTagAddressImpl& operator=(const DeviceTagAddressImpl&) = delete;

    const IntfTag* getIntfTag() const;
    const IntfTagWide* getIntfTagWide() const;
    const IntfAddress* getIntfAddress() const;
    const DEVICE::ITree* getIntfTree() const;
    const DEVICE::ITreeWide* getIntfTreeWide() const;
    int getWideDataTypeList(std::vector<const DEVICE::ITagDataTypeWide*>& out) const;

    int serializeSet(utils::imemorywrite* writer) const;
    int deserializeSet(utils::imemoryread* reader);
    int serializeRun(utils::imemorywrite* writer) const;
    int deserializeRun(utils::imemoryread* reader);

    int initParsedAddrs(const std::vector<ParsedTagAddr>& records);
    int setTagAddress(const std::string& path, const TagAddrData& data);
    int initAddrs(const uint8_t* records, uint32_t length);
    int setModuleDataSave(bool keep);
    int initParsedTree(std::shared_ptr<Fileparser> parser, uint32_t flags);
    int initParsedTree(std::shared_ptr<InteriorDataTypeList> list);
    void initTagAddrHandler(std::shared_ptr<TagAddrHandler> handler);

    // Drops the tree: the narrow interface answers nothing, the type list is a
    // new empty one, the map has 0 records and the node texts are new and
    // empty; encoding and version stay.
    void clearTypeList();
    // Points the narrow interface (and the views) at the current type list.
    void makeTree();
    // Re-encodes the names and notes of the type list (bytes that do not
    // convert are dropped): 0, 1200 without a list or main type, 1201 for a
    // pair other than GBK <-> UTF-8 or for a list whose names would become
    // empty or the same in the new encoding (the list is then unchanged).
    int toEncoding(DEVICE::Encoding_t encoding);
    // The u32 of section 2; 0 (GBK) when it is absent or short.
    static uint32_t deserializedEncoding(DevDeserialize& sections);

    // What the views (and tests) read.
    const std::shared_ptr<InteriorDataTypeList>& typeList() const { return m_typeList; }
    const std::shared_ptr<TagAddrMap>& addrMap() const { return m_addrMap; }
    const std::shared_ptr<TreeNodeMessage>& nodeTexts() const { return m_nodeTexts; }
    DEVICE::Encoding_t encoding() const { return m_encoding; }
    uint32_t version() const { return m_version; }
    StoreViews* views() const { return m_views.get(); }

private:
    struct Loaded;
    int _Read(utils::imemoryread* reader, bool setForm, Loaded& out) const;
    int _ReadNodeTexts(DevDeserialize& sections, Loaded& out) const;
    // False when the views cannot afford the tree of the list's main type.
    bool _ViewsAfford(InteriorDataTypeList& list) const;
    // Replaces list, map and texts with the given ones and rebuilds the tree.
    void _Install(std::shared_ptr<InteriorDataTypeList> list, std::shared_ptr<TagAddrMap> map,
                  std::shared_ptr<TreeNodeMessage> texts, DEVICE::Encoding_t encoding);
    // A map with the current handler, record size and version and no records.
    std::shared_ptr<TagAddrMap> _EmptyMap() const;
    void _Write(utils::imemorywrite* writer, bool setForm) const;

    std::unique_ptr<IntfTagImpl> m_intfTag;
    std::unique_ptr<IntfAddressImpl> m_intfAddress;
    std::shared_ptr<InteriorDataTypeList> m_typeList;
    std::shared_ptr<TagAddrMap> m_addrMap;
    std::shared_ptr<TreeNodeMessage> m_nodeTexts;
    DEVICE::Encoding_t m_encoding = DEVICE::ENCODING_UTF8;
    uint32_t m_version = VERSION;
    // Last, so that the views go first: they may hold what the members above own.
    std::unique_ptr<StoreViews> m_views;
};

}  // namespace DevTagAddressNS
