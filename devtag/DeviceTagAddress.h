// The per-device tag address store: the compiled type list whose main type's
// leaves are the device's tags, one address record per leaf, the texts of
// tree nodes, and the interfaces through which the rest of the driver turns
// tag paths into leaf ids and back.
//
// Run form (serializeRun; the configuration blob's section 0xFFFF), a section
// container with
//   1 u32 version 20000, 2 u32 encoding (0 GBK, 1 UTF-8),
//   3 the type list, 4 the address map.
// Set form (serializeSet; the plug-in's own configuration): the same, plus,
// where this configuration compresses the node texts,
//   5 the compressed node texts, 6 u64 their length before compression,
//   7 u64 the length of section 5.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StringConvert.h"
#include "memorybuffer.h"

class ITagDataType;
class InteriorDataTypeList;

namespace Tag {
class DataTypeList;
class TagVariable;
}  // namespace Tag

namespace DEVICE {
class ITree;
class ITreeWide;
class ITagDataTypeWide;
}  // namespace DEVICE

// The abstract source of imported tags (the symbol parser implements it).
class Fileparser {
public:
    virtual ~Fileparser() = default;
    virtual std::shared_ptr<Tag::DataTypeList> getDataTypeList() = 0;
    virtual std::vector<Tag::TagVariable>& getTagVariables() = 0;
    virtual uint64_t getAuxValue() { return 0; }
    // {node name, text} pairs in UTF-8; none by default.
    virtual std::vector<std::pair<std::string, std::string>> getCommentMessageVec()
    {
        return std::vector<std::pair<std::string, std::string>>();
    }
};

namespace DevTagAddressNS {

class DeviceTagAddressImpl;
class TagAddrHandler;
class IntfTagWide;

// Result codes of the store.
enum StoreResult : int {
    STORE_OK = 0,
    STORE_NULL_STREAM = 101,         // null writer or reader
    STORE_NOT_CONTAINER = 103,       // the block is not a section container
    STORE_BAD_VERSION = 104,         // section 1 missing, short or below 20000; set form: bad section 6/7
    STORE_NO_TYPE_LIST = 106,        // section 3 missing
    STORE_BAD_TYPE_LIST = 107,       // the type list does not read, or its tree is beyond the views' node limit
    STORE_BAD_ADDR_OR_TEXT = 108,    // address map or node texts do not read; the rest is loaded
    STORE_NO_PARSER = 1000,          // null parser, parser without a data type list, or null list
    STORE_NO_CONVERSION = 1001,      // the conversion produced no list (or, from an older list, unusable names),
                                     // or its tree is beyond the views' node limit
    STORE_NO_MAIN_TYPE = 1002,       // initParsedAddrs: no main type
    STORE_PATH_NOT_FOUND = 1003,     // initParsedAddrs: a path not found or beyond the map
    STORE_FEWER_RECORDS = 1004,      // initParsedAddrs: the map has no records or fewer than paths
    STORE_MORE_RECORDS = 1005,       // initParsedAddrs: more records than paths
    STORE_ADDR_NO_DATA = 1100,       // setTagAddress: no main type; initAddrs: null/empty data; no handler
    STORE_ADDR_NO_MAIN_TYPE = 1101,  // initAddrs: no main type
    STORE_ADDR_LENGTH = 1102,        // initAddrs: length differs from record size x leaf count
    STORE_ADDR_NOT_FOUND = 1103,     // setTagAddress: path not found or beyond the map
    STORE_NO_LIST_ENCODING = 1200,   // toEncoding: no type list
    STORE_BAD_ENCODING = 1201,       // unsupported encoding or pair of encodings
};

// The address of one tag.
struct TagAddrData {
    uint32_t address = 0;
    uint32_t dataType = 0;
    uint32_t dataTypeLength = 0;
    uint32_t registerType = 0;
    uint32_t addressBit = 0;
    uint32_t rwFlag = 0;
};

// A tag path with its address.
struct ParsedTagAddr {
    std::string path;
    uint32_t address = 0;
    uint32_t dataType = 0;
    uint32_t dataTypeLength = 0;
    uint32_t registerType = 0;
    uint32_t addressBit = 0;
    uint32_t rwFlag = 0;
};

// Tag paths to leaf ids and back, over the store's type list.
class IntfTag {
public:
    // Leaf id of a path; 0xFFFFFFFF when the path names no leaf or there is no tree.
    virtual uint32_t getTagID(const std::string& path) const = 0;
    // Path of a leaf; empty when the id names no leaf or there is no tree.
    virtual std::string getPath(uint32_t id) const = 0;
    virtual const ITagDataType* getTagType(const std::string& path) const = 0;
    virtual const ITagDataType* getTagType(uint32_t id) const = 0;
    virtual uint32_t getLeafCount() const = 0;
    // Always empty.
    virtual std::string getLeafComment(uint32_t id) const = 0;
    virtual ~IntfTag() = default;
};

// A leaf's address record; every answer is 0xFFFFFFFF without a map or for a
// leaf beyond it.
class IntfAddress {
public:
    virtual uint32_t getAddress(uint32_t id) const = 0;
    virtual uint32_t getAddressBit(uint32_t id) const = 0;
    virtual uint32_t getRegisterType(uint32_t id) const = 0;
    virtual uint32_t getRWFlag(uint32_t id) const = 0;
    virtual uint32_t getDataType(uint32_t id) const = 0;
    virtual uint32_t getDataTypeLength(uint32_t id) const = 0;
    virtual ~IntfAddress() = default;
};

// The store: a movable, non-copyable handle on its implementation. A
// moved-from handle answers null pointers and -1.
class DeviceTagAddress {
public:
    DeviceTagAddress();
    explicit DeviceTagAddress(DeviceTagAddressImpl* impl);  // adopts impl
    DeviceTagAddress(DeviceTagAddress&& other) noexcept;
    DeviceTagAddress& operator=(DeviceTagAddress&& other) noexcept;
    DeviceTagAddress(const DeviceTagAddress&) = delete;
    DeviceTagAddress& operator=(const DeviceTagAddress&) = delete;
    ~DeviceTagAddress();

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
    // Answers -1 and changes nothing: the stored encoding is settled while
    // loading.
    int toEncoding(DEVICE::Encoding_t encoding);
    int initParsedTree(std::shared_ptr<Fileparser> parser, uint32_t flags);
    int initParsedTree(std::shared_ptr<InteriorDataTypeList> list);
    void initTagAddrHandler(std::shared_ptr<TagAddrHandler> handler);

    DeviceTagAddressImpl* impl() const { return m_impl; }

private:
    DeviceTagAddressImpl* m_impl;
};

}  // namespace DevTagAddressNS
