// Plain records in which the symbol parser hands over what it read from the
// PLC: type definitions (kept by name in a DataTypeList), PLC variables and a
// list of comments by leaf path. The records own their strings and vectors by
// value; copying a record copies everything.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DevDataType.h"

namespace Tag {

// One array dimension. Bounds are signed 32-bit numbers (an array may run
// from -5 to 5); stored formats keep them as the same 32-bit pattern.
struct TagArrayIndex {
    int32_t lo = 0;  // first index
    int32_t hi = 0;  // last index (inclusive)

    bool operator==(const TagArrayIndex& o) const { return lo == o.lo && hi == o.hi; }
    bool operator!=(const TagArrayIndex& o) const { return !(*this == o); }
    // Number of indices hi - lo + 1, computed without overflow; 0 when hi < lo.
    uint64_t size() const { return hi < lo ? 0 : static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1; }
};

// The array part of a type definition.
struct TagArrayInfo {
    std::string name;                    // element type name
    std::vector<TagArrayIndex> indices;  // one per dimension, first dimension first

    bool operator==(const TagArrayInfo& o) const { return name == o.name && indices == o.indices; }
    bool operator!=(const TagArrayInfo& o) const { return !(*this == o); }
};

// One member of a struct definition.
class TagSubItem {
public:
    std::string name;      // member name
    std::string typeName;  // name of the member's type in the same DataTypeList
    std::string notes;     // member comment
    uint32_t offset = 0;

    TagSubItem() = default;
    TagSubItem(std::string name_, std::string typeName_, std::string notes_ = std::string(), uint32_t offset_ = 0)
        : name(std::move(name_)), typeName(std::move(typeName_)), notes(std::move(notes_)), offset(offset_)
    {}
    TagSubItem(const TagSubItem&) = default;
    TagSubItem(TagSubItem&&) noexcept = default;
    TagSubItem& operator=(const TagSubItem&) = default;
    TagSubItem& operator=(TagSubItem&&) noexcept = default;
    ~TagSubItem() = default;

    bool operator==(const TagSubItem& o) const
    {
        return name == o.name && typeName == o.typeName && notes == o.notes && offset == o.offset;
    }
    bool operator!=(const TagSubItem& o) const { return !(*this == o); }
};

// One type definition. Which fields are meaningful follows from the type code:
// array (19) uses arrayInfo, struct (20) members, pointer (28) and alias (29)
// targetTypeName, every other code only name, notes, type and length.
class TagDataType final {
public:
    std::string name;
    std::string notes;
    DataType_t type = DT_UNKNOWN;
    uint32_t length = 0;  // size as the parser gives it
    TagArrayInfo arrayInfo;
    std::vector<TagSubItem> members;
    std::string targetTypeName;  // pointed-to type (28) or aliased type (29)

    TagDataType() = default;
    TagDataType(const TagDataType&) = default;
    TagDataType(TagDataType&&) noexcept = default;
    TagDataType& operator=(const TagDataType&) = default;
    TagDataType& operator=(TagDataType&&) noexcept = default;
    ~TagDataType() = default;

    bool operator==(const TagDataType& o) const;
    bool operator!=(const TagDataType& o) const { return !(*this == o); }

    // These three look at the vectors, not at the type code.
    virtual bool isArrayType() const { return !arrayInfo.indices.empty(); }
    virtual bool isStructType() const { return !members.empty(); }
    virtual bool isBasicType() const { return arrayInfo.indices.empty() && members.empty(); }
    virtual bool isPointerType() const { return type == DT_POINTER; }

    // (lo, hi) of each dimension in order; empty for a non-array.
    std::vector<std::pair<int32_t, int32_t>> getArrayRange() const;
};

// Type definitions by name (byte-wise name order); a name occurs once.
class DataTypeList {
public:
    using map_type = std::map<std::string, TagDataType>;
    using iterator = map_type::iterator;
    using const_iterator = map_type::const_iterator;

    // Adds a copy under `name`; false (nothing changed) when the name exists.
    bool insertDataType(const std::string& name, const TagDataType& type);
    // The same without the copy; `type` is left alone when the name exists.
    bool insertDataType(const std::string& name, TagDataType&& type);
    // Copies the definition stored under exactly `name` into out; false (out
    // untouched) when absent.
    bool getDataType(const std::string& name, TagDataType& out) const;
    // The first entry in name order whose name equals `name` upper-cased byte
    // by byte with toupper.
    bool getDataTypeNoCase(const std::string& name, TagDataType& out) const;
    bool find(const std::string& name) const { return m_types.count(name) != 0; }
    // The definition stored under exactly `name`, without copying; null when absent.
    const TagDataType* peekDataType(const std::string& name) const
    {
        auto it = m_types.find(name);
        return it == m_types.end() ? nullptr : &it->second;
    }
    // Every array names a present element type and every struct member a
    // present type (by type code; pointer and alias targets are not checked).
    bool checkDataTypeIsExist() const;

    void clear() { m_types.clear(); }
    iterator begin() { return m_types.begin(); }
    iterator end() { return m_types.end(); }
    const_iterator begin() const { return m_types.begin(); }
    const_iterator end() const { return m_types.end(); }
    uint32_t getDataTypeCount() const { return static_cast<uint32_t>(m_types.size()); }

private:
    map_type m_types;
};

// One PLC variable of the parser's variable list.
class TagVariable {
public:
    // The variable's path below the root: member names joined by "." and array
    // elements as bracketed indices (Motor.Speed, Data[3], Data[3].Value).
    std::string name;
    std::string fullPath;  // the complete path by which it is addressed
    std::string comment;
    std::string dataTypeName;  // its type's name in the DataTypeList
    DataType_t dataType = DT_UNKNOWN;
    uint32_t reserved1 = 0;
    bool arrayFlag = false;  // true when the variable is an array
    uint32_t reserved2 = 2;
    int32_t reserved3 = -1;
    int32_t reserved4 = -1;

    TagVariable() = default;
    TagVariable(const TagVariable&) = default;
    TagVariable(TagVariable&&) noexcept = default;
    TagVariable& operator=(const TagVariable&) = default;
    TagVariable& operator=(TagVariable&&) noexcept = default;
    ~TagVariable() = default;

    std::string getLabelName() const { return name; }
    std::string getVarKey() const { return name; }
    std::string getLinkName() const { return fullPath; }
    std::string getChannelName() const { return fullPath; }
    std::string getLabelFullName() const { return fullPath; }
    std::string getFullPath() const { return fullPath; }
    std::string getLabelComment() const { return comment; }
    std::string getDataTypeName() const { return dataTypeName; }
    std::string getTypeKey() const { return dataTypeName; }
    // The host tag type code of the data type (-1 for struct, array, unknown,
    // pointer and alias).
    int getDataType() const { return getTagDataType(dataType); }
    bool isArray() const { return arrayFlag; }
};

using LeafCommentFn = std::function<int(const std::string& path, const std::string& comment)>;

class ILeafCommentList {
public:
    virtual int forEachItem(const LeafCommentFn& fn) const = 0;

protected:
    ~ILeafCommentList() = default;
};

// Comments by leaf path (byte-wise path order).
class LeafCommentList : public ILeafCommentList {
public:
    void setComment(const std::string& path, const std::string& comment) { m_comments[path] = comment; }
    std::string getComment(const std::string& path) const;
    int erase(const std::string& path)
    {
        m_comments.erase(path);
        return 0;
    }
    uint32_t count() const { return static_cast<uint32_t>(m_comments.size()); }
    // Calls fn once per pair in ascending path order (the walk never stops
    // early) and answers the last call's result, 0 for an empty list. An empty
    // fn on a non-empty list throws std::bad_function_call.
    int forEachItem(const LeafCommentFn& fn) const override;

private:
    std::map<std::string, std::string> m_comments;
};

}  // namespace Tag
