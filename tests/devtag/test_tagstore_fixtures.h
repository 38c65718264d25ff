// Small hand-made type lists for the tree and store tests.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DataTypeList.h"
#include "DevSerialize.h"
#include "DeviceTagAddress.h"
#include "TagDataTypeAndVariable.h"
#include "VirtualTree.h"
#include "memorybuffer.h"
#include "serializex.h"

namespace fixtures {

inline Tag::TagDataType basic(const std::string& name, DataType_t type, uint32_t length,
                              const std::string& notes = std::string())
{
    Tag::TagDataType t;
    t.name = name;
    t.notes = notes;
    t.type = type;
    t.length = length;
    return t;
}

inline Tag::TagDataType structOf(const std::string& name, const std::vector<Tag::TagSubItem>& members,
                                 const std::string& notes = std::string())
{
    Tag::TagDataType t = basic(name, DT_STRUCT, 0, notes);
    t.members = members;
    return t;
}

inline Tag::TagDataType arrayOf(const std::string& name, const std::string& element,
                                const std::vector<Tag::TagArrayIndex>& dims, const std::string& notes = std::string())
{
    Tag::TagDataType t = basic(name, DT_ARRAY, 0, notes);
    t.arrayInfo.name = element;
    t.arrayInfo.indices = dims;
    return t;
}

inline Tag::TagDataType refTo(const std::string& name, DataType_t type, const std::string& target)
{
    Tag::TagDataType t = basic(name, type, 0);
    t.targetTypeName = target;
    return t;
}

inline Tag::TagArrayIndex dim(int32_t lo, int32_t hi)
{
    Tag::TagArrayIndex d;
    d.lo = lo;
    d.hi = hi;
    return d;
}

// Definitions with the elementary types every list here uses.
class Defs {
public:
    Defs() : m_defs(std::make_shared<Tag::DataTypeList>())
    {
        add(basic("BOOL", DT_BOOL, 1));
        add(basic("INT", DT_INT, 2));
        add(basic("DINT", DT_DINT, 4));
        add(basic("REAL", DT_REAL, 4));
    }
    Defs& add(const Tag::TagDataType& t)
    {
        m_defs->insertDataType(t.name, t);
        return *this;
    }
    std::shared_ptr<Tag::DataTypeList> defs() const { return m_defs; }
    // A compiled list with main type `main` (null when it does not compile).
    std::shared_ptr<InteriorDataTypeList> compile(const std::string& main) const
    {
        auto list = std::make_shared<InteriorDataTypeList>();
        if (list->initDataTypeList(m_defs, main) != 0 || list->getMainDataType() == nullptr) return nullptr;
        return list;
    }

private:
    std::shared_ptr<Tag::DataTypeList> m_defs;
};

// ROOT { a: S { x INT, y REAL }, b: array [1..2] of INT }, with notes.
inline std::shared_ptr<InteriorDataTypeList> smallList()
{
    Defs d;
    d.add(structOf("S", {{"x", "INT", "note x"}, {"y", "REAL", "note y"}}, "struct S"));
    d.add(arrayOf("B", "INT", {dim(1, 2)}, "array B"));
    d.add(structOf("ROOT", {{"a", "S", "member a"}, {"b", "B", "member b"}}, "the root"));
    return d.compile("ROOT");
}

// Every node of a tree, depth first.
inline void collect(const VirtualTree* node, std::vector<const VirtualTree*>& out)
{
    std::vector<const VirtualTree*> stack{node};
    while (!stack.empty()) {
        const VirtualTree* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (int i = n->getChildCount(); i-- > 0;) stack.push_back(n->getChild(i));
    }
}

// The nodes that are leaves of the type list: a type that is neither array
// nor struct (a pointer or an alias is one leaf), below the root.
inline std::vector<const VirtualTree*> leavesOf(const VirtualTree* root)
{
    std::vector<const VirtualTree*> all, leaves;
    collect(root, all);
    for (const VirtualTree* n : all) {
        if (n == root || n->getDataTypePtr() == nullptr) continue;
        const DataType_t k = treeKindOf(n->getDataTypePtr());
        if (k != DT_ARRAY && k != DT_STRUCT) leaves.push_back(n);
    }
    return leaves;
}

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(const utils::MemoryBuffer& b)
{
    return b.size() == 0 ? Bytes() : Bytes(b.data(), b.data() + b.size());
}

inline utils::MemoryBuffer bufferOf(const Bytes& bytes)
{
    utils::MemoryBuffer b;
    if (!bytes.empty()) b.write(bytes.data(), bytes.size());
    return b;
}

template <class T> Bytes valueBytes(const T& v)
{
    Bytes b(sizeof(T));
    std::memcpy(b.data(), &v, sizeof(T));
    return b;
}

inline Bytes listBytes(const InteriorDataTypeList& list)
{
    utils::MemoryBuffer b;
    list.serialize(&b);
    return bytesOf(b);
}

inline Bytes runForm(const DevTagAddressNS::DeviceTagAddress& store)
{
    utils::MemoryBuffer b;
    store.serializeRun(&b);
    return bytesOf(b);
}

inline Bytes setForm(const DevTagAddressNS::DeviceTagAddress& store)
{
    utils::MemoryBuffer b;
    store.serializeSet(&b);
    return bytesOf(b);
}

// The sections of a container (empty map when it is not one).
inline std::map<uint32_t, Bytes> sectionsOf(const Bytes& container)
{
    std::map<uint32_t, Bytes> out;
    utils::memoryRef view(container.data(), container.size());
    DevDeserialize d;
    if (!d.fromBuffer(view)) return out;
    for (uint32_t id = 0; id < 16; ++id) {
        utils::MemoryBuffer b;
        if (d.readSection(id, b)) out[id] = bytesOf(b);
    }
    return out;
}

// A container with exactly the given sections.
inline Bytes containerOf(const std::map<uint32_t, Bytes>& sections)
{
    DevSerialize s;
    for (const auto& section : sections) {
        utils::MemoryBuffer b = bufferOf(section.second);
        s.writeSection(section.first, b);
    }
    return bytesOf(s.toBuffer());
}

// Runs a reader over exactly these bytes in their own heap block, so that the
// sanitizer sees any read outside them.
template <class Fn> auto withExactBytes(const Bytes& bytes, Fn fn) -> decltype(fn(std::declval<utils::memoryRef&>()))
{
    std::unique_ptr<uint8_t[]> block(new uint8_t[bytes.size() + 1]);
    if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
    utils::memoryRef view(block.get(), bytes.size());
    return fn(view);
}

// A tag source with given definitions, variables and node texts.
class FakeParser : public Fileparser {
public:
    std::shared_ptr<Tag::DataTypeList> types;
    std::vector<Tag::TagVariable> variables;
    std::vector<std::pair<std::string, std::string>> comments;
    std::shared_ptr<Tag::DataTypeList> getDataTypeList() override { return types; }
    std::vector<Tag::TagVariable>& getTagVariables() override { return variables; }
    std::vector<std::pair<std::string, std::string>> getCommentMessageVec() override { return comments; }
};

// A parser holding the definitions and one root variable "PLC" of type
// "PLC_T", as an import of one PLC delivers it.
inline std::shared_ptr<FakeParser> plcParserOf(const Defs& defs)
{
    auto parser = std::make_shared<FakeParser>();
    parser->types = defs.defs();
    Tag::TagVariable root;
    root.name = "PLC";
    root.fullPath = "PLC";
    root.dataTypeName = "PLC_T";
    parser->variables = {root};
    return parser;
}

}  // namespace fixtures
