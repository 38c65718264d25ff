// SiemensS7PlusFileparser: reading one node (names, comments, type names),
// building structure and array types, the data type definitions of a PLC,
// the type check and the structure signatures of anonymous structures.
#include <cstring>

#include "AGL_SymbolLoad.h"
#include "S7PlusTypeTables.h"
#include "SiemensS7PlusFileparser.h"

namespace SiemensS7Plus {

namespace {

// Selects which AGLink call _ReadText makes; any value other than the first three reads a comment.
enum TextKind {
    TEXT_NAME,
    TEXT_PATH,
    TEXT_ESCAPE,
    TEXT_COMMENT
};

// A length prefix keeps names apart in a signature: "ab" becomes "2:ab", so text that contains
// separator characters cannot make two different structures spell the same signature.
void appendCounted(std::string& sig, const std::string& text)
{
    sig += std::to_string(text.size());
    sig += ':';
    sig += text;
}

}  // namespace

// ---- texts ------------------------------------------------------------------

// Reads a text into a 256-byte buffer, bounded by the buffer and by the
// length AGLink reports; a buffer that is too small is grown to the length
// AGLink asks for and the call made again. False when the text cannot be read.
bool SiemensS7PlusFileparser::_ReadText(int kind, int node, const char* in, std::string& out)
{
    // The buffer is a member and is reused by every read, so callers copy the result into out
    // before the next read overwrites it.
    std::vector<char>& buffer = m_textBuffer;
    if (buffer.size() < 256) buffer.resize(256);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Clearing the first byte makes a success that writes nothing read back as an empty text.
        buffer[0] = '\0';
        const int size = static_cast<int>(buffer.size());
        int length = 0;
        int r;
        switch (kind) {
            case TEXT_NAME:
                r = m_fn->AGL_Symbolic_GetName(node, buffer.data(), size, &length);
                break;
            case TEXT_PATH:
                r = m_fn->AGL_Symbolic_GetEscapedPath(node, buffer.data(), size, &length);
                break;
            case TEXT_ESCAPE:
                r = m_fn->AGL_Symbolic_EscapeString(in, buffer.data(), size, &length);
                break;
            default:
                r = m_fn->AGL_Symbolic_GetComment(node, m_nReferenceCulture, buffer.data(), size, &length);
                break;
        }
        if (r == 0) {
            // Up to the NUL, the reported length or the buffer's end, whichever
            // comes first: a text is never read past its buffer.
            size_t n = buffer.size();
            // For example, a 256-byte buffer with a reported length of 10 and a NUL at 6 yields 6
            // bytes; a negative length falls back to the buffer size and the NUL search.
            if (length >= 0 && static_cast<size_t>(length) < n) n = static_cast<size_t>(length);
            const void* nul = std::memchr(buffer.data(), '\0', n);
            if (nul) n = static_cast<size_t>(static_cast<const char*>(nul) - buffer.data());
            out.assign(buffer.data(), n);
            return true;
        }
        // Retries only on "buffer too small" with a length that really exceeds the current size
        // and stays under kMaxTextBytes. A 256-byte buffer asked for 300 grows to 301 and the call
        // is repeated, at most three times in all.
        if (r != AGL40_E_BUFFER_TOO_SMALL || length < size || length >= kMaxTextBytes) return false;
        buffer.assign(static_cast<size_t>(length) + 1, '\0');
    }
    return false;
}

bool SiemensS7PlusFileparser::_GetNodeName(int node, bool full, std::string& out)
{
    if (full) return _ReadText(TEXT_PATH, node, nullptr, out);
    std::string plain;
    // The short name is read first and then escaped. It is held in its own string because the
    // escape call writes into the same shared buffer.
    return _ReadText(TEXT_NAME, node, nullptr, plain) && _ReadText(TEXT_ESCAPE, 0, plain.c_str(), out);
}

int SiemensS7PlusFileparser::_GetNodeComment(int node, std::string& text)
{
    std::string comment;
    if (!_ReadText(TEXT_COMMENT, node, nullptr, comment)) return -1;
    text = std::move(comment);
    return 0;
}

std::string SiemensS7PlusFileparser::_GetTypeNodeName(int node)
{
    int typeNode = 0;
    std::string name;
    // The escaped short name of the node's type node, or empty when either step fails; instances
    // are matched to definitions by this name.
    if (m_fn->AGL_Symbolic_GetType(node, &typeNode) != 0 || !_GetNodeName(typeNode, false, name)) return std::string();
    return name;
}

int SiemensS7PlusFileparser::_SystemType(int node)
{
    int st = -1;
    // -1 on failure matches none of the ST_ constants, so an unreadable node takes the generic
    // paths.
    return m_fn->AGL_Symbolic_GetSystemType(node, &st) == 0 ? st : -1;
}

int SiemensS7PlusFileparser::_HierarchyType(int node)
{
    int h = -1;
    return m_fn->AGL_Symbolic_GetHierarchyType(node, &h) == 0 ? h : -1;
}

// Typed references are first followed to their type node. The table name is used when there is
// one, otherwise the value-type fallback; empty means neither is known, and callers skip or fail
// on that.
std::string SiemensS7PlusFileparser::_GetSystemTypeName(int node)
{
    int st = _SystemType(node);
    if (IsTypedReference(st)) {
        int typeNode = 0;
        if (m_fn->AGL_Symbolic_GetType(node, &typeNode) == 0) {
            node = typeNode;
            st = _SystemType(node);
        }
    }
    if (const char* name = SystemTypeName(st)) return name;
    int vt = -1;
    if (m_fn->AGL_Symbolic_GetValueType(node, &vt) != 0) return std::string();
    const char* fallback = ValueTypeFallbackName(vt);
    return fallback ? fallback : std::string();
}

// ---- structure type names and data type definitions ---------------------

// The name a structure node's type is stored under. `verified` is false only
// for a data type's own name that did not check against the node.
bool SiemensS7PlusFileparser::_GetStructTypeName(int node, std::string& name, bool& verified, int depth)
{
    // System structures get their fixed table name and are built once under it, so every node of
    // that system type shares one stored type.
    verified = true;
    int st = _SystemType(node);
    if (IsTypedReference(st)) {
        int typeNode = 0;
        if (m_fn->AGL_Symbolic_GetType(node, &typeNode) == 0) st = _SystemType(typeNode);
    }
    if (const char* system = SystemStructName(st)) {
        name = system;
        return _AddTypeFromNode(node, name, depth) == 0;
    }
    if (st == ST_TYPE_DEFINITION || st == ST_TYPE_INSTANCE) {
        std::string udt = _ResolveUdtName(node, verified, depth);
        if (!udt.empty()) {
            name = std::move(udt);
            return true;
        }
        // Reset because _ResolveUdtName may have cleared the flag before producing no name; the
        // full path used below needs no check.
        verified = true;
    }
    return _GetNodeName(node, true, name);
}

std::string SiemensS7PlusFileparser::_ResolveUdtName(int node, bool& verified, int depth)
{
    // An instance resolves through its type node's short name, a definition through its own.
    // Mapping turns that short name into the full path _BuildTypeDefinitions stored, and the node
    // is checked against it; on a mismatch the unmapped name is returned with verified false.
    const int st = _SystemType(node);
    std::string raw;
    if (st == ST_TYPE_INSTANCE)
        raw = _GetTypeNodeName(node);
    else if (st != ST_TYPE_DEFINITION || !_GetNodeName(node, false, raw))
        return std::string();
    std::string mapped = _MapTypeName(raw);
    if (_CheckType(node, mapped, depth) == 0) {
        verified = true;
        return mapped;
    }
    verified = false;
    return raw;
}

std::string SiemensS7PlusFileparser::_MapTypeName(const std::string& name) const
{
    const auto it = m_shortNames.find(name);
    return it == m_shortNames.end() ? name : it->second;
}

int SiemensS7PlusFileparser::_AddTypeFromNode(int node, const std::string& name, int depth)
{
    // Whichever node is built first under a name defines it; later nodes with the same name reuse
    // it without being compared.
    if (m_types->find(name)) return 0;
    Tag::TagDataType type;
    if (_BuildStructType(node, type, name, depth) != 0) return -1;
    m_types->insertDataType(name, std::move(type));
    return 0;
}

int SiemensS7PlusFileparser::_BuildTypeDefinitions(int folder, int depth)
{
    std::unordered_map<std::string, int> definitions;
    std::vector<int> nodes;
    // Definitions are gathered by short name first so that instances found in the second walk can
    // point at their definition node.
    if (!_CollectTypeDefinitions(folder, definitions, depth) || !_CollectTypeNodes(folder, definitions, nodes, depth))
        return -1;
    for (int node : nodes) {
        std::string shortName;
        std::string fullPath;
        if (!_GetNodeName(node, false, shortName)) return -1;
        // A node can occur several times in the list; the first one stored under a short name
        // wins. The name is recorded only after its type is built, so later lookups always find a
        // stored type.
        if (m_shortNames.count(shortName)) continue;
        if (!_GetNodeName(node, true, fullPath) || _AddTypeFromNode(node, fullPath, depth) != 0) return -1;
        m_shortNames.emplace(shortName, fullPath);
    }
    return 0;
}

bool SiemensS7PlusFileparser::_CollectTypeDefinitions(int node, std::unordered_map<std::string, int>& definitions,
                                                      int depth)
{
    std::vector<int> children;
    // Only structure children are descended into, and the first definition of a short name is
    // kept.
    if (depth > kMaxDepth || _ListChildren(node, children) != 0) return false;
    for (int child : children) {
        if (_SystemType(child) == ST_TYPE_DEFINITION) {
            std::string shortName;
            if (!_GetNodeName(child, false, shortName)) return false;
            definitions.emplace(shortName, child);
        }
        if (_HierarchyType(child) == AGL40_HIERARCHY_STRUCT && !_CollectTypeDefinitions(child, definitions, depth + 1))
            return false;
    }
    return true;
}

// Children first, so that a data type used inside another is built before it.
bool SiemensS7PlusFileparser::_CollectTypeNodes(int node, const std::unordered_map<std::string, int>& definitions,
                                                std::vector<int>& nodes, int depth)
{
    if (depth > kMaxDepth) return false;
    std::vector<int> children;
    const int h = _HierarchyType(node);
    // All elements of an array share one type, so only element 0 is examined.
    if (h == AGL40_HIERARCHY_ARRAY) {
        int first = 0;
        if (!_Visit()) return false;
        if (m_fn->AGL_Symbolic_GetChild(node, 0, &first) == 0) children.push_back(first);
    } else if (h != AGL40_HIERARCHY_ELEMENTARY && _ListChildren(node, children) != 0) {
        return false;
    }
    // Post-order: a child's own dependencies are pushed before the child, so _BuildTypeDefinitions
    // builds inner data types before the types that use them.
    for (int child : children) {
        if (!_CollectTypeNodes(child, definitions, nodes, depth + 1)) return false;
        const int st = _SystemType(child);
        if (st == ST_TYPE_DEFINITION) {
            nodes.push_back(child);
        } else if (st == ST_TYPE_INSTANCE) {
            const auto it = definitions.find(_GetTypeNodeName(child));
            if (it != definitions.end()) nodes.push_back(it->second);
        }
    }
    return true;
}

// ---- anonymous structures -------------------------------------------------

bool SiemensS7PlusFileparser::_IsAnonymousStruct(int node)
{
    return _SystemType(node) == ST_ANONYMOUS_STRUCT;
}

// Two anonymous structures share a stored type when the type checks against
// the node. The check compares member names and, recursively, the members'
// structure, array bounds and elementary type names, which is exactly what
// the structure signature spells out: equal signatures, equal check.
int SiemensS7PlusFileparser::_FindAnonymousStructType(int node, std::string& name, int depth)
{
    // -1 means the node is not an anonymous structure and -2 that no stored type matches; callers
    // treat both as no match.
    if (!_IsAnonymousStruct(node)) return -1;
    std::string sig;
    if (!_NodeSignature(node, sig, depth)) return -2;
    const auto it = m_anonymousBySig.find(sig);
    if (it == m_anonymousBySig.end()) return -2;
    name = it->second;
    return 0;
}

void SiemensS7PlusFileparser::_RegisterAnonymousStruct(int node, const std::string& name)
{
    if (!_IsAnonymousStruct(node)) return;
    std::string sig;
    // The signature is taken from the stored type, not the node, in the same format _NodeSignature
    // spells, so a later node of the same shape finds this name. emplace keeps the first name
    // registered for a shape.
    if (_TypeSignature(name, sig, 0)) m_anonymousBySig.emplace(std::move(sig), name);
}

bool SiemensS7PlusFileparser::_NodeSignature(int node, std::string& sig, int depth)
{
    // A structure this large is not matched: it gets a type of its own.
    if (depth > kMaxDepth || sig.size() > kMaxSignatureBytes || !_Visit()) return false;
    switch (_HierarchyType(node)) {
        case AGL40_HIERARCHY_STRUCT: {
            std::vector<int> children;
            if (_ListChildren(node, children) != 0) return false;
            // A structure with one member a of type Int spells S1{1:aE3:Int}.
            sig += 'S';
            sig += std::to_string(children.size());
            sig += '{';
            for (int child : children) {
                std::string name;
                if (!_GetNodeName(child, false, name)) return false;
                appendCounted(sig, name);
                if (!_NodeSignature(child, sig, depth + 1)) return false;
            }
            sig += '}';
            return true;
        }
        case AGL40_HIERARCHY_ARRAY: {
            int dims = 0;
            if (m_fn->AGL_Symbolic_GetArrayDimensionCount(node, &dims) != 0 || dims < 0) return false;
            // A one-dimensional array 0..9 adds A1;0,9 followed by the element's signature.
            sig += 'A';
            sig += std::to_string(dims);
            for (int d = 0; d < dims; ++d) {
                int lo = 0;
                int hi = 0;
                if (!_Visit() || m_fn->AGL_Symbolic_GetArrayDimension(node, d, &lo, &hi) != 0) return false;
                sig += ';' + std::to_string(lo) + ',' + std::to_string(hi);
            }
            // The array is expanded before reading element 0; the return value is not checked, and
            // a failing GetChild ends the signature instead.
            m_fn->AGL_Symbolic_Expand(node, 0);
            int element = 0;
            if (m_fn->AGL_Symbolic_GetChild(node, 0, &element) != 0) return false;
            return _NodeSignature(element, sig, depth + 1);
        }
        case AGL40_HIERARCHY_ELEMENTARY: {
            const std::string name = _GetSystemTypeName(node);
            if (name.empty()) return false;
            sig += 'E';
            appendCounted(sig, name);
            return true;
        }
        default:
            return false;
    }
}

bool SiemensS7PlusFileparser::_TypeSignature(const std::string& typeName, std::string& sig, int depth)
{
    if (depth > kMaxDepth) return false;
    const Tag::TagDataType* t = m_types->peekDataType(typeName);
    if (!t || typeName.empty()) return false;
    if (t->type == DT_STRUCT) {
        // A stored structure's signature is computed once and cached in m_typeSigs by name, so
        // shared member types are not walked again.
        const auto cached = m_typeSigs.find(typeName);
        if (cached != m_typeSigs.end()) {
            sig += cached->second;
            return true;
        }
        std::string own = "S" + std::to_string(t->members.size()) + "{";
        for (const Tag::TagSubItem& m : t->members) {
            appendCounted(own, m.name);
            if (!_TypeSignature(m.typeName, own, depth + 1)) return false;
        }
        own += '}';
        sig += own;
        m_typeSigs.emplace(typeName, std::move(own));
        return true;
    }
    if (t->type == DT_ARRAY) {
        sig += 'A';
        sig += std::to_string(t->arrayInfo.indices.size());
        for (const Tag::TagArrayIndex& d : t->arrayInfo.indices)
            sig += ';' + std::to_string(d.lo) + ',' + std::to_string(d.hi);
        return _TypeSignature(t->arrayInfo.name, sig, depth + 1);
    }
    // Anything that is neither structure nor array is spelled by its type name. This matches node
    // signatures because elementary members were stored under _GetSystemTypeName.
    sig += 'E';
    appendCounted(sig, typeName);
    return true;
}

// ---- children, structures and arrays -------------------------------------

int SiemensS7PlusFileparser::_ListChildren(int node, std::vector<int>& handles)
{
    // All or nothing: one unreadable child fails the whole list, leaving a partial list in
    // handles.
    handles.clear();
    int count = 0;
    if (m_fn->AGL_Symbolic_GetChildCount(node, &count) != 0 || count < 0) return -1;
    for (int i = 0; i < count; ++i) {
        int child = 0;
        if (!_Visit() || m_fn->AGL_Symbolic_GetChild(node, i, &child) != 0) return -1;
        handles.push_back(child);
    }
    return 0;
}

int SiemensS7PlusFileparser::_BuildStructType(int node, Tag::TagDataType& type, const std::string& name, int depth)
{
    if (depth > kMaxDepth || !_Visit()) return -1;
    type = Tag::TagDataType();
    type.type = DT_STRUCT;
    if (!name.empty())
        type.name = name;
    else if (!_GetNodeName(node, true, type.name))
        return -1;
    _GetNodeComment(node, type.notes);
    std::vector<int> children;
    if (_ListChildren(node, children) != 0) return -1;
    // Inside a PLC, the data types of the first type folder are built before any member, so
    // members that use them resolve to stored types. The short-name and anonymous-structure maps
    // are cleared for each PLC so names from one PLC never resolve inside another.
    if (_SystemType(node) == ST_PLC) {
        for (int child : children) {
            if (_SystemType(child) != ST_TYPE_FOLDER) continue;
            m_shortNames.clear();
            m_anonymousBySig.clear();
            if (_BuildTypeDefinitions(child, depth + 1) != 0) return -1;
            break;
        }
    }
    type.members.reserve(children.size());  // members are moved once, not on every growth
    for (int child : children)
        if (_AddStructMember(child, type, depth + 1) != 0) return -1;
    return 0;
}

// Appends the member for one child; children that give no member (arrays
// that cannot be built, folders, elementary types without a name) are left
// out. -1 when the child cannot be read at all.
int SiemensS7PlusFileparser::_AddStructMember(int child, Tag::TagDataType& type, int depth)
{
    Tag::TagSubItem member;
    if (!_GetNodeName(child, false, member.name)) return -1;
    switch (_HierarchyType(child)) {
        case AGL40_HIERARCHY_STRUCT:
            // A structure member that cannot be typed fails the whole structure, while an array
            // that cannot be built is only left out.
            if (_StructMemberTypeName(child, member.typeName, depth) != 0) return -1;
            break;
        case AGL40_HIERARCHY_ARRAY: {
            Tag::TagDataType array;
            if (_BuildArrayType(child, array, depth) != 0) return 0;
            member.typeName = array.name;
            break;
        }
        case AGL40_HIERARCHY_ELEMENTARY:
            member.typeName = _GetSystemTypeName(child);
            if (member.typeName.empty()) return 0;
            break;
        default:
            return 0;
    }
    _GetNodeComment(child, member.notes);
    type.members.push_back(std::move(member));
    return 0;
}

// The type of a structure member, stored under the name the member uses.
int SiemensS7PlusFileparser::_StructMemberTypeName(int child, std::string& typeName, int depth)
{
    // Order of tries: a stored anonymous structure of the same shape, then the name from
    // _GetStructTypeName. A stored type of that name is reused if verified or if it checks against
    // the node.
    if (_FindAnonymousStructType(child, typeName, depth) == 0) return 0;
    bool verified = true;
    if (!_GetStructTypeName(child, typeName, verified, depth)) return -1;
    if (m_types->find(typeName)) {
        if (verified || _CheckType(child, typeName, depth) == 0) return 0;
        // A data type of that name that this node does not fit (an instance
        // unlike its definition): a type of its own under the node's path.
        if (!_GetNodeName(child, true, typeName)) return -1;
        if (m_types->find(typeName)) return 0;
    }
    Tag::TagDataType type;
    // The type is built and stored under the name, and an anonymous structure is then registered
    // by its shape for later members.
    if (_BuildStructType(child, type, typeName, depth) != 0) return -1;
    m_types->insertDataType(typeName, std::move(type));
    _RegisterAnonymousStruct(child, typeName);
    return 0;
}

int SiemensS7PlusFileparser::_ElementTypeName(int element, std::string& typeName, int depth)
{
    // Same resolution as a structure member, but without anonymous matching; an elementary element
    // without a name fails the array.
    const int h = _HierarchyType(element);
    if (h == AGL40_HIERARCHY_ELEMENTARY) {
        typeName = _GetSystemTypeName(element);
        return typeName.empty() ? -1 : 0;
    }
    if (h != AGL40_HIERARCHY_STRUCT) return -1;
    bool verified = true;
    if (!_GetStructTypeName(element, typeName, verified, depth)) return -1;
    if (m_types->find(typeName)) {
        if (verified || _CheckType(element, typeName, depth) == 0) return 0;
        if (!_GetNodeName(element, true, typeName)) return -1;
        if (m_types->find(typeName)) return 0;
    }
    return _AddTypeFromNode(element, typeName, depth);
}

int SiemensS7PlusFileparser::_BuildArrayType(int node, Tag::TagDataType& type, int depth)
{
    if (depth > kMaxDepth || !_Visit()) return -1;
    type = Tag::TagDataType();
    type.type = DT_ARRAY;
    // The array is expanded so that element 0 can be read; its type gives arrayInfo.name.
    m_fn->AGL_Symbolic_Expand(node, 0);
    int count = 0;
    int element = 0;
    if (m_fn->AGL_Symbolic_GetArrayElementCount(node, &count) != 0 || count <= 0 ||
        m_fn->AGL_Symbolic_GetChild(node, 0, &element) != 0)
        return -1;
    if (_ElementTypeName(element, type.arrayInfo.name, depth + 1) != 0) return -1;
    int dims = 0;
    // Between one and 32 dimensions are accepted, and each must have lo not above hi.
    if (m_fn->AGL_Symbolic_GetArrayDimensionCount(node, &dims) != 0 || dims <= 0 || dims > 32) return -1;
    std::string name = "ARRAY [";
    for (int d = 0; d < dims; ++d) {
        Tag::TagArrayIndex range;
        if (m_fn->AGL_Symbolic_GetArrayDimension(node, d, &range.lo, &range.hi) != 0 || range.lo > range.hi) return -1;
        type.arrayInfo.indices.push_back(range);
        if (d > 0) name += ',';
        name += std::to_string(range.lo) + ".." + std::to_string(range.hi);
    }
    // For dimensions 0..9 and 1..3 of Int this gives "ARRAY [0..9,1..3] of Int", which is also the
    // name members refer to.
    type.name = name + "] of " + type.arrayInfo.name;
    _GetNodeComment(node, type.notes);
    m_types->insertDataType(type.name, type);
    return 0;
}

// ---- the type check -------------------------------------------------------

int SiemensS7PlusFileparser::checkTypeWithPlc(int node, std::string typeName)
{
    // A public entry with its own session and visit budget; it needs a completed parse, because it
    // compares against stored types.
    if (!_Begin()) return -1;
    const int r = _CheckType(node, typeName, 0);
    _End();
    return r;
}

int SiemensS7PlusFileparser::_CheckType(int node, const std::string& typeName, int depth)
{
    // -1 for limits, an empty name or an unknown type; -300 when the node's kind differs from the
    // stored type.
    if (depth > kMaxDepth || !_Visit() || typeName.empty()) return -1;
    const Tag::TagDataType* stored = m_types ? m_types->peekDataType(typeName) : nullptr;
    if (!stored) return -1;
    switch (_HierarchyType(node)) {
        case AGL40_HIERARCHY_STRUCT: {
            if (stored->type != DT_STRUCT) return -300;
            int count = 0;
            // Members must match in count, then in order by escaped short name and recursively by
            // type. Any member failure collapses to -102.
            if (m_fn->AGL_Symbolic_GetChildCount(node, &count) != 0 || count < 0 ||
                static_cast<size_t>(count) != stored->members.size())
                return -101;
            for (int i = 0; i < count; ++i) {
                const Tag::TagSubItem& member = stored->members[static_cast<size_t>(i)];
                int child = 0;
                std::string name;
                if (m_fn->AGL_Symbolic_GetChild(node, i, &child) != 0 || !_GetNodeName(child, false, name) ||
                    name != member.name || _CheckType(child, member.typeName, depth + 1) != 0)
                    return -102;
            }
            return 0;
        }
        case AGL40_HIERARCHY_ARRAY: {
            if (stored->type != DT_ARRAY) return -300;
            int dims = 0;
            if (m_fn->AGL_Symbolic_GetArrayDimensionCount(node, &dims) != 0 || dims < 0 ||
                static_cast<size_t>(dims) != stored->arrayInfo.indices.size())
                return -201;
            for (int d = 0; d < dims; ++d) {
                int lo = 0;
                int hi = 0;
                const Tag::TagArrayIndex& want = stored->arrayInfo.indices[static_cast<size_t>(d)];
                // Dimension count and every lo/hi bound must equal the stored ones.
                if (m_fn->AGL_Symbolic_GetArrayDimension(node, d, &lo, &hi) != 0 || lo != want.lo || hi != want.hi)
                    return -202;
            }
            m_fn->AGL_Symbolic_Expand(node, 0);
            int element = 0;
            if (m_fn->AGL_Symbolic_GetChild(node, 0, &element) != 0) return -203;
            const std::string elementType = stored->arrayInfo.name;
            // The element's own result is passed through unchanged, unlike the structure case.
            return _CheckType(element, elementType, depth + 1);
        }
        case AGL40_HIERARCHY_ELEMENTARY:
            // Elementary nodes match only by name, comparing the same text _GetSystemTypeName gave
            // when the type was stored.
            return _GetSystemTypeName(node) == typeName ? 0 : -300;
        default:
            return -300;
    }
}

}  // namespace SiemensS7Plus
