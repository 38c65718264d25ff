// The compiled type list of one device: owns its type nodes and names one of
// them the main type, the root struct whose leaves are the device's tags. It
// is built from the parser's definitions on the plug-in, written into the
// configuration blob and read back on the panel; leaf ids and tag paths are
// answered through the main type.
//
// Byte format (little-endian; string = u32 byte length + bytes):
//   string main type name (empty when there is none)
//   u32    record count
//   records, every referenced type before the record that refers to it:
//     u8 kind (0 basic, 1 array, 2 struct, 3 pointer, 4 alias), u32 type,
//     string name, string notes, u32 length, u32 rw flag (2), then
//     array:   string element type name, u32 dimension count, per dimension
//              u32 lo, u32 hi (signed bounds as their 32-bit pattern)
//     struct:  u32 member count, per member string name, string type name,
//              string notes, u32 offset
//     pointer, alias: string target type name
//   Empty type names stand for a missing type.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ITagDataType.h"
#include "TagDataTypeAndVariable.h"
#include "memorybuffer.h"

class InteriorDataTypeList {
public:
    InteriorDataTypeList() = default;
    explicit InteriorDataTypeList(ArrayNameFormatter formatter) : m_formatter(formatter) {}
    ~InteriorDataTypeList();
    InteriorDataTypeList(const InteriorDataTypeList&) = delete;
    InteriorDataTypeList& operator=(const InteriorDataTypeList&) = delete;

    // Deletes every node; no main type afterwards.
    void clear();

    ITagDataType* getMainDataType() const { return m_main; }
    std::string getMainDataTypeName() const { return m_main ? m_main->getDataTypeName() : std::string(); }
    ITagDataType* find(const std::string& name) const { return _Find(name); }
    ITagDataType* _Find(const std::string& name) const;
    // A copy of the node vector (the nodes stay owned by the list).
    std::vector<ITagDataType*> getDataTypeList() const { return m_nodes; }
    size_t getNodeCount() const { return m_nodes.size(); }

    // Through the main type; not-found values without one.
    uint32_t getTagID(const std::string& path) const;
    std::string getPath(uint32_t id) const;
    ITagDataType* getTagType(const std::string& path) const;
    ITagDataType* getTagType(uint32_t id) const;
    uint32_t getLeafCount() const;

    // Builds nodes from imported definitions, each once and every referenced
    // type first, and takes the node named mainTypeName as main type. 0, or -1
    // (list unchanged) for a null list or definitions beyond the model's
    // limits (element counts, leaf counts, nesting depth).
    int initDataTypeList(std::shared_ptr<Tag::DataTypeList> types, const std::string& mainTypeName);

    // Appends the node and gives it the name unless a node has it already.
    void _Insert(const std::string& name, ITagDataType* node);
    ITagDataType* _CreateBasicType(const Tag::TagDataType& def);
    ITagDataType* _CreateArrayType(const Tag::TagDataType& def);
    ITagDataType* _CreateStructType(const Tag::TagDataType& def);
    ITagDataType* _CreatePointerType(const Tag::TagDataType& def);
    ITagDataType* _CreateAliasType(const Tag::TagDataType& def);

    // Checks the list against the model's limits and computes the leaf counts
    // of every node (each node once). 0, or -1 when the list is beyond the
    // limits (its look-ups then find nothing).
    int initLeafCount() { return finalInit(); }
    int finalInit();
    int initTypesLeafCount() { return finalInit(); }

    // Rewrites every node's texts with fn; -1 for a null fn. Where converted
    // names collide the first node (and the first member) keeps the name.
    int convEncoding(EncodingConverter fn);

    int serialize(utils::imemorywrite* writer) const;
    // Appends the records of the reader. -1 for a null reader or damaged data
    // (short or inconsistent records, counts the bytes cannot hold, limits
    // exceeded); the list is then as it was before.
    int deserialize(utils::imemoryread* reader);

    // A new list (owned by the caller) read back from other's bytes; null for
    // a null other. The formatter is not carried over.
    static InteriorDataTypeList* copyOf(const InteriorDataTypeList* other);

    // Takes root, or the first struct node equal to it, as main type. -1 when
    // there is a main type already, root is null or no struct; -2 when no node
    // matches.
    int fromCompatibleRoot(const ITagDataType* root);

private:
    void _SetMain(ITagDataType* main);
    // Depth, element and leaf limits of every node, in creation order.
    bool _Validate() const;
    void _InitAll();
    void _ResetAll();
    // Deletes the nodes from index `size` on and restores the main type.
    void _Rollback(size_t size, ITagDataType* main);
    ITagDataType* _ReadRecord(utils::imemoryread* reader);
    ITagDataType* _Ref(const std::string& name) const { return name.empty() ? nullptr : _Find(name); }

    ITagDataType* m_main = nullptr;
    const BasicType* m_mainNode = nullptr;
    std::vector<ITagDataType*> m_nodes;
    std::unordered_map<std::string, size_t> m_index;
    ArrayNameFormatter m_formatter = nullptr;
};
