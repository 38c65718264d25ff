// The wide tag interface of the plug-in's tag address store: UTF-16 tag paths
// to leaf ids and back over the wide type list (DataTypeListWide.h), the
// mirror of the narrow DevTagAddressNS::IntfTag.
#pragma once

#include <cstdint>

#include "Afx.h"
#include "TagDataTypeWide.h"

class CDataTypeListWide;

namespace DevTagAddressNS {

class IntfTagWide {
public:
    // Leaf id of a path; 0xFFFFFFFF when the path names no leaf or there is no list.
    virtual uint32_t getTagID(const CString& path) const = 0;
    // Path of a leaf; empty when the id does not resolve or there is no list.
    virtual CString getPath(uint32_t id) const = 0;
    virtual const DEVICE::ITagDataTypeWide* getTagType(const CString& path) const = 0;
    virtual const DEVICE::ITagDataTypeWide* getTagType(uint32_t id) const = 0;
    virtual uint32_t getLeafCount() const = 0;
    // Always empty.
    virtual CString getLeafComment(uint32_t id) const = 0;
    virtual ~IntfTagWide() = default;
};

class IntfTagWideImpl : public IntfTagWide {
public:
    // The list answered from (not owned); null: none.
    void setList(const CDataTypeListWide* list) { m_list = list; }

    uint32_t getTagID(const CString& path) const override;
    CString getPath(uint32_t id) const override;
    const DEVICE::ITagDataTypeWide* getTagType(const CString& path) const override;
    const DEVICE::ITagDataTypeWide* getTagType(uint32_t id) const override;
    uint32_t getLeafCount() const override;
    CString getLeafComment(uint32_t) const override { return CString(); }

private:
    const CDataTypeListWide* m_list = nullptr;
};

// The leaf id a channel of this path is saved with: getTagID(path) when the
// path names a leaf, that is when getTagType finds a type there that is
// neither a structure nor an array; otherwise 0xFFFFFFFF (also without tags).
// For a structure or an array getTagID answers the node's first leaf, which
// the channel never named.
uint32_t channelLeafId(const IntfTagWide* tags, const CString& path);

}  // namespace DevTagAddressNS
