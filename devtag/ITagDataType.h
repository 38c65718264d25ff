// Compiled type nodes: one PLC data type in the form the run-time driver and
// the plug-in navigate, with members by index and by name and leaves (the
// elementary values a channel binds to) by number and by path. Nodes are
// created and owned by a type list (InteriorDataTypeList); the element, member,
// pointed-to and aliased types of a node are other nodes of the same list,
// created before it, so the node graph is acyclic.
//
// Leaves are numbered from 0 depth-first: a struct numbers its members' leaves
// member after member, an array its elements' leaves element after element in
// linear order (last dimension fastest). Paths join member names with "." and
// name array elements by a bracket group of the PLC's own signed indices:
// Motor.Speed, Data[-2], Data[1,2].Value. A member name that begins with a
// double quote runs to the next double quote ("My.Tag".Value).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "DevDataType.h"
#include "TagDataTypeAndVariable.h"
#include "memorybuffer.h"

class ITagDataType {
public:
    virtual std::string getDataTypeName() const = 0;
    virtual std::string getDataTypeNotes() const = 0;
    virtual DataType_t getDataType() const = 0;
    virtual uint32_t getDataTypeLength() const = 0;
    virtual uint32_t getRWFlag() const = 0;
    // Number of members (array: elements).
    virtual uint32_t getSubItemCount() const = 0;
    // Member index of a name (array: of an element's bracket text), -1 when absent.
    virtual int32_t find(const std::string& name) const = 0;
    virtual std::string getMemberName(uint32_t i) const = 0;
    virtual const std::string* getMemberNamePtr(uint32_t i) const = 0;
    virtual ITagDataType* getMemberDataType(uint32_t i) const = 0;
    virtual std::string getMemberNotes(uint32_t i) const = 0;
    virtual uint32_t getMemberOffset(uint32_t i) const = 0;
    // Writes the node's record body (type-list format); -1 for a null writer.
    virtual int serialize(utils::imemorywrite* writer) const = 0;
    virtual DataType_t getOriginalDataType() const = 0;
    virtual ~ITagDataType() = default;
};

class ITagDataTypeLeaf : public ITagDataType {
public:
    // The one value for a missing leaf in the whole tag model.
    static constexpr uint32_t LEAF_ID_NOT_FOUND = 0xFFFFFFFFu;

    // Computes and caches the leaf counts of this node and everything below it.
    virtual uint32_t initLeafCount() = 0;
    virtual uint32_t getLeafCount() const = 0;
    virtual uint32_t getLeafID(const char* path) const = 0;
    // Appends the leaf's path to out; 0 on success, -1 on failure.
    virtual int getPath(uint32_t leaf, std::string& out) const = 0;
    virtual ITagDataType* getType(uint32_t leaf) const = 0;
    virtual ITagDataType* getType(const char* path) const = 0;
};

// Formats an array element's name from its indices (last dimension first).
using ArrayNameFormatter = std::string (*)(const std::vector<int32_t>& indices);
// Converts one text into another encoding (writes the result into out).
using EncodingConverter = int (*)(const std::string& in, std::string& out);

class StructType;
class ArrayType;
class InteriorDataTypeList;

// An elementary type: one leaf, found and named only through its parent.
class BasicType : public ITagDataTypeLeaf {
public:
    // Limits of the model: leaf ids are u32 with 0xFFFFFFFF meaning "not found",
    // member indexes are signed 32-bit, and nested types are walked
    // recursively. A type list refuses nodes beyond these limits.
    static constexpr uint64_t kMaxLeafCount = 0xFFFFFFFFull;
    static constexpr uint64_t kMaxElementCount = 0x7FFFFFFFull;
    static constexpr uint32_t kMaxTypeDepth = 256;

    BasicType(const std::string& name, const std::string& notes, DataType_t type, uint32_t length);
    BasicType(const BasicType&) = delete;
    BasicType& operator=(const BasicType&) = delete;

    std::string getDataTypeName() const override { return m_name; }
    std::string getDataTypeNotes() const override { return m_notes; }
    DataType_t getDataType() const override { return m_type; }
    uint32_t getDataTypeLength() const override { return m_length; }
    uint32_t getRWFlag() const override { return m_rwFlag; }
    uint32_t getSubItemCount() const override { return 0; }
    int32_t find(const std::string&) const override { return -1; }
    std::string getMemberName(uint32_t) const override { return std::string(); }
    const std::string* getMemberNamePtr(uint32_t) const override { return nullptr; }
    ITagDataType* getMemberDataType(uint32_t) const override { return nullptr; }
    std::string getMemberNotes(uint32_t) const override { return std::string(); }
    uint32_t getMemberOffset(uint32_t) const override { return 0xFFFFFFFFu; }
    int serialize(utils::imemorywrite* writer) const override;
    DataType_t getOriginalDataType() const override { return m_type; }

    uint32_t initLeafCount() override final;
    uint32_t getLeafCount() const override final;
    uint32_t getLeafID(const char* path) const override final;
    int getPath(uint32_t leaf, std::string& out) const override final;
    ITagDataType* getType(uint32_t leaf) const override final;
    ITagDataType* getType(const char* path) const override final;

    // The same look-ups over a path of any bytes (an embedded NUL is just a
    // character that names nothing).
    uint32_t getLeafID(std::string_view path) const;
    ITagDataType* getType(std::string_view path) const;

    // Rewrites the node's texts with fn (fn(copy, field)); -1 for a null fn.
    virtual int convEncoding(EncodingConverter fn);

    // The record kind of the type-list format: 0 basic, 1 array, 2 struct,
    // 3 pointer, 4 alias.
    virtual uint8_t recordKind() const { return 0; }

    // A node that is a leaf on its own: not null, neither array nor struct by
    // getDataType(), and without members.
    static bool isBasic(const ITagDataType* node);
    // The node as a BasicType when it is one (all nodes of a type list are).
    static BasicType* asNode(ITagDataType* node);
    static const BasicType* asNode(const ITagDataType* node);

protected:
    friend class StructType;
    friend class ArrayType;
    friend class InteriorDataTypeList;

    // Leaf machinery in 64 bits (counts saturate far above the 32-bit limit).
    virtual uint64_t _InitLeaves() { return 1; }
    virtual uint64_t _Leaves() const { return 1; }
    virtual void _ResetLeaves() {}
    virtual uint32_t _LeafID(std::string_view path) const;
    virtual ITagDataType* _TypeOf(std::string_view path) const;
    virtual int _Path(uint64_t leaf, std::string& out) const;
    virtual ITagDataType* _TypeAt(uint64_t leaf) const;
    void _WriteHead(utils::imemorywrite* writer) const;

    std::string m_name;
    std::string m_notes;
    DataType_t m_type;
    uint32_t m_length;
    uint32_t m_rwFlag = 2;
};

class StructType : public BasicType {
public:
    struct TagSubItem {
        std::string name;
        ITagDataType* type = nullptr;  // not owned
        std::string notes;
        uint32_t offset = 0;
        // Leaves of this member and all members before it; 0 until counted.
        // Not copied with the record.
        uint64_t leafSum = 0;

        TagSubItem() = default;
        TagSubItem(std::string name_, ITagDataType* type_, std::string notes_ = std::string(), uint32_t offset_ = 0)
            : name(std::move(name_)), type(type_), notes(std::move(notes_)), offset(offset_)
        {}
        TagSubItem(const TagSubItem& o) : name(o.name), type(o.type), notes(o.notes), offset(o.offset) {}
        TagSubItem& operator=(const TagSubItem& o)
        {
            if (this != &o) {
                name = o.name;
                type = o.type;
                notes = o.notes;
                offset = o.offset;
                leafSum = 0;
            }
            return *this;
        }
    };

    StructType(const std::string& name, const std::string& notes, DataType_t type, uint32_t length);

    // Appends a copy of the member. A name that a member already has is not
    // added again (false): the first member of a name is the one every part
    // of the model knows, so ids and paths agree.
    bool addSubItem(const TagSubItem& member);
    // Room for n members (saves regrowth while a type list builds the struct).
    void reserveSubItems(size_t n);
    // Member i's leaf sum; 0 when i is out of range.
    uint32_t getLeafSum(uint32_t i) const;
    const TagSubItem* getSubItem(uint32_t i) const { return i < m_members.size() ? &m_members[i] : nullptr; }

    uint32_t getSubItemCount() const override { return static_cast<uint32_t>(m_members.size()); }
    int32_t find(const std::string& name) const override;
    std::string getMemberName(uint32_t i) const override;
    const std::string* getMemberNamePtr(uint32_t i) const override;
    ITagDataType* getMemberDataType(uint32_t i) const override;
    std::string getMemberNotes(uint32_t i) const override;
    uint32_t getMemberOffset(uint32_t i) const override;
    int serialize(utils::imemorywrite* writer) const override;
    int convEncoding(EncodingConverter fn) override;
    uint8_t recordKind() const override { return 2; }

protected:
    uint64_t _InitLeaves() override;
    uint64_t _Leaves() const override;
    void _ResetLeaves() override;
    uint32_t _LeafID(std::string_view path) const override;
    ITagDataType* _TypeOf(std::string_view path) const override;
    int _Path(uint64_t leaf, std::string& out) const override;
    ITagDataType* _TypeAt(uint64_t leaf) const override;

private:
    int32_t _FindMember(std::string_view name) const;
    uint64_t _FirstLeaf(uint32_t i) const { return i == 0 ? 0 : m_members[i - 1].leafSum; }
    // Member i and what follows its name in the path (empty, "." or "[...").
    uint32_t _MemberLeafID(uint32_t i, std::string_view rest) const;
    ITagDataType* _MemberTypeOf(uint32_t i, std::string_view rest) const;
    // The member a path starts with and the rest after its name; false when none.
    bool _SplitPath(std::string_view path, uint32_t& member, std::string_view& rest) const;
    // Member holding leaf; false when the leaf is out of range.
    bool _MemberOfLeaf(uint64_t leaf, uint32_t& member) const;
    void _Reindex();

    std::vector<TagSubItem> m_members;
    std::vector<BasicType*> m_memberNodes;  // m_members[i].type as a node, or null
    std::unordered_map<std::string, uint32_t> m_index;
    size_t m_longestName = 0;  // no longer prefix of a path can be a member
    bool m_leavesReady = false;
};

class ArrayType : public BasicType {
public:
    ArrayType(const std::string& name, const std::string& notes, DataType_t type, uint32_t length);
    ArrayType(const std::string& name, const std::string& notes, DataType_t type, uint32_t length,
              ArrayNameFormatter formatter);

    void setElementType(ITagDataType* element);
    ITagDataType* getElementType() const { return m_element; }
    void setArrayIndex(const std::vector<Tag::TagArrayIndex>& dims);
    const std::vector<Tag::TagArrayIndex>& getArrayIndex() const { return m_dims; }
    // Product of the dimension sizes without the 31-bit limit (saturating);
    // 1 with no dimensions. A type list refuses arrays above kMaxElementCount.
    uint64_t getRawElementCount() const { return m_rawCount; }

    // An array with more than kMaxElementCount elements has none here.
    uint32_t getSubItemCount() const override { return static_cast<uint32_t>(m_count); }
    int32_t find(const std::string& name) const override;
    std::string getMemberName(uint32_t i) const override;
    ITagDataType* getMemberDataType(uint32_t) const override { return m_element; }
    std::string getMemberNotes(uint32_t) const override { return m_notes; }
    uint32_t getMemberOffset(uint32_t i) const override;
    int serialize(utils::imemorywrite* writer) const override;
    uint8_t recordKind() const override { return 1; }

protected:
    uint64_t _InitLeaves() override;
    uint64_t _Leaves() const override;
    void _ResetLeaves() override { m_leavesReady = false; }
    uint32_t _LeafID(std::string_view path) const override;
    ITagDataType* _TypeOf(std::string_view path) const override;
    int _Path(uint64_t leaf, std::string& out) const override;
    ITagDataType* _TypeAt(uint64_t leaf) const override;

private:
    int32_t _FindElement(std::string_view text) const;
    // The element a path starts with and the rest after its group.
    bool _SplitPath(std::string_view path, uint64_t& element, std::string_view& rest) const;
    uint64_t _ElementLeaves() const;

    ITagDataType* m_element = nullptr;  // not owned
    BasicType* m_elementNode = nullptr;
    std::vector<Tag::TagArrayIndex> m_dims;
    ArrayNameFormatter m_formatter = nullptr;
    uint64_t m_rawCount = 1;
    uint64_t m_count = 1;
    uint64_t m_leaves = 0;
    bool m_leavesReady = false;
};

// A pointer: one member "^", the pointed-to type. Its leaf has an id but no path.
class PointerType : public BasicType {
public:
    PointerType(const std::string& name, const std::string& notes, DataType_t type, uint32_t length);

    void setPointType(ITagDataType* target) { m_target = target; }
    ITagDataType* getPointType() const { return m_target; }

    uint32_t getSubItemCount() const override { return 1; }
    int32_t find(const std::string& name) const override { return name == "^" ? 0 : -1; }
    std::string getMemberName(uint32_t) const override { return "^"; }
    ITagDataType* getMemberDataType(uint32_t) const override { return m_target; }
    uint32_t getMemberOffset(uint32_t) const override { return 0; }
    int serialize(utils::imemorywrite* writer) const override;
    uint8_t recordKind() const override { return 3; }

private:
    ITagDataType* m_target = nullptr;  // not owned
};

// An alias: answers its members and kind from the aliased type, its own texts
// and length itself; one leaf, like a basic type.
class AliasType : public BasicType {
public:
    AliasType(const std::string& name, const std::string& notes, DataType_t type, uint32_t length);

    void setAliasType(ITagDataType* target) { m_target = target; }
    ITagDataType* getAliasType() const { return m_target; }

    DataType_t getDataType() const override { return m_target ? m_target->getDataType() : DT_ALIAS; }
    DataType_t getOriginalDataType() const override { return DT_ALIAS; }
    uint32_t getSubItemCount() const override { return m_target ? m_target->getSubItemCount() : 0; }
    int32_t find(const std::string& name) const override { return m_target ? m_target->find(name) : -1; }
    std::string getMemberName(uint32_t i) const override
    {
        return m_target ? m_target->getMemberName(i) : std::string();
    }
    ITagDataType* getMemberDataType(uint32_t i) const override
    {
        return m_target ? m_target->getMemberDataType(i) : nullptr;
    }
    std::string getMemberNotes(uint32_t i) const override
    {
        return m_target ? m_target->getMemberNotes(i) : std::string();
    }
    uint32_t getMemberOffset(uint32_t i) const override
    {
        return m_target ? m_target->getMemberOffset(i) : 0xFFFFFFFFu;
    }
    int serialize(utils::imemorywrite* writer) const override;
    uint8_t recordKind() const override { return 4; }

private:
    ITagDataType* m_target = nullptr;  // not owned
};
