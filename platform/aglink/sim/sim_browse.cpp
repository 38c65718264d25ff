// Browsing a symbol table node by node: children, names, paths, the node
// facts (system, hierarchy, value, segment and permission type), array
// dimensions, type nodes, comments and cultures.
#include <algorithm>

#include "sim_core.h"
#include "sim_symtable.h"

using namespace aglsim;

namespace {

// Runs f(table, node) for a valid node handle.
template <class F> int onNode(int h, F&& f)
{
    // findNode turns the handle into a table and node index; an unknown handle returns
    // AGL40_E_HANDLE before f runs.
    SymTable* t;
    uint32_t n;
    if (!findNode(h, t, n)) return AGL40_E_HANDLE;
    return f(*t, n);
}

template <class T> int put(T* out, T v)
{
    // A null output pointer is reported instead of written.
    if (!out) return AGL40_E_PARAMETER;
    *out = v;
    return AGL40_SUCCESS;
}

}  // namespace

extern "C" {

AGL40_API int AGL40_CALL AGL_Symbolic_GetChildCount(int Node, int* Count)
{
    return apiCall(FN_AGL_Symbolic_GetChildCount, AGLSIM_ARGS(Node, Count), [&] {
        // The child count is narrowed to int for the C interface.
        return onNode(Node,
                      [&](SymTable& t, uint32_t n) { return put(Count, static_cast<int>(childCount(t.nodes[n]))); });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetChild(int Node, int Index, int* Child)
{
    return apiCall(FN_AGL_Symbolic_GetChild, AGLSIM_ARGS(Node, Index, Child), [&] {
        return onNode(Node, [&](SymTable& t, uint32_t n) {
            // Child is checked before Index, so a null Child with a bad index reports
            // AGL40_E_PARAMETER.
            if (!Child) return AGL40_E_PARAMETER;
            // A negative Index is rejected before the cast, which would otherwise wrap it to a
            // huge unsigned value.
            if (Index < 0 || static_cast<uint64_t>(Index) >= childCount(t.nodes[n])) return AGL40_E_INDEX;
            // childNode returns a node index within the table; callers receive that node's handle.
            uint32_t c = childNode(t, n, static_cast<uint64_t>(Index));
            *Child = t.nodes[c].handle;
            return AGL40_SUCCESS;
        });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetName(int Node, char* Buffer, int BufLen, int* Length)
{
    return apiCall(FN_AGL_Symbolic_GetName, AGLSIM_ARGS(Node, Buffer, BufLen, Length), [&] {
        return onNode(Node, [&](SymTable& t, uint32_t n) { return copyOut(nodeName(t, n), Buffer, BufLen, Length); });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetEscapedPath(int Node, char* Buffer, int BufLen, int* Length)
{
    return apiCall(FN_AGL_Symbolic_GetEscapedPath, AGLSIM_ARGS(Node, Buffer, BufLen, Length), [&] {
        return onNode(Node,
                      [&](SymTable& t, uint32_t n) { return copyOut(escapedPath(t, n), Buffer, BufLen, Length); });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_EscapeString(const char* Text, char* Buffer, int BufLen, int* Length)
{
    return apiCall(FN_AGL_Symbolic_EscapeString, AGLSIM_ARGS(Text, Buffer, BufLen, Length), [&] {
        if (!Text) return AGL40_E_PARAMETER;
        std::string out;
        // Needs no node handle; text that escapeName refuses gives AGL40_E_ESCAPE.
        if (!escapeName(Text, out)) return AGL40_E_ESCAPE;
        return copyOut(out, Buffer, BufLen, Length);
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetSystemType(int Node, int* SystemType)
{
    return apiCall(FN_AGL_Symbolic_GetSystemType, AGLSIM_ARGS(Node, SystemType), [&] {
        return onNode(Node, [&](SymTable& t, uint32_t n) { return put(SystemType, t.nodes[n].systemType); });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetHierarchyType(int Node, int* HierarchyType)
{
    return apiCall(FN_AGL_Symbolic_GetHierarchyType, AGLSIM_ARGS(Node, HierarchyType), [&] {
        // Hierarchy and value type come from the node's type definition, while system type and
        // segment come from the node itself.
        return onNode(Node, [&](SymTable& t, uint32_t n) { return put(HierarchyType, t.nodes[n].type->hierarchy); });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetValueType(int Node, int* ValueType)
{
    return apiCall(FN_AGL_Symbolic_GetValueType, AGLSIM_ARGS(Node, ValueType), [&] {
        return onNode(Node, [&](SymTable& t, uint32_t n) { return put(ValueType, t.nodes[n].type->valueType); });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetSegmentType(int Node, int* SegmentType)
{
    return apiCall(FN_AGL_Symbolic_GetSegmentType, AGLSIM_ARGS(Node, SegmentType), [&] {
        return onNode(Node, [&](SymTable& t, uint32_t n) { return put(SegmentType, t.nodes[n].segment); });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetPermissionType(int Node, int* PermissionType)
{
    return apiCall(FN_AGL_Symbolic_GetPermissionType, AGLSIM_ARGS(Node, PermissionType), [&] {
        return onNode(Node, [&](SymTable& t, uint32_t n) {
            const NodeInst& x = t.nodes[n];
            // A node without a value is NONE whatever readOnly says; otherwise readOnly picks READ
            // over READWRITE.
            int p = !x.hasValue  ? AGL40_PERMISSION_NONE
                    : x.readOnly ? AGL40_PERMISSION_READ
                                 : AGL40_PERMISSION_READWRITE;
            return put(PermissionType, p);
        });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetArrayDimensionCount(int Node, int* Count)
{
    return apiCall(FN_AGL_Symbolic_GetArrayDimensionCount, AGLSIM_ARGS(Node, Count), [&] {
        return onNode(Node, [&](SymTable& t, uint32_t n) {
            const TypeDef& ty = *t.nodes[n].type;
            // Non-arrays fail before Count is examined.
            if (ty.form != Form::Array) return AGL40_E_NOT_AN_ARRAY;
            return put(Count, static_cast<int>(ty.dims.size()));
        });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetArrayDimension(int Node, int Dimension, int* Lower, int* Upper)
{
    return apiCall(FN_AGL_Symbolic_GetArrayDimension, AGLSIM_ARGS(Node, Dimension, Lower, Upper), [&] {
        return onNode(Node, [&](SymTable& t, uint32_t n) {
            const TypeDef& ty = *t.nodes[n].type;
            if (ty.form != Form::Array) return AGL40_E_NOT_AN_ARRAY;
            // The array check comes first, so a null Lower on a non-array reports
            // AGL40_E_NOT_AN_ARRAY.
            if (!Lower || !Upper) return AGL40_E_PARAMETER;
            // Valid dimensions are 0 up to dims.size() - 1.
            if (Dimension < 0 || static_cast<size_t>(Dimension) >= ty.dims.size()) return AGL40_E_INDEX;
            *Lower = ty.dims[static_cast<size_t>(Dimension)].lower;
            *Upper = ty.dims[static_cast<size_t>(Dimension)].upper;
            return AGL40_SUCCESS;
        });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetArrayElementCount(int Node, int* Count)
{
    return apiCall(FN_AGL_Symbolic_GetArrayElementCount, AGLSIM_ARGS(Node, Count), [&] {
        return onNode(Node, [&](SymTable& t, uint32_t n) {
            const TypeDef& ty = *t.nodes[n].type;
            if (ty.form != Form::Array) return AGL40_E_NOT_AN_ARRAY;
            // ty.count is the element total over all dimensions, narrowed to int.
            return put(Count, static_cast<int>(ty.count));
        });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetLinearIndex(int Node, int* Index)
{
    return apiCall(FN_AGL_Symbolic_GetLinearIndex, AGLSIM_ARGS(Node, Index), [&] {
        return onNode(Node, [&](SymTable& t, uint32_t n) {
            const NodeInst& x = t.nodes[n];
            // Nodes that aren't array elements report 0, the same value as the first element.
            return put(Index, x.isElement ? static_cast<int>(x.index) : 0);
        });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_Expand(int Node, int Flags)
{
    return apiCall(FN_AGL_Symbolic_Expand, AGLSIM_ARGS(Node, Flags), [&] {
        return onNode(Node, [&](SymTable&, uint32_t) {
            // Children are made on demand; expanding only checks its input.
            return (Flags == 0 || Flags == 1) ? AGL40_SUCCESS : AGL40_E_PARAMETER;
        });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetNodeByPath(int SymHandle, const char* Path, int* Node, int* ErrorPos)
{
    return apiCall(FN_AGL_Symbolic_GetNodeByPath, AGLSIM_ARGS(SymHandle, Path, Node, ErrorPos), [&] {
        SymTable* t;
        uint32_t n;
        // Only the root node (index 0) of a table is accepted as SymHandle; any other node handle
        // fails.
        if (!findNode(SymHandle, t, n) || n != 0) return AGL40_E_HANDLE;
        if (!Path || !Node) return AGL40_E_PARAMETER;
        int pos = 0;
        // Resolution starts at the root; resolvePath moves n to the found node and sets pos.
        int rc = resolvePath(*t, Path, n, pos);
        // ErrorPos is written even on failure, but Node only on success.
        if (ErrorPos) *ErrorPos = pos;
        if (rc == AGL40_SUCCESS) *Node = t->nodes[n].handle;
        return rc;
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetType(int Node, int* TypeNode)
{
    return apiCall(FN_AGL_Symbolic_GetType, AGLSIM_ARGS(Node, TypeNode), [&] {
        return onNode(Node, [&](SymTable& t, uint32_t n) {
            if (!TypeNode) return AGL40_E_PARAMETER;
            uint32_t tn;
            int rc = typeNodeOf(t, n, tn);
            // typeNodeOf's error code is returned unchanged, and TypeNode is left alone.
            if (rc == AGL40_SUCCESS) *TypeNode = t.nodes[tn].handle;
            return rc;
        });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetProjectReferenceCulture(int Node, int* Culture)
{
    return apiCall(FN_AGL_Symbolic_GetProjectReferenceCulture, AGLSIM_ARGS(Node, Culture), [&] {
        // The culture comes from the shared model, so every node of a table reports the same one.
        return onNode(Node, [&](SymTable& t, uint32_t) { return put(Culture, t.model->referenceCulture); });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetComment(int Node, int Culture, char* Buffer, int BufLen, int* Length)
{
    return apiCall(FN_AGL_Symbolic_GetComment, AGLSIM_ARGS(Node, Culture, Buffer, BufLen, Length), [&] {
        return onNode(Node, [&](SymTable& t, uint32_t n) {
            const auto& cl = t.model->cultures;
            // The culture must be listed in the model, or the call fails.
            if (std::find(cl.begin(), cl.end(), Culture) == cl.end()) return AGL40_E_CULTURE;
            std::string text;
            // A known culture with no matching comment, or a node without a member, yields empty
            // text; if several comments share the culture, the last one wins.
            if (const Member* m = t.nodes[n].member)
                for (const Comment& c : m->comments)
                    if (c.culture == Culture) text = c.text;
            return copyOut(text, Buffer, BufLen, Length);
        });
    });
}

}  // extern "C"
