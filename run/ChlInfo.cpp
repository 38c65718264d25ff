// SChlInfo: see ChlInfo.h.
#include "ChlInfo.h"

#include "DeviceTagAddress.h"
#include "ITagDataType.h"
#include "S7PlcNameHelper.h"

std::string SChlInfo::getName() const
{
    // The rebound leaf wins: an offset id of -1 means no rebinding, so the configured id is used.
    return path(m_nOffsetId != -1 ? static_cast<uint32_t>(m_nOffsetId) : m_nTagId);
}

std::string SChlInfo::path(uint32_t id) const
{
    if (m_pTagAddr == nullptr) return std::string();
    const DevTagAddressNS::IntfTag* tags = m_pTagAddr->getIntfTag();
    if (tags == nullptr) return std::string();
    std::string result = tags->getPath(id);
    // Only a found path is turned back into the PLC's own name; an empty result stays empty.
    if (!result.empty() && m_pPlcName != nullptr) m_pPlcName->toOriginalName(result);
    return result;
}

int SChlInfo::setOffsetName(const std::string& name)
{
    if (m_pTagAddr == nullptr) return -1;
    const DevTagAddressNS::IntfTag* tags = m_pTagAddr->getIntfTag();
    if (tags == nullptr) return -1;
    std::string path = name;
    // The reverse of path: the caller's PLC name is put into the tree's form before the lookup.
    if (!path.empty() && m_pPlcName != nullptr) m_pPlcName->fromOriginalName(path);
    const int id = leafIdOf(*tags, path);
    if (id == -1) return -1;
    m_nOffsetId = id;
    return 0;
}

int SChlInfo::leafIdOf(const DevTagAddressNS::IntfTag& tags, const std::string& path)
{
    const uint32_t id = tags.getTagID(path);
    // Ids above INT32_MAX are refused because the id is kept in an int where -1 means no
    // rebinding.
    if (id == ITagDataTypeLeaf::LEAF_ID_NOT_FOUND || id > static_cast<uint32_t>(INT32_MAX)) return -1;
    const ITagDataType* type = tags.getTagType(path);
    if (type != nullptr && (type->getDataType() == DT_STRUCT || type->getDataType() == DT_ARRAY)) return -1;
    return static_cast<int>(id);
}
