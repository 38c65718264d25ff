// BasicType, PointerType and AliasType, and the helpers every node uses.
#include "ITagDataType.h"

#include <algorithm>
#include <cstring>

#include "ITagDataTypeCount.h"
#include "serializex.h"

// Implements the elementary, pointer and alias nodes. Each public leaf call forwards to a
// protected 64-bit helper that StructType and ArrayType override, and counts are narrowed to 32
// bits on the way out. A basic node has one leaf and resolves no path or leaf below itself.
// Serialization writes a shared head (kind, name, notes, length, rw flag), and pointer and alias
// records then add their target's name.
BasicType::BasicType(const std::string& name, const std::string& notes, DataType_t type, uint32_t length)
    : m_name(name), m_notes(notes), m_type(type), m_length(length)
{}

bool BasicType::isBasic(const ITagDataType* node)
{
    if (node == nullptr) return false;
    const DataType_t t = node->getDataType();
    // An alias reports its target's kind and members, so an alias of a struct is not basic, while
    // an alias of an elementary type is.
    return t != DT_ARRAY && t != DT_STRUCT && node->getSubItemCount() == 0;
}

BasicType* BasicType::asNode(ITagDataType* node)
{
    return dynamic_cast<BasicType*>(node);
}

const BasicType* BasicType::asNode(const ITagDataType* node)
{
    return dynamic_cast<const BasicType*>(node);
}

void BasicType::_WriteHead(utils::imemorywrite* writer) const
{
    utils::Serialize(writer, static_cast<uint32_t>(m_type));
    utils::Serialize(writer, m_name);
    utils::Serialize(writer, m_notes);
    utils::Serialize(writer, m_length);
    utils::Serialize(writer, static_cast<uint32_t>(2));  // the rw flag is always 2
}

int BasicType::serialize(utils::imemorywrite* writer) const
{
    if (writer == nullptr) return -1;
    _WriteHead(writer);
    return 0;
}

int BasicType::convEncoding(EncodingConverter fn)
{
    if (fn == nullptr) return -1;
    // fn receives a copy because it writes into the very field it reads; passing m_name as both
    // arguments would alias input and output.
    fn(std::string(m_name), m_name);
    fn(std::string(m_notes), m_notes);
    return 0;
}

uint32_t BasicType::initLeafCount()
{
    return TagCount::clamp32(_InitLeaves());
}

uint32_t BasicType::getLeafCount() const
{
    return TagCount::clamp32(_Leaves());
}

uint32_t BasicType::getLeafID(const char* path) const
{
    // A null path is not found, and a C string is cut at its first NUL, unlike the string_view
    // overload.
    return path == nullptr ? LEAF_ID_NOT_FOUND : _LeafID(std::string_view(path, std::strlen(path)));
}

uint32_t BasicType::getLeafID(std::string_view path) const
{
    return _LeafID(path);
}

int BasicType::getPath(uint32_t leaf, std::string& out) const
{
    return _Path(leaf, out);
}

ITagDataType* BasicType::getType(uint32_t leaf) const
{
    return _TypeAt(leaf);
}

ITagDataType* BasicType::getType(const char* path) const
{
    return path == nullptr ? nullptr : _TypeOf(std::string_view(path, std::strlen(path)));
}

ITagDataType* BasicType::getType(std::string_view path) const
{
    return _TypeOf(path);
}

// A basic node is reached only through its parent, so any path below it, even an empty one, names
// nothing.
uint32_t BasicType::_LeafID(std::string_view) const
{
    return LEAF_ID_NOT_FOUND;
}

ITagDataType* BasicType::_TypeOf(std::string_view) const
{
    return nullptr;
}

int BasicType::_Path(uint64_t, std::string&) const
{
    return -1;
}

ITagDataType* BasicType::_TypeAt(uint64_t) const
{
    return nullptr;
}

PointerType::PointerType(const std::string& name, const std::string& notes, DataType_t type, uint32_t length)
    : BasicType(name, notes, type, length)
{}

int PointerType::serialize(utils::imemorywrite* writer) const
{
    if (writer == nullptr) return -1;
    _WriteHead(writer);
    // Without a target, an empty name is written, so the record still carries the field.
    utils::Serialize(writer, m_target ? m_target->getDataTypeName() : std::string());
    return 0;
}

AliasType::AliasType(const std::string& name, const std::string& notes, DataType_t type, uint32_t length)
    : BasicType(name, notes, type, length)
{}

int AliasType::serialize(utils::imemorywrite* writer) const
{
    if (writer == nullptr) return -1;
    _WriteHead(writer);
    utils::Serialize(writer, m_target ? m_target->getDataTypeName() : std::string());
    return 0;
}
