// S7PlusTagDataParse: building accesses and the checks on tag paths. The
// conversions between buffers and holders are in S7PlusTagDataConvert.cpp.
#include "S7PlusTagDataParse.h"

#include <cstring>
#include <regex>

#include "AGLCall.h"
#include "ChlInfo.h"
#include "TagRWData.h"

namespace SymDataParse {
// The names are ordered like DTLParts_t, so the index p that InitDTLPartsForWrite matches is cast
// directly to the part.
const char* const kDTLPartNames[8] = {"YEAR", "MONTH", "DAY", "WEEKDAY", "HOUR", "MINUTE", "SECOND", "NANOSECOND"};
}  // namespace SymDataParse

namespace {

// System types for which no channel access is built.
bool refusedSystemType(int st)
{
    switch (st) {
        case AGL40_TYPE_UNKNOWN:
        case AGL40_ST_ANY:
        case AGL40_ST_RESERVED_1006:
        case AGL40_ST_RESERVED_1007:
        case AGL40_ST_POINTER:
        case AGL40_ST_RESERVED_1083:
        case AGL40_ST_VARIANT:
            return true;
        default:
            return false;
    }
}

// True when the path names an array, or a structure other than a DTL (whose
// parts make one value): AGLink builds an access of a whole array, whose read
// gives its first element and whose write sends every element. A path that
// names nothing is left to the access's own step; a node whose kind cannot be
// read counts as one of many values.
bool namesManyValues(const AGL_PanelFunctionTable& fn, int symbols, const std::string& path)
{
    int node = 0;
    int errorPos = 0;
    // A failed lookup answers false, so CreateAccessByPath runs on the bad path and reports it as
    // a failed access.
    if (fn.AGL_Symbolic_GetNodeByPath(symbols, path.c_str(), &node, &errorPos) != 0) return false;
    int hierarchy = AGL40_TYPE_UNKNOWN;
    if (fn.AGL_Symbolic_GetHierarchyType(node, &hierarchy) != 0) return true;
    if (hierarchy == AGL40_HIERARCHY_ARRAY) return true;
    if (hierarchy != AGL40_HIERARCHY_STRUCT) return false;
    int systemType = AGL40_TYPE_UNKNOWN;
    // A DTL counts as one value only when its system type can be read and is AGL40_ST_DTL.
    return fn.AGL_Symbolic_GetSystemType(node, &systemType) != 0 || systemType != AGL40_ST_DTL;
}

// The AGLink steps the log lines of a failed access name.
const char* const kApiCreateAccess = "API_Symbolic_CreateAccessByPath";
// Named when a handle was created but AGLink gives it no usable buffer size.
const char* const kApiBufferSize = "API_Symbolic_GetAccessBufferSize";

}  // namespace

S7PlusTagDataParse::S7PlusTagDataParse(int symbolHandle, const std::shared_ptr<AGL_SymbolLoad>& agl)
    : m_nSymHandle(symbolHandle), m_agl(agl)
{}

// On success the handle belongs to the TagRWData, which frees it in ReleaseAccess. On failure it
// is freed here, so callers never free a handle themselves.
std::shared_ptr<TagRWData> S7PlusTagDataParse::_AccessOfHandle(int handle, int index)
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    int size = 0;
    // A size of 0 or less counts as a failure just as a failed call does.
    if (fn.AGL_Symbolic_GetAccessBufferSize(handle, &size) != 0 || size < 1) {
        fn.AGL_Symbolic_FreeHandle(handle);
        return nullptr;
    }
    std::shared_ptr<TagRWData> access = std::make_shared<TagRWData>(m_agl);
    access->SetAccess(handle, size);
    access->SetIndex(index);
    return access;
}

// Answers 0 or -1. The place is written only on success, so a failed place keeps whatever it held
// before.
int S7PlusTagDataParse::_BuildAccess(int handle, const std::string& path, int index, std::shared_ptr<TagRWData>& place)
{
    std::shared_ptr<TagRWData> access = _AccessOfHandle(handle, index);
    if (!access) {
        printLog(kApiBufferSize, path.c_str());
        return -1;
    }
    place = std::move(access);
    return 0;
}

// Each step runs only if the previous one succeeded. An empty path makes no AGLink call, and every
// failure before the buffer step is reported as kApiCreateAccess. The access is created from the
// node rather than from the path.
std::shared_ptr<TagRWData> S7PlusTagDataParse::_BuildChannelAccess(int index, const std::string& path,
                                                                   const char*& failed)
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    int node = 0;
    int errorPos = 0;
    int systemType = AGL40_TYPE_UNKNOWN;
    int handle = 0;
    bool ok = !path.empty() && fn.AGL_Symbolic_GetNodeByPath(m_nSymHandle, path.c_str(), &node, &errorPos) == 0;
    ok = ok && fn.AGL_Symbolic_GetSystemType(node, &systemType) == 0 && !refusedSystemType(systemType);
    ok = ok && fn.AGL_Symbolic_CreateAccess(node, &handle) == 0;
    if (!ok) {
        failed = kApiCreateAccess;
        return nullptr;
    }
    std::shared_ptr<TagRWData> access = _AccessOfHandle(handle, index);
    if (!access) failed = kApiBufferSize;
    return access;
}

// Stops at the first failing channel. Accesses already placed stay in out, and later places keep
// what resize left there. Example: channels 0, 4 and 7 with channel 4 failing gives out[0] filled
// and answers 5. The +1 keeps a failure of channel 0 apart from the success value 0.
int S7PlusTagDataParse::InitSymRWBuffer(const std::map<int, SChlInfo*>& channels,
                                        std::vector<std::shared_ptr<TagRWData>>& out)
{
    // The places are counted by channels, not by the highest index.
    out.resize(channels.size());
    std::size_t place = 0;
    for (const auto& entry : channels) {
        const std::string path = entry.second != nullptr ? entry.second->getName() : std::string();
        const char* failed = nullptr;
        std::shared_ptr<TagRWData> access = _BuildChannelAccess(entry.first, path, failed);
        if (!access) {
            printLog(failed, path.c_str());
            return entry.first + 1;
        }
        out[place++] = std::move(access);
    }
    return 0;
}

void S7PlusTagDataParse::BuildChannelAccesses(const std::map<int, SChlInfo*>& channels,
                                              std::vector<std::shared_ptr<TagRWData>>& out,
                                              std::vector<Unbuilt>& unbuilt)
{
    // Both vectors are emptied first, so each channel of this call ends up in exactly one of them.
    out.clear();
    unbuilt.clear();
    out.reserve(channels.size());
    for (const auto& entry : channels) {
        const std::string path = entry.second != nullptr ? entry.second->getName() : std::string();
        const char* failed = nullptr;
        std::shared_ptr<TagRWData> access = _BuildChannelAccess(entry.first, path, failed);
        if (access) {
            out.push_back(std::move(access));
        } else {
            unbuilt.push_back(Unbuilt{entry.first, failed});
        }
    }
}

// Unlike the channel form, this form goes on past a failure, and -1 stays as the answer once any
// path fails.
int S7PlusTagDataParse::InitSymRWBuffer(const std::map<int, std::string>& tags,
                                        std::vector<std::shared_ptr<TagRWData>>& out)
{
    out.resize(tags.size());
    // The resize has already emptied out, so an empty map answers 0 with no places.
    if (tags.empty()) return 0;
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    int answer = 0;
    std::size_t place = 0;
    for (const auto& entry : tags) {
        const std::string& path = entry.second;
        int handle = 0;
        int errorPos = 0;
        // The short-circuit means no access is created for a path that names many values; such a
        // path is logged exactly like a path CreateAccessByPath rejects.
        if (namesManyValues(fn, m_nSymHandle, path) ||
            fn.AGL_Symbolic_CreateAccessByPath(m_nSymHandle, path.c_str(), &handle, &errorPos) != 0) {
            printLog(kApiCreateAccess, path.c_str());
            answer = -1;
        } else if (_BuildAccess(handle, path, entry.first, out[place]) != 0) {
            answer = -1;
        }
        // The place advances even on failure, so place i always belongs to the i-th entry.
        ++place;
    }
    return answer;
}

// Rewrites each DTL-part tag to its DTL path and records the part in m_mapDTL. It erases every tag
// after the first for the same DTL. Example: {3:"DB.t.YEAR", 5:"DB.t.HOUR"} becomes {3:"DB.t"}
// with m_mapDTL[3].parts = {3:(YEAR,0), 5:(HOUR,0)}. It answers -1 when nothing was merged.
int S7PlusTagDataParse::InitDTLPartsForWrite(std::map<int, std::string>& tags)
{
    if (tags.empty()) return -1;
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    int answer = -1;
    std::vector<int> merged;
    for (auto& entry : tags) {
        const int k = entry.first;
        const std::string& path = entry.second;
        // Only the text after the last dot is the candidate suffix. A path without a dot is left
        // unchanged.
        const std::size_t dot = path.rfind('.');
        if (dot == std::string::npos) continue;
        const std::string suffix = path.substr(dot + 1);
        int part = -1;
        for (int p = 0; p < 8; ++p) {
            if (suffix == SymDataParse::kDTLPartNames[p]) part = p;
        }
        if (part < 0) continue;
        const std::string parent = path.substr(0, dot);
        int node = 0;
        int errorPos = 0;
        // An unknown parent is logged and the tag stays as it was.
        if (fn.AGL_Symbolic_GetNodeByPath(m_nSymHandle, parent.c_str(), &node, &errorPos) != 0) {
            printLog("API_Symbolic_GetNodeByPath", parent.c_str());
            continue;
        }
        int systemType = AGL40_TYPE_UNKNOWN;
        const int r = fn.AGL_Symbolic_GetSystemType(node, &systemType);
        // A suffix such as YEAR under a parent that is not a DTL is an ordinary member, so the tag
        // is left alone.
        if (r != 0 || systemType != AGL40_ST_DTL) continue;

        // The entry now names the whole DTL, so InitSymRWBuffer builds one access for all its
        // parts.
        entry.second = parent;
        // The value is 0 here and is filled in later by the write.
        const auto partOf = std::make_pair(static_cast<SymDataParse::DTLParts_t>(part), 0u);
        SymDataParse::DTLParts* owner = nullptr;
        // Owners are found by path, not by key, because each DTL is keyed by the first tag that
        // named it.
        for (auto& dtl : m_mapDTL) {
            if (dtl.second.path == parent) {
                owner = &dtl.second;
                break;
            }
        }
        // Keys are collected and erased after the loop, because erasing inside the range-for would
        // invalidate the current entry.
        if (owner != nullptr) {
            merged.push_back(k);
        } else {
            // The first tag of a DTL becomes its m_mapDTL key and remains in tags.
            owner = &m_mapDTL[k];
            owner->path = parent;
        }
        owner->parts[k] = partOf;
        answer = 0;
    }
    for (int k : merged) tags.erase(k);
    return answer;
}

bool S7PlusTagDataParse::isNodeExist(const std::string& path)
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    int node = 0;
    int errorPos = 0;
    // A failed lookup is logged before answering false.
    if (fn.AGL_Symbolic_GetNodeByPath(m_nSymHandle, path.c_str(), &node, &errorPos) == 0) {
        return true;
    }
    printLog("API_Symbolic_GetNodeByPath", path.c_str());
    return false;
}

// Any failed lookup counts as read-only. Only READWRITE and WRITE permissions answer false.
bool S7PlusTagDataParse::isNodeReadOnly(const std::string& path)
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    int node = 0;
    int errorPos = 0;
    if (fn.AGL_Symbolic_GetNodeByPath(m_nSymHandle, path.c_str(), &node, &errorPos) != 0) {
        printLog("API_Symbolic_GetNodeByPath", path.c_str());
        return true;
    }
    int permission = AGL40_TYPE_UNKNOWN;
    const int r = fn.AGL_Symbolic_GetPermissionType(node, &permission);
    if (r != 0) {
        printLog("API_Symbolic_GetPermissionType", path.c_str());
        return true;
    }
    return !(permission == AGL40_PERMISSION_READWRITE || permission == AGL40_PERMISSION_WRITE);
}

// Answers true, meaning a conflict, when either path is unknown, when a is untyped, or when the
// two classes differ. Two untyped paths therefore conflict.
bool S7PlusTagDataParse::isDataTypeConflict(const std::string& a, const std::string& b)
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    // Value class: 0 untyped, 1 text, 2 number.
    auto classOf = [&](const std::string& path, int& cls) {
        int node = 0;
        int errorPos = 0;
        if (fn.AGL_Symbolic_GetNodeByPath(m_nSymHandle, path.c_str(), &node, &errorPos) != 0) return false;
        int vt = AGL40_TYPE_UNKNOWN;
        if (fn.AGL_Symbolic_GetValueType(node, &vt) != 0) vt = -1;
        // Every value type in the range from AGL40_VT_STRING8 to AGL40_VT_S7_DATETIME is treated
        // as text.
        cls = (vt == AGL40_TYPE_UNKNOWN || vt == AGL40_VT_NONE)        ? 0
              : (vt >= AGL40_VT_STRING8 && vt <= AGL40_VT_S7_DATETIME) ? 1
                                                                       : 2;
        return true;
    };
    int ca = 0;
    int cb = 0;
    if (!classOf(a, ca) || !classOf(b, cb)) return true;
    return ca == 0 || ca != cb;
}

bool S7PlusTagDataParse::isDTStringFormatOk(const std::string& text)
{
    // The regex is compiled once and shared by all calls. Only digit counts are checked, not
    // ranges: "1-2-3-4:5:6.7" and "99-99-99-99:99:99" both match, while "1-2-3 4:5:6" does not.
    static const std::regex form(R"(^\d{1,4}-\d{1,2}-\d{1,2}-\d{1,2}:\d{1,2}:\d{1,2}(?:\.\d{1,3})?$)",
                                 std::regex::ECMAScript);
    return std::regex_match(text, form);
}
