// ScriptedAGLink: see ScriptedAGLink.h.
#include "ScriptedAGLink.h"

#include <cstring>
#include <unordered_map>

namespace importtest {

namespace {

// This is the script the exported C functions answer from. They cannot carry a context pointer, so
// a single global is used, set by the constructor.
ScriptedAGLink* g_active = nullptr;

#if defined(__GNUC__)
#  pragma GCC diagnostic push
#  pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
// One refusing function per AGLink name, with its own argument list.
#define SCRIPT_STUB(role, name, params)                                                                                \
  int AGL40_CALL stub_##name params                                                                                    \
  {                                                                                                                    \
    return AGL40_E_NOT_SUPPORTED;                                                                                      \
  }
// The macro list expands to one stub per AGLink function with that function's own parameter list;
// the stubs ignore their parameters, hence the warning suppression.
AGL40_FUNCTIONS(SCRIPT_STUB)
#undef SCRIPT_STUB
#if defined(__GNUC__)
#  pragma GCC diagnostic pop
#endif

const std::unordered_map<std::string, void*>& stubs()
{
    // The name-to-stub map is built once, on first use, as a function-local static.
    static const std::unordered_map<std::string, void*> map = {
#define SCRIPT_STUB_ENTRY(role, name, params) {#name, reinterpret_cast<void*>(&stub_##name)},
        AGL40_FUNCTIONS(SCRIPT_STUB_ENTRY)
#undef SCRIPT_STUB_ENTRY
    };
    return map;
}

// Runs f(node) for a valid handle of the active script.
template <class F> int onNode(int handle, F&& f)
{
    ScriptedAGLink* s = ScriptedAGLink::active();
    // The checks run in this order: no active script or a call at or past the fail point answers
    // PARAMETER before the handle is looked at; a bad handle is still counted as a call.
    if (!s || !s->countCall()) return AGL40_E_PARAMETER;
    if (!s->valid(handle)) return AGL40_E_HANDLE;
    return f(*s, s->node(handle));
}

template <class T> int put(T* out, T value)
{
    // A null output pointer answers PARAMETER and writes nothing.
    if (!out) return AGL40_E_PARAMETER;
    *out = value;
    return 0;
}

int AGL40_CALL GetChildCount(int n, int* count)
{
    return onNode(n, [&](ScriptedAGLink&, ScriptNode& x) {
        // A reportedCount of zero or more replaces the real count, so tests can report counts that
        // disagree with the children.
        return put(count, x.reportedCount >= 0 ? x.reportedCount : static_cast<int>(x.children.size()));
    });
}

int AGL40_CALL GetChild(int n, int index, int* child)
{
    return onNode(n, [&](ScriptedAGLink&, ScriptNode& x) {
        // The index is checked against the real children, not the reported count, e.g.
        // reportedCount 5 with two children makes GetChild(n, 3) answer INDEX.
        if (index < 0 || static_cast<size_t>(index) >= x.children.size()) return AGL40_E_INDEX;
        return put(child, x.children[static_cast<size_t>(index)]);
    });
}

int AGL40_CALL GetName(int n, char* buffer, int len, int* length)
{
    return onNode(n, [&](ScriptedAGLink& s, ScriptNode& x) { return s.copyText(x.name, buffer, len, length); });
}

int AGL40_CALL GetEscapedPath(int n, char* buffer, int len, int* length)
{
    return onNode(n, [&](ScriptedAGLink& s, ScriptNode& x) { return s.copyText(x.path, buffer, len, length); });
}

// The culture argument is ignored; every node has one comment.
int AGL40_CALL GetComment(int n, int, char* buffer, int len, int* length)
{
    return onNode(n, [&](ScriptedAGLink& s, ScriptNode& x) { return s.copyText(x.comment, buffer, len, length); });
}

int AGL40_CALL EscapeString(const char* text, char* buffer, int len, int* length)
{
    ScriptedAGLink* s = ScriptedAGLink::active();
    if (!s || !s->countCall() || !text) return AGL40_E_PARAMETER;
    return s->copyText(text, buffer, len, length);
}

int AGL40_CALL GetSystemType(int n, int* out)
{
    return onNode(n, [&](ScriptedAGLink&, ScriptNode& x) { return put(out, x.systemType); });
}

int AGL40_CALL GetHierarchyType(int n, int* out)
{
    return onNode(n, [&](ScriptedAGLink&, ScriptNode& x) { return put(out, x.hierarchy); });
}

int AGL40_CALL GetSegmentType(int n, int* out)
{
    return onNode(n, [&](ScriptedAGLink&, ScriptNode& x) { return put(out, x.segment); });
}

int AGL40_CALL GetValueType(int n, int* out)
{
    return onNode(n, [&](ScriptedAGLink&, ScriptNode& x) { return put(out, x.valueType); });
}

int AGL40_CALL GetLinearIndex(int n, int* out)
{
    return onNode(n, [&](ScriptedAGLink&, ScriptNode& x) {
        // A negative linearIndex makes the call fail with PARAMETER instead of returning the
        // value.
        return x.linearIndex < 0 ? AGL40_E_PARAMETER : put(out, x.linearIndex);
    });
}

int AGL40_CALL GetArrayElementCount(int n, int* out)
{
    return onNode(n, [&](ScriptedAGLink&, ScriptNode& x) {
        // Only nodes whose hierarchy is ARRAY have elements; the element count is the number of
        // children.
        if (x.hierarchy != AGL40_HIERARCHY_ARRAY) return AGL40_E_NOT_AN_ARRAY;
        return put(out, static_cast<int>(x.children.size()));
    });
}

int AGL40_CALL GetArrayDimensionCount(int n, int* out)
{
    return onNode(n, [&](ScriptedAGLink&, ScriptNode& x) {
        if (x.hierarchy != AGL40_HIERARCHY_ARRAY) return AGL40_E_NOT_AN_ARRAY;
        return put(out, static_cast<int>(x.dims.size()));
    });
}

int AGL40_CALL GetArrayDimension(int n, int d, int* lo, int* hi)
{
    return onNode(n, [&](ScriptedAGLink&, ScriptNode& x) {
        // Null bound pointers also answer INDEX here, not PARAMETER.
        if (d < 0 || static_cast<size_t>(d) >= x.dims.size() || !lo || !hi) return AGL40_E_INDEX;
        *lo = x.dims[static_cast<size_t>(d)].first;
        *hi = x.dims[static_cast<size_t>(d)].second;
        return 0;
    });
}

int AGL40_CALL Expand(int n, int)
{
    // The whole table exists from the start, so Expand only validates and counts the call.
    return onNode(n, [&](ScriptedAGLink&, ScriptNode&) { return 0; });
}

int AGL40_CALL GetType(int n, int* out)
{
    return onNode(n, [&](ScriptedAGLink&, ScriptNode& x) {
        // A typeNode of 0 means the node has no type node.
        if (x.typeNode == 0) return AGL40_E_NO_TYPE_NODE;
        return put(out, x.typeNode);
    });
}

int AGL40_CALL GetReferenceCulture(int n, int* out)
{
    // Every valid node answers the reference culture 1033.
    return onNode(n, [&](ScriptedAGLink&, ScriptNode&) { return put(out, 1033); });
}

int AGL40_CALL GetNodeByPath(int, const char* path, int* node, int* pos)
{
    ScriptedAGLink* s = ScriptedAGLink::active();
    // The first argument is ignored; the path is looked up exactly as given among the stored full
    // paths.
    if (!s || !s->countCall() || !path || !node) return AGL40_E_PARAMETER;
    const int found = s->findPath(path);
    if (pos) *pos = 0;
    // findPath answers 0 for an unknown path, which can never be a real handle because handles
    // start at 1.
    if (found == 0) return AGL40_E_PATH_NOT_FOUND;
    *node = found;
    return 0;
}

int AGL40_CALL FreeHandle(int)
{
    // FreeHandle and EnableUtf8 succeed without counting a call, so they never take part in
    // failFromCall.
    return 0;
}

int AGL40_CALL EnableUtf8(int, int)
{
    return 0;
}

}  // namespace

ScriptedAGLink::ScriptedAGLink()
{
    // A new script replaces any active one as the target of the exported functions.
    g_active = this;
}

ScriptedAGLink::~ScriptedAGLink()
{
    // The active pointer is cleared only if it is still this script, so destroying an older script
    // does not unset a newer one.
    if (g_active == this) g_active = nullptr;
}

ScriptedAGLink* ScriptedAGLink::active()
{
    return g_active;
}

int ScriptedAGLink::add(ScriptNode node)
{
    m_nodes.push_back(std::move(node));
    // The handle is the node's 1-based position; emplace keeps an existing entry, so for a
    // duplicated path findPath answers the first node added.
    const int handle = static_cast<int>(m_nodes.size());
    m_paths.emplace(m_nodes.back().path, handle);
    return handle;
}

int ScriptedAGLink::addChild(int parent, const std::string& name, int systemType, int hierarchy, int valueType)
{
    ScriptNode n;
    n.name = name;
    const std::string& base = node(parent).path;
    // A root with an empty path makes the child's path just its name; otherwise, for example,
    // "DB1" and "x" give "DB1.x".
    n.path = base.empty() ? name : base + "." + name;
    n.systemType = systemType;
    n.hierarchy = hierarchy;
    n.valueType = valueType;
    // The child inherits the parent's segment.
    n.segment = node(parent).segment;
    const int handle = add(std::move(n));
    link(parent, handle);
    return handle;
}

bool ScriptedAGLink::countCall()
{
    ++m_calls;
    // Calls are numbered from 1: with failFromCall(3), calls 1 and 2 succeed and call 3 and every
    // later call fail.
    return m_failFrom == 0 || m_calls < m_failFrom;
}

int ScriptedAGLink::copyText(const std::string& text, char* buffer, int bufLen, int* length) const
{
    if (!length) return AGL40_E_PARAMETER;
    *length = static_cast<int>(text.size());
    if (m_noTerminator && buffer && bufLen > 0) {
        // Fills the whole buffer and leaves no NUL.
        for (int i = 0; i < bufLen; ++i) buffer[i] = text.empty() ? 'x' : text[static_cast<size_t>(i) % text.size()];
        *length = bufLen + 7;
        return 0;
    }
    // The buffer must hold the text plus its NUL: "abc" needs bufLen 4, and with 3 the call fails
    // and only the length is written.
    if (!buffer || bufLen <= 0 || text.size() + 1 > static_cast<size_t>(bufLen)) return AGL40_E_BUFFER_TOO_SMALL;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

int ScriptedAGLink::findPath(const std::string& path) const
{
    const auto it = m_paths.find(path);
    return it == m_paths.end() ? 0 : it->second;
}

std::shared_ptr<AGL_SymbolLoad> ScriptedAGLink::binding()
{
    AGL_PluginFunctionTable t;
    const auto& map = stubs();
    // resolve is given a lookup that answers each name's stub from the map, or null for a name not
    // in the map.
    t.resolve([&map](const char* name) {
        const auto it = map.find(name);
        return it == map.end() ? nullptr : it->second;
    });
    // The browse entries are assigned after resolve, so the table holds the scripted functions for
    // them and stubs for the rest.
    t.AGL_Symbolic_GetChildCount = &GetChildCount;
    t.AGL_Symbolic_GetChild = &GetChild;
    t.AGL_Symbolic_GetName = &GetName;
    t.AGL_Symbolic_GetEscapedPath = &GetEscapedPath;
    t.AGL_Symbolic_GetComment = &GetComment;
    t.AGL_Symbolic_EscapeString = &EscapeString;
    t.AGL_Symbolic_GetSystemType = &GetSystemType;
    t.AGL_Symbolic_GetHierarchyType = &GetHierarchyType;
    t.AGL_Symbolic_GetSegmentType = &GetSegmentType;
    t.AGL_Symbolic_GetValueType = &GetValueType;
    t.AGL_Symbolic_GetLinearIndex = &GetLinearIndex;
    t.AGL_Symbolic_GetArrayElementCount = &GetArrayElementCount;
    t.AGL_Symbolic_GetArrayDimensionCount = &GetArrayDimensionCount;
    t.AGL_Symbolic_GetArrayDimension = &GetArrayDimension;
    t.AGL_Symbolic_Expand = &Expand;
    t.AGL_Symbolic_GetType = &GetType;
    t.AGL_Symbolic_GetProjectReferenceCulture = &GetReferenceCulture;
    t.AGL_Symbolic_GetNodeByPath = &GetNodeByPath;
    t.AGL_Symbolic_FreeHandle = &FreeHandle;
    t.AGL_EnableUTF8SupportForFunctionsGroup = &EnableUtf8;
    return std::make_shared<AGL_SymbolLoad>(t);
}

}  // namespace importtest
