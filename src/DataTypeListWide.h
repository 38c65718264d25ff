// CDataTypeListWide: the UTF-16 view of a store's compiled type list. It
// converts every narrow type node (devtag/ITagDataType.h) into a wide twin
// (TagDataTypeWide.h), owns the twins, and answers leaf ids and paths through
// the twin of the list's main type.
//
// Conversion goes through the types once, in the order a type list creates
// them (every referenced type before the type that refers to it), without
// recursion. A narrow struct becomes a StructTypeWide, an array an
// ArrayTypeWide, everything else (pointers and aliases included: the class
// decides, not the forwarded code of an alias) a BasicTypeWide.
//
// Where the narrow list is beyond the model's limits (nesting deeper than
// BasicType::kMaxTypeDepth, a type with more than 0xFFFFFFFF leaves or more
// than 2^31 - 1 elements, a reference to a type that is not an earlier one of
// the list) the narrow look-ups find nothing; the wide list then has no root,
// so it finds nothing either, and it links no type deeper than the limit.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "TagDataTypeWide.h"

class ITagDataType;

class CDataTypeListWide {
public:
    // Converts types (a type list's nodes in creation order) and takes the
    // twin of main as root (null without main or when main is not among types).
    CDataTypeListWide(const std::vector<const ITagDataType*>& types, const ITagDataType* main);
    CDataTypeListWide() = default;
    ~CDataTypeListWide() = default;
    CDataTypeListWide(const CDataTypeListWide&) = delete;
    CDataTypeListWide& operator=(const CDataTypeListWide&) = delete;

    const DEVICE::ITagDataTypeLeafWide* getRoot() const { return m_root; }
    // The first type of that name, or null.
    const DEVICE::ITagDataTypeWide* find(const CString& name) const;
    // One type per name, in name order.
    std::vector<const DEVICE::ITagDataTypeWide*> getDataTypes() const;
    size_t getTypeCount() const { return m_types.size(); }

    // Through the root; not-found values without one. A path holding a NUL
    // character names nothing.
    uint32_t getTagID(const CString& path) const;
    CString getPath(uint32_t leaf) const;
    const DEVICE::ITagDataTypeWide* getTagType(const CString& path) const;
    const DEVICE::ITagDataTypeWide* getTagType(uint32_t leaf) const;
    uint32_t getLeafCount() const;
    void initLeafCount();
    void clear();

    // -1 when the first argument is not of the kind the operation needs.
    static int setElementType(DEVICE::ITagDataTypeWide* array, DEVICE::ITagDataTypeWide* element);
    static int setRanges(DEVICE::ITagDataTypeWide* array, const std::vector<Tag::TagArrayIndex>& ranges);
    // -1 also when a member of that name exists.
    static int addMember(DEVICE::ITagDataTypeWide* structType, const DEVICE::TagSubItemWide& member);

private:
    struct Converter;

    BasicTypeWide* m_root = nullptr;
    std::vector<std::unique_ptr<BasicTypeWide>> m_types;  // in conversion order
    std::map<CString, BasicTypeWide*> m_byName;           // first type of each name
};
