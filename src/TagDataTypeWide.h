// The plug-in's UTF-16 twins of the compiled type nodes (devtag/ITagDataType.h):
// BasicTypeWide, ArrayTypeWide and StructTypeWide, made by CDataTypeListWide
// (DataTypeListWide.h) from a store's type list. They copy names, notes,
// codes, members and bounds and never point back into the narrow list.
//
// Kinds: a wide struct answers 1000, a wide array 1001, every other type is a
// wide basic type (pointers and aliases too) and answers the host type code
// of its narrow code (getTagDataType).
//
// Leaf ids and paths agree with the tag library's for every type: the wide
// types count, number and name leaves exactly as the narrow ones do (signed
// array bounds, arrays without dimensions holding one element "[]", the first
// member of a repeated name, a leaf that has an id but no path such as a
// pointer). The two facts of a narrow type that decide this beyond its kind
// are copied at conversion: whether it is a leaf on its own (BasicType::isBasic)
// and whether a path steps into it with "." (its kind is struct).
//
// Nesting is bounded: the list never links a type deeper than
// BasicType::kMaxTypeDepth, so every walk below is bounded too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Afx.h"
#include "DevDataType.h"
#include "TagDataTypeAndVariable.h"

namespace DEVICE {

class ITagTypeExtraAttr;

class ITagDataTypeWide {
public:
    virtual CString getDataTypeName() const = 0;
    virtual CString getDataTypeNotes() const = 0;
    // Member index of a name (array: linear index of an element's bracket
    // text); -1 when absent.
    virtual int find(const CString& name) const = 0;
    virtual CString getMemberName(uint32_t i) const = 0;
    virtual CString getMemberNotes(uint32_t i) const = 0;
    virtual uint32_t getSubItemCount() const = 0;
    virtual const ITagDataTypeWide* getMemberDataType(uint32_t i) const = 0;
    // 1000 struct, 1001 array, else the host type code of the narrow code.
    virtual int getDataType() const = 0;
    virtual const ITagTypeExtraAttr* getExtraAttr() const = 0;
    virtual ~ITagDataTypeWide() = default;
};

// One member of a wide struct.
struct TagSubItemWide {
    CString name;
    const ITagDataTypeWide* type = nullptr;  // not owned
    CString notes;
    // Leaves of this member and all members before it (counted by the list).
    uint64_t leafSum = 0;
};

class ITagDataTypeLeafWide : public ITagDataTypeWide {
public:
    static constexpr uint32_t LEAF_ID_NOT_FOUND = 0xFFFFFFFFu;

    // Counts this type's leaves from its members' counts (the list counts
    // every type, members first) and answers the count.
    virtual uint32_t initLeafCount() = 0;
    virtual uint32_t getLeafCount() const = 0;
    virtual uint32_t getLeafID(const XCHAR* path) const = 0;
    // Appends the leaf's path to out: 0, or -1 (out then holds a partial path).
    virtual int getPath(uint32_t leaf, CString& out) const = 0;
    virtual const ITagDataTypeWide* getType(uint32_t leaf) const = 0;
    virtual const ITagDataTypeWide* getType(const XCHAR* path) const = 0;
    virtual const TagSubItemWide* getSubItem(uint32_t i) const = 0;
};

class ITagTypeExtraAttr {
public:
    virtual int getAttrType() const = 0;
    // Replaces ranges with the array's dimension bounds, first dimension first; 0.
    virtual int getArrayRanges(std::vector<Tag::TagArrayIndex>& ranges) const = 0;
    virtual ~ITagTypeExtraAttr() = default;
};

}  // namespace DEVICE

class CDataTypeListWide;

// A wide elementary type (also a pointer or an alias): one leaf, found and
// named only through its parent.
class BasicTypeWide : public DEVICE::ITagDataTypeLeafWide {
public:
    static constexpr int KIND_STRUCT = 1000;
    static constexpr int KIND_ARRAY = 1001;

    // A leaf on its own unless the code is array, struct or pointer.
    BasicTypeWide(const CString& name, const CString& notes, DataType_t code);
    BasicTypeWide(const CString& name, const CString& notes, DataType_t code, bool leafType, bool structKind);
    BasicTypeWide(const BasicTypeWide&) = delete;
    BasicTypeWide& operator=(const BasicTypeWide&) = delete;

    CString getDataTypeName() const override { return m_name; }
    CString getDataTypeNotes() const override { return m_notes; }
    int find(const CString&) const override { return -1; }
    CString getMemberName(uint32_t) const override { return CString(); }
    CString getMemberNotes(uint32_t) const override { return CString(); }
    uint32_t getSubItemCount() const override { return 0; }
    const ITagDataTypeWide* getMemberDataType(uint32_t) const override { return nullptr; }
    int getDataType() const override;
    const DEVICE::ITagTypeExtraAttr* getExtraAttr() const override { return nullptr; }

    uint32_t initLeafCount() override final;
    uint32_t getLeafCount() const override final;
    uint32_t getLeafID(const XCHAR* path) const override final;
    int getPath(uint32_t leaf, CString& out) const override final;
    const ITagDataTypeWide* getType(uint32_t leaf) const override final;
    const ITagDataTypeWide* getType(const XCHAR* path) const override final;
    const DEVICE::TagSubItemWide* getSubItem(uint32_t) const override { return nullptr; }

    // The narrow code the type was made from.
    DataType_t getCode() const { return m_code; }
    // A leaf on its own: its leaf has a path ending at its parent's name for it.
    bool isLeafType() const { return m_leafType; }
    // A path steps into it with "." (a struct, or an alias of one).
    bool isStructKind() const { return m_structKind; }
    // The type as a BasicTypeWide when it is one (every type of a list is).
    static const BasicTypeWide* asNode(const ITagDataTypeWide* type);

    // The same look-ups over a path of a given length.
    uint32_t leafIdOf(const XCHAR* path, size_t length) const;
    const ITagDataTypeWide* typeOf(const XCHAR* path, size_t length) const;

protected:
    friend class StructTypeWide;
    friend class ArrayTypeWide;
    friend class CDataTypeListWide;

    using View = std::basic_string_view<XCHAR>;

    virtual uint64_t _CountLeaves() { return 1; }
    virtual uint64_t _Leaves() const { return 1; }
    virtual uint32_t _LeafID(View path) const;
    virtual const ITagDataTypeWide* _TypeOf(View path) const;
    virtual int _Path(uint64_t leaf, CString& out) const;
    virtual const ITagDataTypeWide* _TypeAt(uint64_t leaf) const;

    CString m_name;
    CString m_notes;
    DataType_t m_code;
    bool m_leafType;
    bool m_structKind;
};

class StructTypeWide : public BasicTypeWide {
public:
    StructTypeWide(const CString& name, const CString& notes);

    // Appends the member; false when a member of that name exists.
    bool addMember(const DEVICE::TagSubItemWide& member) { return addMember(DEVICE::TagSubItemWide(member)); }
    bool addMember(DEVICE::TagSubItemWide&& member);
    // Room for n members (saves regrowth while a list converts the struct).
    void reserveMembers(size_t n);

    int find(const CString& name) const override;
    CString getMemberName(uint32_t i) const override;
    CString getMemberNotes(uint32_t i) const override;
    uint32_t getSubItemCount() const override { return static_cast<uint32_t>(m_members.size()); }
    const ITagDataTypeWide* getMemberDataType(uint32_t i) const override;
    int getDataType() const override { return KIND_STRUCT; }
    const DEVICE::TagSubItemWide* getSubItem(uint32_t i) const override
    {
        return i < m_members.size() ? &m_members[i] : nullptr;
    }

protected:
    uint64_t _CountLeaves() override;
    uint64_t _Leaves() const override { return m_members.empty() ? 0 : m_members.back().leafSum; }
    uint32_t _LeafID(View path) const override;
    const ITagDataTypeWide* _TypeOf(View path) const override;
    int _Path(uint64_t leaf, CString& out) const override;
    const ITagDataTypeWide* _TypeAt(uint64_t leaf) const override;

private:
    int32_t _FindMember(View name) const;
    static size_t _Hash(View name) { return std::hash<View>()(name); }
    void _IndexMember(uint32_t i);
    uint64_t _FirstLeaf(uint32_t i) const { return i == 0 ? 0 : m_members[i - 1].leafSum; }
    bool _SplitPath(View path, uint32_t& member, View& rest) const;
    // Member i and what follows its name ("", "." or "[..."); false when the
    // rest cannot follow it. Steps over a "." into a struct.
    bool _Rest(uint32_t i, View& rest) const;
    bool _MemberOfLeaf(uint64_t leaf, uint32_t& member) const;

    std::vector<DEVICE::TagSubItemWide> m_members;
    std::vector<const BasicTypeWide*> m_memberNodes;  // m_members[i].type as a node, or null
    // Open addressing over the member names (member index + 1; 0: free), at
    // most half full: look-ups by a part of a path without copying it.
    std::vector<uint32_t> m_slots;
    size_t m_longestName = 0;  // no longer prefix of a path can be a member
};

class ArrayTypeWide : public BasicTypeWide, public DEVICE::ITagTypeExtraAttr {
public:
    ArrayTypeWide(const CString& name, const CString& notes);

    void setElementType(const ITagDataTypeWide* element);
    void setRanges(const std::vector<Tag::TagArrayIndex>& ranges);
    const ITagDataTypeWide* getElementType() const { return m_element; }

    int find(const CString& name) const override;
    CString getMemberName(uint32_t i) const override;
    CString getMemberNotes(uint32_t) const override { return CString(); }
    // Product of the dimension sizes; 1 without dimensions, 0 with an empty
    // dimension or more than 2^31 - 1 elements (as the tag library counts).
    uint32_t getSubItemCount() const override { return static_cast<uint32_t>(m_count); }
    const ITagDataTypeWide* getMemberDataType(uint32_t) const override { return m_element; }
    int getDataType() const override { return KIND_ARRAY; }
    const DEVICE::ITagTypeExtraAttr* getExtraAttr() const override { return this; }

    int getAttrType() const override { return 0; }
    int getArrayRanges(std::vector<Tag::TagArrayIndex>& ranges) const override;

protected:
    uint64_t _CountLeaves() override;
    uint64_t _Leaves() const override { return m_leaves; }
    uint32_t _LeafID(View path) const override;
    const ITagDataTypeWide* _TypeOf(View path) const override;
    int _Path(uint64_t leaf, CString& out) const override;
    const ITagDataTypeWide* _TypeAt(uint64_t leaf) const override;

private:
    int32_t _FindElement(View text) const;
    bool _SplitPath(View path, uint64_t& element, View& rest) const;
    uint64_t _ElementLeaves() const { return m_elementNode ? m_elementNode->_Leaves() : 0; }

    const ITagDataTypeWide* m_element = nullptr;  // not owned
    const BasicTypeWide* m_elementNode = nullptr;
    std::vector<Tag::TagArrayIndex> m_dims;
    uint64_t m_count = 1;
    uint64_t m_leaves = 0;
};
