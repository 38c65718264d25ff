// SiemensS7PlusFileparser: the parse, its walks and the PLC selection. Names,
// type checks and structure signatures are in SiemensS7PlusFileparserNodes.cpp.
#include "SiemensS7PlusFileparser.h"

#include "AGL_SymbolLoad.h"
#include "S7PlusTypeTables.h"
#include "WinStringConvert.h"

namespace SiemensS7Plus {

// The type list exists from construction, so getDataTypeList never hands out null, even before any
// parse.
SiemensS7PlusFileparser::SiemensS7PlusFileparser() : m_types(std::make_shared<Tag::DataTypeList>())
{}

SiemensS7PlusFileparser::~SiemensS7PlusFileparser() = default;

// Locks the weak binding for one operation and holds it until _End. m_fn points into that session,
// so every other member that calls AGLink must run between _Begin and _End. False when the binding
// is gone or not loaded.
bool SiemensS7PlusFileparser::_Begin()
{
    m_session = m_agl.lock();
    if (!m_session || !m_session->isLoaded()) {
        m_session.reset();
        return false;
    }
    // The visit budget is counted per operation, so a parse and a later checkTypeWithPlc each
    // start from zero.
    m_fn = &m_session->GetFunctions();
    m_visits = 0;
    return true;
}

void SiemensS7PlusFileparser::_End()
{
    // Drops the table pointer before the session so no stale pointer outlives the binding.
    m_fn = nullptr;
    m_session.reset();
}

bool SiemensS7PlusFileparser::_Visit()
{
    // Counts first, then compares: with a limit of 5, the first five visits pass and the sixth
    // answers false, which every walk turns into a failure.
    return ++m_visits <= m_visitLimit;
}

// ---- the parse --------------------------------------------------------------

int SiemensS7PlusFileparser::parseSymbols(int* rootHandle)
{
    // All results of an earlier parse are dropped before anything can fail, so a failed or
    // rejected call never mixes old and new output.
    m_nReferenceCulture = -1;
    m_strSelectedPlc.Empty();
    m_plcs.clear();
    m_variables.clear();
    m_types = std::make_shared<Tag::DataTypeList>();
    m_shortNames.clear();
    m_anonymousBySig.clear();
    m_typeSigs.clear();
    // A null root answers -1 without opening a session; _End is not needed because _Begin never
    // ran.
    if (!rootHandle || !_Begin()) return -1;
    int result = -1;
    const int root = *rootHandle;
    std::vector<int> indices;
    std::vector<int> handles;
    // _CheckSymbolRoot fills one variable per root child, so m_variables.size() is the root's
    // child count. With 3 root children, children 0 to 2 are each converted and stored under the
    // path their variable already names.
    if (_CheckSymbolRoot(root) == 0) {
        // The built-in types must be stored before conversion, because _ConvertChild looks up
        // elementary root children by name.
        _InitBasicTypes();
        result = _CollectPlcs(root, indices, handles, 1) ? 0 : -1;
        for (size_t i = 0; result == 0 && i < m_variables.size(); ++i) {
            int child = 0;
            if (m_fn->AGL_Symbolic_GetChild(root, static_cast<int>(i), &child) != 0 || _ConvertChild(child) != 0)
                result = -1;
        }
    }
    _End();
    if (result != 0) {
        // A failed parse leaves nothing that looks like a result.
        m_plcs.clear();
        m_variables.clear();
        m_types = std::make_shared<Tag::DataTypeList>();
    }
    return result;
}

int SiemensS7PlusFileparser::_CheckSymbolRoot(int root)
{
    int segment = -1;
    int count = 0;
    // Only a root without a segment is accepted, and it must have at least one child.
    if (m_fn->AGL_Symbolic_GetSegmentType(root, &segment) != 0 || segment != AGL40_SEGMENT_NONE) return -1;
    if (m_fn->AGL_Symbolic_GetChildCount(root, &count) != 0 || count <= 0) return -1;
    int culture = -1;
    // The culture is optional; when it cannot be read it stays -1, and later comment reads are
    // passed that value.
    if (m_fn->AGL_Symbolic_GetProjectReferenceCulture(root, &culture) == 0) m_nReferenceCulture = culture;
    for (int i = 0; i < count; ++i) {
        int child = 0;
        std::string path;
        if (!_Visit() || m_fn->AGL_Symbolic_GetChild(root, i, &child) != 0 || !_GetNodeName(child, true, path))
            return -1;
        // Each root child is recorded as a structure whose name, path and type name are all its
        // escaped full path; _ConvertChild later stores a type under that same path.
        Tag::TagVariable v;
        v.name = path;
        v.fullPath = path;
        v.dataTypeName = path;
        v.dataType = DT_STRUCT;
        m_variables.push_back(std::move(v));
    }
    return 0;
}

void SiemensS7PlusFileparser::_InitBasicTypes()
{
    uint32_t count = 0;
    const BasicTypeEntry* entries = BasicTypes(count);
    for (uint32_t i = 0; i < count; ++i) {
        Tag::TagDataType t;
        t.name = entries[i].name;
        t.type = entries[i].code;
        t.length = entries[i].bytes;
        // Entries go in table order; the parse relies on these names being present for elementary
        // lookups and for type signatures.
        m_types->insertDataType(t.name, t);
    }
}

// Records every PLC below node. Levels end at the common, type and system
// folders; arrays and elementary nodes hold no PLC and are not entered.
bool SiemensS7PlusFileparser::_CollectPlcs(int node, std::vector<int>& indices, std::vector<int>& handles, int depth)
{
    if (depth > kMaxDepth) return false;
    int count = 0;
    // A node whose children cannot be counted is treated as a leaf rather than a failure.
    if (m_fn->AGL_Symbolic_GetChildCount(node, &count) != 0) return true;
    for (int i = 0; i < count; ++i) {
        if (!_Visit()) return false;
        int child = 0;
        const int got = m_fn->AGL_Symbolic_GetChild(node, i, &child);
        if (got == AGL40_E_INDEX) return true;  // fewer children than counted
        // Other read errors skip only that child; the stacks are not pushed, so they stay in step.
        if (got != 0) continue;
        const int st = _SystemType(child);
        if (st >= ST_COMMON_FOLDER && st <= ST_SYSTEM_FOLDER) return true;
        // indices and handles always mirror the current path from the root, so _AddPlc sees the
        // route to this child; each push is matched by the pops below.
        indices.push_back(i);
        handles.push_back(child);
        // A PLC is recorded and its subtree is still searched, so PLCs nested below another PLC
        // are found as well.
        bool ok = st != ST_PLC || _AddPlc(child, indices, handles);
        const int h = _HierarchyType(child);
        if (ok && h != AGL40_HIERARCHY_ELEMENTARY && h != AGL40_HIERARCHY_ARRAY)
            ok = _CollectPlcs(child, indices, handles, depth + 1);
        indices.pop_back();
        handles.pop_back();
        if (!ok) return false;
    }
    return true;
}

bool SiemensS7PlusFileparser::_AddPlc(int plcNode, const std::vector<int>& indices, const std::vector<int>& handles)
{
    PlcEntry plc;
    std::string name;
    // The display name is the escaped short name and typeName is the full path; _BuildPlcTags
    // later requires the walk down the types to end at that exact path.
    if (!_GetNodeName(plcNode, false, name) || !_GetNodeName(plcNode, true, plc.typeName)) return false;
    Utf8ToWide(name, plc.name);
    plc.path = indices;
    // memberNames[0] stays empty because the root child is matched by index, not by name; entry k
    // is the short name of handles[k] for k from 1.
    plc.memberNames.resize(handles.size());
    for (size_t k = 1; k < handles.size(); ++k)
        if (!_GetNodeName(handles[k], false, plc.memberNames[k])) return false;
    m_plcs.push_back(std::move(plc));
    return true;
}

int SiemensS7PlusFileparser::_ConvertChild(int child)
{
    // -1 means the hierarchy could not be read, which fails the whole parse.
    const int h = _HierarchyType(child);
    if (h == -1) return -1;
    int segment = -1;
    std::string path;
    if (m_fn->AGL_Symbolic_GetSegmentType(child, &segment) != 0 || !_GetNodeName(child, true, path)) return -1;
    Tag::TagDataType type;
    switch (h) {
        case AGL40_HIERARCHY_ARRAY:
            if (_BuildArrayType(child, type, 1) != 0) return -1;
            break;
        case AGL40_HIERARCHY_STRUCT:
            // The type of a data block structure is built even when it is not stored, because
            // building it adds its nested member and array types to the list.
            if (_BuildStructType(child, type, path, 1) != 0) return -1;
            // A data block's structure is stored only when AGLink gives it
            // the linear index 0.
            if (segment == AGL40_SEGMENT_DATABLOCK && !_LinearIndexIsZero(child)) return 0;
            break;
        case AGL40_HIERARCHY_ELEMENTARY: {
            // An elementary root child outside the tag and data block segments fails the parse.
            // One whose name is not a built-in type is skipped and leaves its variable without a
            // stored type.
            if (segment != AGL40_SEGMENT_TAGS && segment != AGL40_SEGMENT_DATABLOCK) return -1;
            const Tag::TagDataType* basic = m_types->peekDataType(_GetSystemTypeName(child));
            if (!basic) return 0;
            type = *basic;
            break;
        }
        case AGL40_HIERARCHY_FOLDER:
            // A folder without values (common or system data): an empty
            // structure, so that its variable names a stored type.
            type.type = DT_STRUCT;
            break;
        default:
            return segment == AGL40_SEGMENT_TAGS || segment == AGL40_SEGMENT_DATABLOCK ? 0 : -1;
    }
    // Every root child's type is stored under the path its variable uses.
    type.name = path;
    m_types->insertDataType(path, std::move(type));
    return 0;
}

bool SiemensS7PlusFileparser::_LinearIndexIsZero(int node)
{
    int index = -1;
    return m_fn->AGL_Symbolic_GetLinearIndex(node, &index) == 0 && index == 0;
}

// ---- PLC selection ----------------------------------------------------------

std::vector<CString> SiemensS7PlusFileparser::getPlcNames() const
{
    // The order here is the index order that selectPlc(unsigned) and isNestedPlc accept.
    std::vector<CString> names;
    names.reserve(m_plcs.size());
    for (const PlcEntry& plc : m_plcs) names.push_back(plc.name);
    return names;
}

bool SiemensS7PlusFileparser::isNestedPlc(unsigned index) const
{
    // A path longer than one means the PLC lies below a root child rather than being a root child
    // itself.
    return index < m_plcs.size() && m_plcs[index].path.size() > 1;
}

int SiemensS7PlusFileparser::selectPlc(const CString& name, bool syncName)
{
    // The name as listed; another letter case only when no PLC has it exactly.
    size_t found = m_plcs.size();
    // First pass exact, second pass case-insensitive, each keeping the first hit. For PLCs "Plc_1"
    // and "PLC_1" and the name "plc_1", the exact pass finds nothing and the second pass picks
    // index 0.
    for (size_t i = 0; i < m_plcs.size() && found == m_plcs.size(); ++i)
        if (m_plcs[i].name.Compare(name) == 0) found = i;
    for (size_t i = 0; i < m_plcs.size() && found == m_plcs.size(); ++i)
        if (m_plcs[i].name.CompareNoCase(name.GetString()) == 0) found = i;
    if (found == m_plcs.size()) {
        m_strSelectedPlc.Empty();
        return -1;
    }
    return selectPlc(static_cast<unsigned>(found), syncName);
}

int SiemensS7PlusFileparser::selectPlc(unsigned index, bool syncName)
{
    // The stored name is cleared first, so it is non-empty only when the rename below happens.
    m_strSelectedPlc.Empty();
    if (index >= m_plcs.size()) return -1;
    const PlcEntry& found = m_plcs[index];
    if (!_BuildPlcTags(found)) return -1;
    // A top-level PLC not already called "PLC" gets its one remaining variable renamed to "PLC"
    // unless syncName asks to keep the name. The original name is kept in m_strSelectedPlc, and
    // dataTypeName is left untouched so the type lookup still works.
    if (found.name.Compare(_T("PLC")) != 0 && !syncName && found.path.size() == 1 && m_variables.size() == 1) {
        Tag::TagVariable& v = m_variables.front();
        Utf8ToWide(v.name, m_strSelectedPlc);
        v.name = "PLC";
        v.fullPath = "PLC";
    }
    return 0;
}

// Keeps the root child that holds the PLC and, in every structure on the way
// down, only the member that leads to it, found by its name; the walk must
// end at the PLC's own type. Nothing changes unless all of it is found.
bool SiemensS7PlusFileparser::_BuildPlcTags(const PlcEntry& plc)
{
    if (plc.path.empty() || plc.path[0] < 0 || static_cast<size_t>(plc.path[0]) >= m_variables.size() || !m_types)
        return false;
    // The variable is copied before anything changes so it survives the assign at the end.
    const Tag::TagVariable kept = m_variables[static_cast<size_t>(plc.path[0])];
    std::string typeName = kept.dataTypeName;
    // Narrowed copies are collected first and written only after the whole walk succeeds; any
    // early return leaves types and variables as they were.
    std::vector<std::pair<std::string, Tag::TagDataType>> narrowed;  // stored name, copy
    // Example path {2,0,1}: start from variable 2's type, keep its member named memberNames[1],
    // follow that member's type, keep memberNames[2], and finally require that type name to equal
    // plc.typeName.
    for (size_t k = 1; k < plc.path.size(); ++k) {
        const Tag::TagDataType* t = m_types->peekDataType(typeName);
        if (!t || t->type != DT_STRUCT) return false;
        const Tag::TagSubItem* member = nullptr;
        for (const Tag::TagSubItem& m : t->members)
            if (m.name == plc.memberNames[k]) member = &m;
        if (!member) return false;
        Tag::TagDataType copy = *t;
        // The copy keeps every other property of the stored structure but only the one member on
        // the PLC's route.
        copy.members.assign(1, *member);
        narrowed.emplace_back(typeName, std::move(copy));
        typeName = member->typeName;
    }
    if (typeName != plc.typeName) return false;
    // Types are replaced in place by name, so other references to the same stored structure also
    // see the narrowed member list.
    for (auto& entry : *m_types) {
        for (const auto& copy : narrowed)
            if (entry.first == copy.first) entry.second = copy.second;
    }
    m_variables.assign(1, kept);
    return true;
}

}  // namespace SiemensS7Plus
