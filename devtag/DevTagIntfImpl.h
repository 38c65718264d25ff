// The store's narrow tag interface (over its type list) and its address
// interface (over its address map). Neither owns what it answers from.
#pragma once

#include "DeviceTagAddress.h"

namespace DevTagAddressNS {

class TagAddrMap;

class IntfTagImpl final : public IntfTag {
public:
    IntfTagImpl() = default;
    // The list answered from; null: no tree (every look-up fails).
    void setTree(const InteriorDataTypeList* list) { m_list = list; }
    const InteriorDataTypeList* getTree() const { return m_list; }

    uint32_t getTagID(const std::string& path) const override;
    std::string getPath(uint32_t id) const override;
    const ITagDataType* getTagType(const std::string& path) const override;
    const ITagDataType* getTagType(uint32_t id) const override;
    uint32_t getLeafCount() const override;
    std::string getLeafComment(uint32_t id) const override;

private:
    const InteriorDataTypeList* m_list = nullptr;
};

class IntfAddressImpl final : public IntfAddress {
public:
    IntfAddressImpl() = default;
    void setMap(const TagAddrMap* map) { m_map = map; }

    uint32_t getAddress(uint32_t id) const override;
    uint32_t getAddressBit(uint32_t id) const override;
    uint32_t getRegisterType(uint32_t id) const override;
    uint32_t getRWFlag(uint32_t id) const override;
    uint32_t getDataType(uint32_t id) const override;
    uint32_t getDataTypeLength(uint32_t id) const override;

private:
    const TagAddrMap* m_map = nullptr;
};

}  // namespace DevTagAddressNS
