/*
 * Each node of the tag tree pairs a type from a type list with a parent pointer and an owned array
 * of child nodes. A node works out its name, full path, comment, tag type code and leaf id by
 * walking up through its parents and asking each parent's type about the node's position in the
 * children array. Every struct, array, pointer and alias test goes through treeKindOf. Path
 * look-up walks down from a node through member names and bracket groups. Comment texts from a
 * TreeNodeMessage are attached to existing nodes by address, so the message must outlive the tree.
 */
#include "VirtualTree.h"

#include <utility>
#include <vector>

#include "ITagDataType.h"
#include "StringConvert.h"
#include "TreeNodeMessage.h"

// For a BasicType the record kind decides the answer whatever code the record carries: kind 2
// gives DT_STRUCT even when the code says otherwise. Any other ITagDataType answers its original
// code unchanged.
DataType_t treeKindOf(const ITagDataType* type)
{
    if (type == nullptr) return DT_UNKNOWN;
    const DataType_t code = type->getOriginalDataType();
    const BasicType* node = dynamic_cast<const BasicType*>(type);
    if (node == nullptr) return code;  // a node of another model: its code is all there is
    switch (node->recordKind()) {
        case 1:
            return DT_ARRAY;
        case 2:
            return DT_STRUCT;
        case 3:
            return DT_POINTER;
        case 4:
            return DT_ALIAS;
        default:
            break;
    }
    // This case is a BasicType whose record kind is none of 1 to 4 but whose code is structural.
    if (code == DT_ARRAY || code == DT_STRUCT || code == DT_POINTER || code == DT_ALIAS)
        return DT_UNKNOWN;  // a plain node carrying a structural code has no members
    return code;
}

namespace {

// Leaves of a type as the type list counts them.
uint64_t leafCountOf(const ITagDataType* type)
{
    // A type that does not implement ITagDataTypeLeaf counts 0 leaves, so array elements of such a
    // type add nothing to a leaf id.
    const ITagDataTypeLeaf* leaf = dynamic_cast<const ITagDataTypeLeaf*>(type);
    return leaf != nullptr ? leaf->getLeafCount() : 0;
}

}  // namespace

VirtualTree::~VirtualTree()
{
    // Only the children arrays are released; the type, parent, name and comment stay with their
    // owners.
    _ReleaseArrays(m_children, m_childCount);
}

// The arrays below a node are collected breadth first, each detached from its
// owner, and freed deepest first: every node destroyed finds its own array
// already taken, so destruction never recurses.
void VirtualTree::_ReleaseArrays(VirtualTree* children, uint32_t count)
{
    if (children == nullptr) return;
    std::vector<std::pair<VirtualTree*, uint32_t>> arrays;
    arrays.emplace_back(children, count);
    // The vector grows while it is walked, so it is indexed rather than iterated: emplace_back may
    // reallocate and would invalidate iterators.
    for (size_t k = 0; k < arrays.size(); ++k) {
        VirtualTree* a = arrays[k].first;
        for (uint32_t i = 0; i < arrays[k].second; ++i) {
            if (a[i].m_children != nullptr) {
                arrays.emplace_back(a[i].m_children, a[i].m_childCount);
                a[i].m_children = nullptr;
                a[i].m_childCount = 0;
            }
        }
    }
    for (size_t k = arrays.size(); k-- > 0;) delete[] arrays[k].first;
}

void VirtualTree::setChildrenPtr(VirtualTree* children, uint32_t count)
{
    VirtualTree* old = m_children;
    const uint32_t oldCount = m_childCount;
    m_children = children;
    // A null array forces the count to 0, so getChildCount and at never index through a null
    // pointer.
    m_childCount = children != nullptr ? count : 0;
    _ReleaseArrays(old, oldCount);
}

int VirtualTree::getChildCount() const
{
    // A node without a type reports no children even when an array is attached.
    if (m_type == nullptr || m_children == nullptr) return 0;
    return static_cast<int>(m_childCount);
}

const VirtualTree* VirtualTree::getChild(int index) const
{
    // A negative index is turned away here because the unsigned cast would make it a huge
    // position.
    if (index < 0) return nullptr;
    return at(static_cast<uint32_t>(index));
}

const VirtualTree* VirtualTree::at(uint32_t i) const
{
    if (m_type == nullptr || m_children == nullptr || i >= m_childCount) return nullptr;
    return &m_children[i];
}

bool VirtualTree::setAddr(uint32_t value)
{
    // Only a leaf takes an address. It must have no attached children, must not be a pointer, and
    // must be an alias (one leaf whatever its sub items) or a type with no sub items. A struct of
    // 3 members that the builder did not descend into is refused because getSubItemCount answers
    // 3.
    if (m_type == nullptr || m_children != nullptr || _Kind() == DT_POINTER) return false;
    if (_Kind() != DT_ALIAS && m_type->getSubItemCount() != 0) return false;
    m_addr = value;
    return true;
}

bool VirtualTree::getAddr(uint32_t& out) const
{
    // These are the same tests as setAddr, so an address can be read back exactly where it could
    // have been stored.
    if (m_type == nullptr || m_children != nullptr || _Kind() == DT_POINTER) return false;
    if (_Kind() != DT_ALIAS && m_type->getSubItemCount() != 0) return false;
    out = m_addr;
    return true;
}

bool VirtualTree::_IsBasicType() const
{
    if (m_type == nullptr) return false;
    const DataType_t k = _Kind();
    // Pointers and aliases count as basic here; only array, struct and unknown are excluded.
    return k != DT_ARRAY && k != DT_STRUCT && k != DT_UNKNOWN;
}

bool VirtualTree::_IsArrayType() const
{
    return m_type != nullptr && _Kind() == DT_ARRAY;
}
bool VirtualTree::_IsStructType() const
{
    return m_type != nullptr && _Kind() == DT_STRUCT;
}
bool VirtualTree::_IsPointerType() const
{
    return m_type != nullptr && _Kind() == DT_POINTER;
}
bool VirtualTree::_IsUnknownType() const
{
    // Unlike the other kind tests, this one answers true when there is no type.
    return m_type == nullptr || _Kind() == DT_UNKNOWN;
}

int64_t VirtualTree::_Index() const
{
    // The root, and a node whose parent has no children array, have no index.
    if (m_parent == nullptr || m_parent->m_children == nullptr) return -1;
    const VirtualTree* first = m_parent->m_children;
    // Compare addresses as integers: a node outside the array has no index.
    const uintptr_t self = reinterpret_cast<uintptr_t>(this);
    const uintptr_t begin = reinterpret_cast<uintptr_t>(first);
    const uintptr_t end = reinterpret_cast<uintptr_t>(first + m_parent->m_childCount);
    if (self < begin || self >= end) return -1;
    // A node at begin + 2 * sizeof(VirtualTree) answers 2.
    return static_cast<int64_t>((self - begin) / sizeof(VirtualTree));
}

std::string VirtualTree::_GetNodeName() const
{
    // A name pointer overrides the member name taken from the parent's type.
    if (m_name != nullptr) return *m_name;
    if (m_parent == nullptr || m_parent->m_type == nullptr) return std::string();
    const int64_t index = _Index();
    // A position past the parent type's member count yields an empty name unless a name pointer
    // was set.
    if (index < 0 || index >= m_parent->m_type->getSubItemCount()) return std::string();
    return m_parent->m_type->getMemberName(static_cast<uint32_t>(index));
}

std::string VirtualTree::_GetFullPath() const
{
    std::vector<const VirtualTree*> chain;  // this node up to the root's child
    // The loop stops at the node that has no parent, so the root's own name never appears in a
    // path.
    for (const VirtualTree* n = this; n->m_parent != nullptr; n = n->m_parent) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const VirtualTree* node = *it;
        const std::string name = node->_GetNodeName();
        if (path.empty()) {
            path = name;
            continue;
        }
        const DataType_t parentKind = node->m_parent->_Kind();
        // Children of arrays and pointers are joined without a dot, so a bracketed name such as
        // [1,2] follows its array directly. For example, a, then [1,2], then c gives a[1,2].c.
        if (node->m_parent->m_type != nullptr && (parentKind == DT_ARRAY || parentKind == DT_POINTER)) {
            path += name;
        } else {
            path += '.';
            path += name;
        }
    }
    return path;
}

std::string VirtualTree::getLabelComment() const
{
    const VirtualTree* node = this;
    for (;;) {
        // A node without a type ends the walk, even when it was reached by climbing from an array
        // element.
        if (node->m_type == nullptr) return std::string();
        if (node->m_comment != nullptr) {
            std::string out;
            // Overrides are stored as UTF-16 and answered in GBK.
            utils::UnicodeToGbk(*node->m_comment, out);
            return out;
        }
        const VirtualTree* parent = node->m_parent;
        // An element climbs to its array and the tests repeat there, so an override set on the
        // array covers every element at any depth of nesting.
        if (parent != nullptr && parent->m_type != nullptr && parent->_Kind() == DT_ARRAY) {
            node = parent;  // the elements of an array share its comment
            continue;
        }
        if (parent != nullptr && parent->m_type != nullptr) {
            const int64_t index = node->_Index();
            // Member notes are looked up by the node's position in its parent.
            if (index >= 0 && index <= static_cast<int64_t>(parent->m_childCount))
                return parent->m_type->getMemberNotes(static_cast<uint32_t>(index));
        }
        // The root, or a node whose position is unknown, falls back to the notes of its own type.
        return node->m_type->getDataTypeNotes();
    }
}

int VirtualTree::getDataType() const
{
    if (m_type == nullptr) return -1;
    const DataType_t kind = m_type->getDataType();
    // A non-pointer maps the code its type reports through getDataType, not the tree kind, so an
    // alias answers with the code of the type it aliases.
    if (_Kind() != DT_POINTER) return getTagDataType(kind);
    // A pointer's target is member 0. A target that is itself an array, struct or pointer reports
    // the pointer code; any other target reports its own code, so a pointer to an integer answers
    // the integer's tag code.
    const ITagDataType* target = m_type->getMemberDataType(0);
    if (target == nullptr) return -1;
    const DataType_t t = target->getDataType();
    if (t == DT_ARRAY || t == DT_STRUCT || t == DT_POINTER) return getTagDataType(DT_POINTER);
    return getTagDataType(t);
}

bool VirtualTree::isArray() const
{
    // The walk is true for an array and for anything below one, such as the c in a[1].c.
    for (const VirtualTree* n = this; n != nullptr; n = n->m_parent)
        if (n->m_type != nullptr && n->_Kind() == DT_ARRAY) return true;
    return false;
}

std::string VirtualTree::getDataTypeName() const
{
    return m_type != nullptr ? m_type->getDataTypeName() : std::string();
}

const VirtualTree* VirtualTree::_Find(const std::string& name) const
{
    if (m_type == nullptr || name.empty()) return nullptr;
    // The member index from the type is used directly as the child position, so the children array
    // must follow the type's member order. An index past the attached children gives null through
    // at.
    const int32_t index = m_type->find(name);
    if (index < 0) return nullptr;
    return at(static_cast<uint32_t>(index));
}

const VirtualTree* VirtualTree::_FindSubTree(const std::string& path) const
{
    // The whole path is first tried as one member name, so a name containing dots or brackets
    // matches before any splitting is attempted.
    if (const VirtualTree* child = _Find(path)) return child;
    return _FindChildByOffset(path, 0);
}

// Walks down the path from pos, one member or element at a time. A found name
// commits to its node (no backtracking), as the type list's own look-up does,
// so that a path finds the node whose leaf id the type list gives it.
const VirtualTree* VirtualTree::_FindChildByOffset(const std::string& path, size_t pos) const
{
    const VirtualTree* node = this;
    const size_t size = path.size();
    for (;;) {
        if (node == nullptr || node->m_type == nullptr || pos >= size) return nullptr;
        const DataType_t kind = node->_Kind();
        size_t skip = 0;
        char close = 0;
        if (kind == DT_STRUCT) {
            // For a quoted name, the search for the closing quote starts after the opening one,
            // and both quotes are passed to _Find.
            if (path[pos] == '"') {
                skip = 1;
                close = '"';
            } else {
                const VirtualTree* next = nullptr;
                size_t nextPos = 0;
                // The loop tries each prefix that ends at a '.' or '[' and keeps the first one
                // that is a member. For "a.b.c" it tries "a" first and reaches "a.b" only when "a"
                // is not a member.
                for (size_t i = pos; i < size && next == nullptr; ++i) {
                    const char c = path[i];
                    if (c != '.' && c != '[') continue;
                    if (const VirtualTree* child = node->_Find(path.substr(pos, i - pos))) {
                        next = child;
                        // A '.' is consumed, but a '[' is kept so that the next round reads it as
                        // the child array's bracket group.
                        nextPos = c == '.' ? i + 1 : i;
                    }
                }
                if (next == nullptr) {
                    // At position 0 the whole path was already tried as one name by _FindSubTree.
                    if (pos == 0) return nullptr;  // the whole path was tried as one name
                    return node->_Find(path.substr(pos));
                }
                node = next;
                pos = nextPos;
                continue;
            }
        } else if (kind == DT_ARRAY) {
            // "[i,j]", or "[]" for the element of an array without dimensions
            if (path[pos] != '[' || size - pos < 2) return nullptr;
            skip = 1;
            close = ']';
        } else {
            // Pointers, aliases and basic nodes are not descended into, so no path goes through
            // them.
            return nullptr;
        }

        // A bracket group or a quoted member name: path[pos .. close].
        const size_t end = path.find(close, pos + skip);
        if (end == std::string::npos) return nullptr;
        // The group is passed with its delimiters, for example "[1,2]".
        const VirtualTree* found = node->_Find(path.substr(pos, end - pos + 1));
        if (found == nullptr || end + 1 == size) return found;
        const char after = path[end + 1];
        if (after == '[') {
            node = found;
            // After a group, a '[' stays in place for a nested element, and a '.' is skipped. Any
            // other character ends the search with null.
            pos = end + 1;
        } else if (after == '.') {
            node = found;
            pos = end + 2;
        } else {
            return nullptr;
        }
    }
}

void VirtualTree::_InitNodeMessage(TreeNodeMessage* message)
{
    if (message == nullptr) return;
    std::string key;
    for (const auto& entry : message->GetMessageMap()) {
        key.clear();
        if (!utils::tryUnicodeToGbk(entry.first, key)) continue;  // a key the tree's encoding cannot hold names no node
        const VirtualTree* node = _FindSubTree(key);
        // The node keeps the address of the map's string. When two keys name the same node, the
        // one that comes later in the map's order wins.
        if (node != nullptr) const_cast<VirtualTree*>(node)->m_comment = &entry.second;
    }
}

int VirtualTree::_GetLeafID(uint32_t& id) const
{
    uint64_t sum = 0;
    const VirtualTree* node = this;
    // The walk stops at the root, or at a parent that has no type.
    while (node->m_parent != nullptr && node->m_parent->m_type != nullptr) {
        const VirtualTree* parent = node->m_parent;
        const int64_t index = node->_Index();
        if (index < 0) return -1;
        switch (parent->_Kind()) {
            case DT_STRUCT: {
                const StructType* st = dynamic_cast<const StructType*>(parent->m_type);
                if (st == nullptr) return -1;
                // A struct adds the leaf sum up to the member before this one. An array adds index
                // times the element's leaf count: element 2 of elements with 3 leaves adds 6.
                if (index > 0) sum += st->getLeafSum(static_cast<uint32_t>(index - 1));
                break;
            }
            case DT_ARRAY:
                sum += static_cast<uint64_t>(index) * leafCountOf(node->m_type);
                break;
            default:
                return -1;
        }
        // The total is checked against 32 bits at every level.
        if (sum > 0xFFFFFFFFull) return -1;
        node = parent;
    }
    // The id is written only on success, so a -1 result leaves it unchanged.
    if (sum + id > 0xFFFFFFFFull) return -1;
    id = static_cast<uint32_t>(id + sum);
    return 0;
}
