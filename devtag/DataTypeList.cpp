// InteriorDataTypeList: ownership, look-ups, limits and the byte format.
#include "DataTypeList.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "ITagDataTypeCount.h"
#include "serializex.h"

// Nodes are deleted before the vector and index are emptied. The main type is reset last because
// m_main and m_mainNode point into the deleted nodes.
InteriorDataTypeList::~InteriorDataTypeList()
{
    clear();
}

void InteriorDataTypeList::clear()
{
    for (ITagDataType* node : m_nodes) delete node;
    m_nodes.clear();
    m_index.clear();
    _SetMain(nullptr);
}

// Every change of the main type goes through here, so m_main and m_mainNode never disagree.
// m_mainNode is the BasicType view that all path and id look-ups use.
void InteriorDataTypeList::_SetMain(ITagDataType* main)
{
    m_main = main;
    m_mainNode = BasicType::asNode(main);
}

ITagDataType* InteriorDataTypeList::_Find(const std::string& name) const
{
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : m_nodes[it->second];
}

// emplace leaves an existing entry alone: with a duplicate name the node is still appended and
// owned, but the name keeps resolving to the earlier node.
void InteriorDataTypeList::_Insert(const std::string& name, ITagDataType* node)
{
    m_nodes.push_back(node);
    m_index.emplace(name, m_nodes.size() - 1);
}

uint32_t InteriorDataTypeList::getTagID(const std::string& path) const
{
    // A path holding a NUL byte is turned away here and never reaches the main type's look-up.
    if (m_mainNode == nullptr || path.find('\0') != std::string::npos) return ITagDataTypeLeaf::LEAF_ID_NOT_FOUND;
    return m_mainNode->getLeafID(std::string_view(path));
}

std::string InteriorDataTypeList::getPath(uint32_t id) const
{
    std::string out;
    if (m_mainNode == nullptr) return out;
    out.reserve(255);
    // A nonzero result means the id was not found; whatever was appended is dropped so the caller
    // gets an empty string.
    if (m_mainNode->getPath(id, out) != 0) out.clear();
    return out;
}

ITagDataType* InteriorDataTypeList::getTagType(const std::string& path) const
{
    if (m_mainNode == nullptr || path.find('\0') != std::string::npos) return nullptr;
    return m_mainNode->getType(std::string_view(path));
}

ITagDataType* InteriorDataTypeList::getTagType(uint32_t id) const
{
    return m_mainNode ? m_mainNode->getType(id) : nullptr;
}

uint32_t InteriorDataTypeList::getLeafCount() const
{
    return m_mainNode ? m_mainNode->getLeafCount() : 0;
}

// ---- limits and leaf counts ------------------------------------------------

bool InteriorDataTypeList::_Validate() const
{
    // Every node refers only to nodes created before it, so one pass in
    // creation order sees each node once, without recursion.
    struct Facts {
        // Leaves under the node, built with TagCount::add and TagCount::mul before the comparison
        // with kMaxLeafCount.
        uint64_t leaves;
        // Nesting depth: 1 for a node that refers to nothing, else one more than its deepest
        // reference.
        uint32_t depth;
    };
    std::vector<Facts> facts(m_nodes.size());
    // A node enters this map only after it has passed, so a reference to itself, to a later node
    // or to a node of another list is not found and fails the check.
    std::unordered_map<const ITagDataType*, size_t> position;
    position.reserve(m_nodes.size());
    bool ok = true;
    auto ref = [&](const ITagDataType* t, uint64_t& leaves, uint32_t& depth) {
        if (t == nullptr) return;  // absent: no leaves
        auto it = position.find(t);
        if (it == position.end()) {
            ok = false;  // not an earlier node of this list
            return;
        }
        leaves = TagCount::add(leaves, facts[it->second].leaves);
        depth = std::max(depth, facts[it->second].depth);
    };
    for (size_t i = 0; i < m_nodes.size() && ok; ++i) {
        const ITagDataType* n = m_nodes[i];
        uint64_t leaves = 0;
        uint32_t depth = 0;
        if (const auto* a = dynamic_cast<const ArrayType*>(n)) {
            if (a->getRawElementCount() > BasicType::kMaxElementCount) return false;
            uint64_t element = 0;
            ref(a->getElementType(), element, depth);
            // Example: 10 elements of a struct whose facts are 3 leaves and depth 2 give 30 leaves
            // and, after the increment below, depth 3.
            leaves = TagCount::mul(a->getRawElementCount(), element);
        } else if (const auto* s = dynamic_cast<const StructType*>(n)) {
            for (uint32_t k = 0; k < s->getSubItemCount(); ++k) ref(s->getMemberDataType(k), leaves, depth);
        } else if (const auto* p = dynamic_cast<const PointerType*>(n)) {
            // A pointer, like an alias below, is one leaf itself. Its target must still be an
            // earlier node and adds to the depth, but the target's leaves are not counted.
            uint64_t ignored = 0;
            ref(p->getPointType(), ignored, depth);
            leaves = 1;
        } else if (const auto* al = dynamic_cast<const AliasType*>(n)) {
            uint64_t ignored = 0;
            ref(al->getAliasType(), ignored, depth);
            leaves = 1;
        } else {
            // A basic node is one leaf; an object that is not a node of this model has none.
            leaves = BasicType::asNode(n) ? 1 : 0;
        }
        facts[i] = Facts{leaves, depth + 1};
        if (leaves > BasicType::kMaxLeafCount || depth + 1 > BasicType::kMaxTypeDepth) return false;
        position.emplace(n, i);
    }
    return ok;
}

void InteriorDataTypeList::_ResetAll()
{
    for (ITagDataType* n : m_nodes)
        if (BasicType* b = BasicType::asNode(n)) b->_ResetLeaves();
}

void InteriorDataTypeList::_InitAll()
{
    _ResetAll();
    // In creation order each node finds the nodes below it counted already.
    for (ITagDataType* n : m_nodes)
        if (BasicType* b = BasicType::asNode(n)) b->_InitLeaves();
}

// Validation comes first so that leaf counts are never computed for a list that breaks the depth,
// element or leaf limits; on failure every node is reset instead.
int InteriorDataTypeList::finalInit()
{
    if (!_Validate()) {
        _ResetAll();
        return -1;
    }
    _InitAll();
    return 0;
}

// The name is read before the node is deleted. Its index entry is removed only when it points at
// this node, so a name already held by an older node keeps that older entry.
void InteriorDataTypeList::_Rollback(size_t size, ITagDataType* main)
{
    for (size_t i = size; i < m_nodes.size(); ++i) {
        const std::string name = m_nodes[i]->getDataTypeName();
        auto it = m_index.find(name);
        if (it != m_index.end() && it->second == i) m_index.erase(it);
        delete m_nodes[i];
    }
    m_nodes.resize(size);
    _SetMain(main);
}

// Names change with the conversion, so the index is rebuilt in creation order. emplace keeps the
// first node under a colliding name, and finalInit recounts the leaves afterwards.
int InteriorDataTypeList::convEncoding(EncodingConverter fn)
{
    if (fn == nullptr) return -1;
    m_index.clear();
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        if (BasicType* b = BasicType::asNode(m_nodes[i])) b->convEncoding(fn);
        m_index.emplace(m_nodes[i]->getDataTypeName(), i);
    }
    finalInit();
    return 0;
}

// ---- writing ---------------------------------------------------------------

namespace {

// Writes nodes depth first, each after every node it refers to. A reader resolving names against
// the records already read then finds each referenced type. count is the number of records
// written.
struct RecordWriter {
    utils::imemorywrite* out;
    std::unordered_set<const ITagDataType*> seen;
    uint32_t count = 0;

    void write(const ITagDataType* node)
    {
        // The node is marked before its references are followed, so a shared node is written once
        // and a cycle stops here instead of recursing forever.
        if (node == nullptr || !seen.insert(node).second) return;
        const BasicType* b = BasicType::asNode(node);
        if (b == nullptr) return;  // not a node of this model
        if (const auto* a = dynamic_cast<const ArrayType*>(b)) {
            write(a->getElementType());
        } else if (const auto* s = dynamic_cast<const StructType*>(b)) {
            for (uint32_t i = 0; i < s->getSubItemCount(); ++i) write(s->getMemberDataType(i));
        } else if (const auto* p = dynamic_cast<const PointerType*>(b)) {
            write(p->getPointType());
        } else if (const auto* al = dynamic_cast<const AliasType*>(b)) {
            write(al->getAliasType());
        }
        utils::Serialize(out, b->recordKind());
        b->serialize(out);
        ++count;
    }
};

}  // namespace

// The main type and everything under it are written first, then the remaining nodes in creation
// order. Records go to a side buffer because their count comes before them in the format and is
// known only after the walk.
int InteriorDataTypeList::serialize(utils::imemorywrite* writer) const
{
    if (writer == nullptr) return -1;
    utils::Serialize(writer, getMainDataTypeName());
    utils::MemoryBuffer records;
    RecordWriter w{&records, {}, 0};
    w.seen.reserve(m_nodes.size());
    w.write(m_main);
    for (const ITagDataType* n : m_nodes) w.write(n);
    utils::Serialize(writer, w.count);
    if (records.size() != 0) writer->write(records.data(), records.size());
    return 0;
}

// ---- reading ---------------------------------------------------------------

namespace {

uint64_t remaining(utils::imemoryread* r)
{
    const uint64_t size = r->size();
    const uint64_t pos = r->tell_read();
    return pos < size ? size - pos : 0;
}

// Smallest encodings: a record head (kind, type, two empty strings, length,
// rw flag), a struct member (three empty strings and an offset), a dimension.
constexpr uint64_t kMinRecord = 1 + 4 + 4 + 4 + 4 + 4;
// These minimums let a count be rejected before anything is allocated for it: 1000 struct members
// need at least 16000 bytes left.
constexpr uint64_t kMinMember = 4 + 4 + 4 + 4;
constexpr uint64_t kMinDimension = 8;

}  // namespace

// Reads the common head, then the tail for the kind. Names are resolved with _Ref against nodes
// already in the list, so an unknown name leaves the reference null. Returns null on a short read
// or on a kind that does not fit the type code; the caller owns the result.
ITagDataType* InteriorDataTypeList::_ReadRecord(utils::imemoryread* reader)
{
    uint8_t kind = 0;
    uint32_t type = 0, length = 0, rw = 0;
    std::string name, notes;
    if (!utils::Deserialize(reader, kind) || !utils::Deserialize(reader, type) || !utils::Deserialize(reader, name) ||
        !utils::Deserialize(reader, notes) || !utils::Deserialize(reader, length) || !utils::Deserialize(reader, rw))
        return nullptr;
    const DataType_t code = static_cast<DataType_t>(type);
    switch (kind) {
        case 1: {
            std::string element;
            uint32_t count = 0;
            // Example: a dimension count of 3 needs at least 24 bytes left, else the record is
            // refused before the vector is sized.
            if (code != DT_ARRAY || !utils::Deserialize(reader, element) || !utils::Deserialize(reader, count) ||
                static_cast<uint64_t>(count) * kMinDimension > remaining(reader))
                return nullptr;
            std::vector<Tag::TagArrayIndex> dims(count);
            for (Tag::TagArrayIndex& d : dims) {
                uint32_t lo = 0, hi = 0;
                if (!utils::Deserialize(reader, lo) || !utils::Deserialize(reader, hi)) return nullptr;
                // Bounds travel as their 32-bit pattern; converting back restores the sign, so a
                // lo read as 4294967295 becomes -1 again.
                d.lo = static_cast<int32_t>(lo);
                d.hi = static_cast<int32_t>(hi);
            }
            std::unique_ptr<ArrayType> node(new ArrayType(name, notes, code, length));
            node->setArrayIndex(dims);
            node->setElementType(_Ref(element));
            return node.release();
        }
        case 2: {
            uint32_t count = 0;
            if (code != DT_STRUCT || !utils::Deserialize(reader, count) ||
                static_cast<uint64_t>(count) * kMinMember > remaining(reader))
                return nullptr;
            std::unique_ptr<StructType> node(new StructType(name, notes, code, length));
            node->reserveSubItems(count);  // count is bounded by the bytes left
            for (uint32_t i = 0; i < count; ++i) {
                std::string memberName, typeName, memberNotes;
                uint32_t offset = 0;
                if (!utils::Deserialize(reader, memberName) || !utils::Deserialize(reader, typeName) ||
                    !utils::Deserialize(reader, memberNotes) || !utils::Deserialize(reader, offset))
                    return nullptr;
                node->addSubItem(
                    StructType::TagSubItem(std::move(memberName), _Ref(typeName), std::move(memberNotes), offset));
            }
            return node.release();
        }
        case 3:
        case 4: {
            std::string target;
            // Only a pointer record must carry DT_POINTER; an alias record is accepted with any
            // type code.
            if ((kind == 3 && code != DT_POINTER) || !utils::Deserialize(reader, target)) return nullptr;
            if (kind == 3) {
                auto* node = new PointerType(name, notes, code, length);
                node->setPointType(_Ref(target));
                return node;
            }
            auto* node = new AliasType(name, notes, code, length);
            node->setAliasType(_Ref(target));
            return node;
        }
        default:
            // Kind 0 and unknown kinds read a basic record; a basic record that
            // claims to be an array or a struct is inconsistent.
            if (code == DT_ARRAY || code == DT_STRUCT) return nullptr;
            return new BasicType(name, notes, code, length);
    }
}

// Appends rather than replaces. The main name is resolved across old and new nodes alike, and
// every failure path rolls back to the old size and main type.
int InteriorDataTypeList::deserialize(utils::imemoryread* reader)
{
    if (reader == nullptr) return -1;
    std::string mainName;
    uint32_t count = 0;
    // At 21 bytes per record at least, a count of 100 needs 2100 bytes left; larger counts are
    // refused before reserving.
    if (!utils::Deserialize(reader, mainName) || !utils::Deserialize(reader, count) ||
        static_cast<uint64_t>(count) * kMinRecord > remaining(reader))
        return -1;
    const size_t oldSize = m_nodes.size();
    ITagDataType* const oldMain = m_main;
    try {
        m_nodes.reserve(oldSize + count);
        for (uint32_t i = 0; i < count; ++i) {
            ITagDataType* node = _ReadRecord(reader);
            if (node == nullptr) {
                _Rollback(oldSize, oldMain);
                return -1;
            }
            // Under a duplicate name the earlier node keeps the index entry, so later references
            // resolve to it.
            _Insert(node->getDataTypeName(), node);
        }
        m_nodes.shrink_to_fit();
        _SetMain(_Ref(mainName));  // an empty name is how "no main type" is written
        if (!_Validate()) {
            _Rollback(oldSize, oldMain);
            return -1;
        }
        _InitAll();
        return 0;
    } catch (const std::bad_alloc&) {
        _Rollback(oldSize, oldMain);
        return -1;
    }
}

// Round-trips other through bytes, so the copy owns new nodes and shares no pointers with other.
InteriorDataTypeList* InteriorDataTypeList::copyOf(const InteriorDataTypeList* other)
{
    if (other == nullptr) return nullptr;
    utils::MemoryBuffer bytes;
    other->serialize(&bytes);
    std::unique_ptr<InteriorDataTypeList> list(new InteriorDataTypeList());
    utils::memoryRef reader(bytes.data(), bytes.size());
    if (list->deserialize(&reader) != 0) return nullptr;
    list->finalInit();
    return list.release();
}
