/*
 * Answers tag queries by forwarding each one to the wide type list given to setList. Without a
 * list every query answers its not-found value: 0xFFFFFFFF, an empty path, null or 0.
 * channelLeafId builds on getTagType and getTagID to give a channel's leaf id only for true
 * leaves.
 */
#include "IntfTagWide.h"

#include "DataTypeListWide.h"

namespace DevTagAddressNS {

uint32_t IntfTagWideImpl::getTagID(const CString& path) const
{
    return m_list ? m_list->getTagID(path) : DEVICE::ITagDataTypeLeafWide::LEAF_ID_NOT_FOUND;
}

CString IntfTagWideImpl::getPath(uint32_t id) const
{
    return m_list ? m_list->getPath(id) : CString();
}

const DEVICE::ITagDataTypeWide* IntfTagWideImpl::getTagType(const CString& path) const
{
    return m_list ? m_list->getTagType(path) : nullptr;
}

const DEVICE::ITagDataTypeWide* IntfTagWideImpl::getTagType(uint32_t id) const
{
    return m_list ? m_list->getTagType(id) : nullptr;
}

uint32_t IntfTagWideImpl::getLeafCount() const
{
    return m_list ? m_list->getLeafCount() : 0;
}

uint32_t channelLeafId(const IntfTagWide* tags, const CString& path)
{
    const DEVICE::ITagDataTypeWide* type = tags == nullptr ? nullptr : tags->getTagType(path);
    if (type == nullptr) return DEVICE::ITagDataTypeLeafWide::LEAF_ID_NOT_FOUND;
    const int kind = type->getDataType();
    // A structure or array path is refused here, because getTagID would answer its first leaf.
    if (kind == BasicTypeWide::KIND_STRUCT || kind == BasicTypeWide::KIND_ARRAY)
        return DEVICE::ITagDataTypeLeafWide::LEAF_ID_NOT_FOUND;
    return tags->getTagID(path);
}

}  // namespace DevTagAddressNS
