/*
 * Answers the store's tag and address look-ups by forwarding each one to the type list or address
 * map it was given, without owning either. When nothing is set, each getter gives a fixed miss
 * value instead of calling through: LEAF_ID_NOT_FOUND, an empty string, null or 0 for tags, and
 * 0xFFFFFFFF for addresses.
 */
#include "DevTagIntfImpl.h"

#include "DataTypeList.h"
#include "ITagDataType.h"
#include "TagAddrMap.h"

namespace DevTagAddressNS {

uint32_t IntfTagImpl::getTagID(const std::string& path) const
{
    return m_list != nullptr ? m_list->getTagID(path) : ITagDataTypeLeaf::LEAF_ID_NOT_FOUND;
}

std::string IntfTagImpl::getPath(uint32_t id) const
{
    return m_list != nullptr ? m_list->getPath(id) : std::string();
}

const ITagDataType* IntfTagImpl::getTagType(const std::string& path) const
{
    return m_list != nullptr ? m_list->getTagType(path) : nullptr;
}

const ITagDataType* IntfTagImpl::getTagType(uint32_t id) const
{
    return m_list != nullptr ? m_list->getTagType(id) : nullptr;
}

uint32_t IntfTagImpl::getLeafCount() const
{
    return m_list != nullptr ? m_list->getLeafCount() : 0;
}

// Leaf comments are not kept, so every id, whether it names a leaf or not, gets an empty string.
std::string IntfTagImpl::getLeafComment(uint32_t) const
{
    return std::string();
}

// Defines one getter per field, each calling the map's method of the same name; 0xFFFFFFFF stands
// for "no map set".
#define VARNEL_ADDR_GETTER(name)                                                                                       \
  uint32_t IntfAddressImpl::name(uint32_t id) const                                                                    \
  {                                                                                                                    \
    return m_map != nullptr ? m_map->name(id) : 0xFFFFFFFFu;                                                           \
  }

VARNEL_ADDR_GETTER(getAddress)
VARNEL_ADDR_GETTER(getAddressBit)
VARNEL_ADDR_GETTER(getRegisterType)
VARNEL_ADDR_GETTER(getRWFlag)
VARNEL_ADDR_GETTER(getDataType)
VARNEL_ADDR_GETTER(getDataTypeLength)

#undef VARNEL_ADDR_GETTER

}  // namespace DevTagAddressNS
