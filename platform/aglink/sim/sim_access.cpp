// Symbolic accesses: creation from a node or a path, their buffers, the typed
// getters and setters that encode and decode one element of a buffer, and
// the mixed read and write against the connected PLC's memory.
#include "sim_access.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "sim_codec.h"
#include "sim_plc.h"
#include "sim_symtable.h"

using namespace aglsim;

namespace aglsim {

namespace {

// Owns every Access, keyed by its handle. The handle registry holds only a raw pointer to the same
// object, so an entry must leave the registry before it leaves this map. A function-local static
// is built on first use.
std::unordered_map<int, std::unique_ptr<Access>>& accesses()
{
    static std::unordered_map<int, std::unique_ptr<Access>> a;
    return a;
}

// Decides whether a node's type can back an access. A struct qualifies only when it is a DTL. An
// array qualifies when its element does, checked recursively. An elementary type needs a value
// type and a non-zero size. So an array of non-DTL structs is refused.
bool accessible(const TypeDef& t)
{
    if (t.form == Form::Struct) return t.systemType == AGL40_ST_DTL;
    if (t.form == Form::Array) return accessible(*t.element);
    return t.valueType != AGL40_VT_NONE && t.size > 0;
}

}  // namespace

// Builds an access for one node of a symbol table and returns its new handle. The node must carry
// a value, and it must sit below a PLC node. The stored path is relative to that PLC, so it can be
// resolved again in whichever program the PLC runs later.
int createAccess(SymTable& t, uint32_t node, int* handle)
{
    const NodeInst n = t.nodes[node];
    // The check runs on a copy of the node. A node without a value, or with a type refused by
    // accessible(), fails before anything is allocated.
    if (!n.hasValue || !accessible(*n.type)) return AGL40_E_NO_VALUE;
    // The search starts at the parent and climbs until it meets a node of system type PLC.
    // Reaching the root without one means the node has no PLC to live in.
    uint32_t plc = n.parent;
    while (plc != kNoNode && t.nodes[plc].systemType != AGL40_ST_PLC) plc = t.nodes[plc].parent;
    if (plc == kNoNode) return AGL40_E_NO_VALUE;
    auto a = std::make_unique<Access>();
    a->model = t.model;
    a->type = n.type;
    // For an array, elem is the element type and count its length. For anything else, elem is the
    // type itself and count is 1. size is always the whole type's size, which is the buffer size a
    // caller must supply.
    a->elem = n.type->form == Form::Array ? n.type->element.get() : n.type;
    a->count = n.type->form == Form::Array ? n.type->count : 1;
    a->size = n.type->size;
    std::string full = escapedPath(t, node);
    std::string plcPath = escapedPath(t, plc);
    // The PLC's path is dropped, along with the one separator character after it. For example,
    // "PLC1.DB1.x" below "PLC1" becomes "DB1.x".
    a->path = full.substr(plcPath.size() + 1);
    size_t bad;
    // The steps are parsed once here and reused by spotOf on every job. A handle is allocated only
    // after this succeeds, so a failing path uses up no handle.
    if (!parsePath(a->path, a->steps, bad)) return AGL40_E_PATH_NOT_FOUND;
    int h = allocHandle();
    HandleRef ref;
    ref.kind = HandleKind::Access;
    ref.access = a.get();
    // The registry entry points at the object before ownership moves into the map. Moving the
    // unique_ptr does not move the Access, so the pointer stays valid.
    registerHandle(h, ref);
    accesses()[h] = std::move(a);
    *handle = h;
    return AGL40_SUCCESS;
}

// Looks up through the shared handle registry and checks the kind. A handle number that belongs to
// a connection or a symbol table therefore yields null, not a wrong cast.
Access* findAccess(int h)
{
    HandleRef* r = findHandle(h);
    return (r && r->kind == HandleKind::Access) ? r->access : nullptr;
}

// Checks ownership in this file's map, not in the registry, so only access handles are freed. The
// handle is unregistered before the object is destroyed, so the registry is never left pointing at
// freed memory.
bool freeAccess(int h)
{
    auto it = accesses().find(h);
    if (it == accesses().end()) return false;
    unregisterHandle(h);
    accesses().erase(it);
    return true;
}

// The number of live accesses, taken as the size of the owning map.
size_t accessCount()
{
    return accesses().size();
}

// Destroys every Access held by the map.
void resetAccesses()
{
    accesses().clear();
}

}  // namespace aglsim

namespace {

// Where an access lands in a PLC, cached per PLC load.
int spotOf(Access& a, const LivePlc& plc, PlcSpot& spot)
{
    // The cached spot is valid only for the PLC load whose serial it records. Any other serial
    // forces a new resolve of the parsed steps. cacheSerial is zeroed first, so a failed resolve
    // leaves the cache marked stale and the next job retries.
    if (a.cacheSerial != plc.serial) {
        a.cacheSerial = 0;
        int rc = resolveInPlc(plc, a.steps, a.cache);
        // A path that no longer exists, or no longer carries a value, in the running program is
        // reported as SYMBOLS_OUTDATED. The same goes for a variable whose type differs from the
        // one the access was created with, checked with sameType just below.
        if (rc == AGL40_E_PATH_NOT_FOUND || rc == AGL40_E_NO_VALUE) return AGL40_E_SYMBOLS_OUTDATED;
        if (rc != AGL40_SUCCESS) return rc;
        if (!sameType(*a.cache.type, *a.type)) return AGL40_E_SYMBOLS_OUTDATED;
        a.cacheSerial = plc.serial;
    }
    // The caller receives a copy of the cached spot, with its offset, read-only flag and enclosing
    // DTL offset.
    spot = a.cache;
    return AGL40_SUCCESS;
}

// Brings a written value into the PLC's canonical form.
void normalize(const TypeDef& t, uint8_t* p)
{
    // An array is normalized element by element, but only when its elements are bools or need
    // initialisation. Other element types have nothing to canonicalize, so the loop is skipped.
    if (t.form == Form::Array) {
        if (t.element->systemType == AGL40_ST_BOOL || t.element->needsInit)
            for (uint64_t i = 0; i < t.count; ++i) normalize(*t.element, p + i * t.element->size);
        return;
    }
    if (t.form == Form::Struct) {
        // For a DTL, the weekday byte at offset 4 is recomputed from the date. An invalid date is
        // left as it is, for validateDTL to reject later.
        if (t.systemType == AGL40_ST_DTL) {
            DtlParts d;
            decodeDTL(p, d);
            if (validDate(d.year, d.month, d.day)) p[4] = static_cast<uint8_t>(weekdayS7(d.year, d.month, d.day));
        }
        return;
    }
    switch (t.systemType) {
        case AGL40_ST_BOOL:
            // A bool is stored as exactly 0 or 1, whatever non-zero byte the caller wrote.
            p[0] = p[0] ? 1 : 0;
            break;
        case AGL40_ST_STRING:
            // The first header byte of a STRING, and the first big-endian word of a WSTRING, are
            // forced to the type's maximum length. A caller's buffer can never change the declared
            // capacity in the PLC image.
            p[0] = static_cast<uint8_t>(t.maxLen);
            break;
        case AGL40_ST_WSTRING:
            putBE16(p, static_cast<uint16_t>(t.maxLen));
            break;
        default:
            break;
    }
}

// Formats a value for the write log. An array shows at most 16 elements. With 20 elements, the
// text holds elements 0 to 15, then the comma added at i == 16, then "..." and the closing
// bracket. With exactly 16 elements, the loop ends before i reaches 16, so no ellipsis appears.
std::string valueText(const TypeDef& t, const uint8_t* p)
{
    if (t.form != Form::Array) return valueToText(t, p);
    std::string s = "[";
    for (uint64_t i = 0; i < t.count; ++i) {
        if (i) s += ",";
        if (i == 16) {
            s += "...";
            break;
        }
        s += valueToText(*t.element, p + i * t.element->size);
    }
    return s + "]";
}

// True when the record's variable is withheld from the panel.
bool withheldSpot(const LivePlc& plc, const PlcSpot& spot, const Access& a)
{
    // When the PLC withholds nothing, isWithheld is skipped altogether.
    return !plc.withheld.empty() && isWithheld(plc, spot.offset, a.size);
}

// One mixed job on a connection; *result (may be null) gets its answer.
int mixJob(bool write, Connection& c, SymbolicRW_t* recs, int count, int* result)
{
    // connectionTarget finds the live PLC behind the connection. Unless the connection is
    // legitimated, protection 2 refuses reads and writes, and protection 1 refuses writes only.
    LivePlc* plc = nullptr;
    int rc = connectionTarget(c, plc);
    if (rc == AGL40_SUCCESS && !c.legitimated && (plc->protection == 2 || (write && plc->protection == 1)))
        rc = AGL40_E_ACCESS_DENIED;
    // A failure of the whole job gives every record the same code.
    if (rc != AGL40_SUCCESS) {
        for (int i = 0; i < count; ++i) recs[i].Result = rc;
        if (result) *result = rc;
        return rc;
    }
    // first keeps the first per-record error, in record order. It becomes the call's answer, and
    // *result's.
    int first = AGL40_SUCCESS;
    std::vector<PlcSpot> spots(static_cast<size_t>(count));
    std::vector<Access*> acc(static_cast<size_t>(count), nullptr);
    // Records are checked in this order: handle, buffer pointer, buffer length (which must be at
    // least the whole access size), spot resolution, withheld, and then, for writes only,
    // read-only and value validation. A failing record does not stop the records after it.
    for (int i = 0; i < count; ++i) {
        SymbolicRW_t& r = recs[i];
        Access* a = findAccess(r.AccessHandle);
        int e = AGL40_SUCCESS;
        if (!a)
            e = AGL40_E_HANDLE;
        else if (!r.Buffer)
            e = AGL40_E_PARAMETER;
        else if (r.BufferLen < 0 || static_cast<uint64_t>(r.BufferLen) < a->size)
            e = AGL40_E_BUFFER_TOO_SMALL;
        else
            e = spotOf(*a, *plc, spots[static_cast<size_t>(i)]);
        if (e == AGL40_SUCCESS && withheldSpot(*plc, spots[static_cast<size_t>(i)], *a)) e = AGL40_E_ACCESS_DENIED;
        if (e == AGL40_SUCCESS && write) {
            if (spots[static_cast<size_t>(i)].readOnly)
                e = AGL40_E_READ_ONLY;
            else
                e = validateValue(*a->type, static_cast<const uint8_t*>(r.Buffer));
        }
        // A read copies the whole access straight out of the PLC image. Each good record is
        // therefore filled even when another record fails.
        if (e == AGL40_SUCCESS && !write)
            std::memcpy(r.Buffer, plc->image.data() + spots[static_cast<size_t>(i)].offset,
                        static_cast<size_t>(a->size));
        r.Result = e;
        // The access pointer is kept even for a failed record. The write phase below uses these
        // pointers only when every record passed.
        acc[static_cast<size_t>(i)] = a;
        if (e != AGL40_SUCCESS && first == AGL40_SUCCESS) first = e;
    }
    // Writes are all or nothing. Nothing reaches the image unless every record passed the checks
    // above.
    if (write && first == AGL40_SUCCESS) {
        // Apply in order, then check every DTL that a part write touched;
        // undo everything when one of them is no valid date.
        std::vector<std::pair<uint64_t, std::vector<uint8_t>>> undo;
        // Holds the offset of the enclosing DTL for each record that writes only part of a DTL. A
        // DTL touched by two records appears twice, and checking it twice is harmless.
        std::vector<int64_t> dtls;
        for (int i = 0; i < count; ++i) {
            const PlcSpot& s = spots[static_cast<size_t>(i)];
            const Access& a = *acc[static_cast<size_t>(i)];
            uint8_t* dst = plc->image.data() + s.offset;
            // The old bytes are saved before each copy. If two records overlap, the second
            // record's undo entry holds the first record's value, so only a restore in reverse
            // order brings back the original bytes.
            undo.emplace_back(s.offset, std::vector<uint8_t>(dst, dst + a.size));
            std::memcpy(dst, recs[i].Buffer, static_cast<size_t>(a.size));
            // The image is normalized in place, after the copy. The caller's buffer keeps what the
            // caller wrote.
            normalize(*a.type, dst);
            if (s.dtlOffset >= 0) dtls.push_back(s.dtlOffset);
        }
        // Each touched DTL is checked only after all records have been applied, so part writes are
        // judged together. Moving 31 March to 30 April in one job writes day 30 and month 4, and
        // the result is valid. Writing month 4 alone would leave 31 April and fail.
        for (int64_t off : dtls) {
            uint8_t* d = plc->image.data() + off;
            if (validateDTL(d) != AGL40_SUCCESS)
                first = AGL40_E_VALUE_RANGE;
            else
                normalize(*dtlType(), d);
        }
        // On failure, the saved bytes are restored in reverse order. Every record then answers the
        // same code, even the records that were valid on their own.
        if (first != AGL40_SUCCESS) {
            for (size_t k = undo.size(); k-- > 0;)
                std::memcpy(plc->image.data() + undo[k].first, undo[k].second.data(), undo[k].second.size());
            for (int i = 0; i < count; ++i) recs[i].Result = first;
        } else {
            // Each record gets one log line. Its value is read back from the image after
            // normalization, so the line shows what the PLC now holds.
            for (int i = 0; i < count; ++i) {
                const Access& a = *acc[static_cast<size_t>(i)];
                logWrite(plc->name + "." + a.path + "=" +
                         valueText(*a.type, plc->image.data() + spots[static_cast<size_t>(i)].offset));
            }
        }
    }
    if (result) *result = first;
    return first;
}

// Wait == 0 is refused. Count 0 is accepted with a null Records array. The connection number is
// checked before the job runs.
int mix(bool write, int connNr, SymbolicRW_t* recs, int count, int* result, int wait)
{
    if (count < 0 || (count > 0 && !recs) || wait == 0) return AGL40_E_PARAMETER;
    Connection* c = findConnection(connNr);
    if (!c) return AGL40_E_CONNECTION_HANDLE;
    PartialReadRule& partial = gate().partialRead;
    // The partial-read rule affects reads only. A write neither uses it nor consumes it.
    if (write || !partial.armed) return mixJob(write, *c, recs, count, result);
    // A read that stops short: the records after the first few are left as
    // they are, and the call answers the rule's code.
    partial.armed = false;
    // The rule is disarmed before the job, so it fires once. Only the first min(count, recordsSet)
    // records run; the rest keep their Result and buffers. The inner job's own answer is discarded
    // in favour of the rule's code.
    mixJob(false, *c, recs, std::min(count, partial.recordsSet), nullptr);
    if (result) *result = partial.code;
    return partial.code;
}

// Common checks of the typed getters and setters; answers the element's
// byte offset in the buffer.
int element(int h, const void* buf, int len, int index, Access*& a, size_t& offset)
{
    // The checks run in order: handle, buffer, length, index. The length is compared with the
    // whole access size, not with one element. For an Array of 10 Ints of 2 bytes each, index 3
    // gives offset 6. A non-array access accepts only index 0.
    a = findAccess(h);
    if (!a) return AGL40_E_HANDLE;
    if (!buf) return AGL40_E_PARAMETER;
    if (len < 0 || static_cast<uint64_t>(len) < a->size) return AGL40_E_BUFFER_TOO_SMALL;
    if (index < 0 || static_cast<uint64_t>(index) >= a->count) return AGL40_E_INDEX;
    offset = static_cast<size_t>(static_cast<uint64_t>(index) * a->elem->size);
    return AGL40_SUCCESS;
}

// The element's value type must match exactly. The bytes are read most significant first, so 0x12
// 0x34 becomes 0x1234. The low bytes of that number are then copied into an unsigned integer of
// the requested width, and from there into *out. This turns float bits into a float without any
// numeric conversion.
int getNumber(int h, const void* buf, int len, int index, int vt, void* out, int bytes)
{
    Access* a;
    size_t off;
    int rc = element(h, buf, len, index, a, off);
    if (rc != AGL40_SUCCESS) return rc;
    // The output pointer is checked only after the shared checks. A bad handle or buffer therefore
    // wins over a null output.
    if (!out) return AGL40_E_PARAMETER;
    if (a->elem->form != Form::Elementary || a->elem->valueType != vt) return AGL40_E_TYPE_MISMATCH;
    const uint8_t* q = static_cast<const uint8_t*>(buf) + off;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | q[i];
    switch (bytes) {
        case 1: {
            uint8_t x = static_cast<uint8_t>(v);
            std::memcpy(out, &x, 1);
            break;
        }
        case 2: {
            uint16_t x = static_cast<uint16_t>(v);
            std::memcpy(out, &x, 2);
            break;
        }
        case 4: {
            uint32_t x = static_cast<uint32_t>(v);
            std::memcpy(out, &x, 4);
            break;
        }
        default:
            std::memcpy(out, &v, 8);
            break;
    }
    return AGL40_SUCCESS;
}

// Writes the low bytes of v big-endian into the element. v comes from bitsOf, so on a
// little-endian host an Int16 of -2 arrives as 0xFFFE and is stored as FF FE. An element of system
// type BOOL is forced to 0 or 1 first.
int setNumber(int h, void* buf, int len, int index, int vt, uint64_t v, int bytes)
{
    Access* a;
    size_t off;
    int rc = element(h, buf, len, index, a, off);
    if (rc != AGL40_SUCCESS) return rc;
    if (a->elem->form != Form::Elementary || a->elem->valueType != vt) return AGL40_E_TYPE_MISMATCH;
    if (a->elem->systemType == AGL40_ST_BOOL) v = v ? 1 : 0;
    uint8_t* q = static_cast<uint8_t*>(buf) + off;
    for (int i = bytes - 1; i >= 0; --i) {
        q[i] = static_cast<uint8_t>(v);
        v >>= 8;
    }
    return AGL40_SUCCESS;
}

// Getter/setter bodies for one system type family.
template <class F> int withElement(int h, const void* buf, int len, int index, bool (*fits)(const TypeDef&), F&& f)
{
    Access* a;
    size_t off;
    int rc = element(h, buf, len, index, a, off);
    if (rc != AGL40_SUCCESS) return rc;
    // fits is tested on the element type. Each family of getters and setters therefore works on
    // one element of an array access too.
    if (!fits(*a->elem)) return AGL40_E_TYPE_MISMATCH;
    return f(*a->elem, static_cast<const uint8_t*>(buf) + off);
}
template <class F> int withElementOut(int h, void* buf, int len, int index, bool (*fits)(const TypeDef&), F&& f)
{
    Access* a;
    size_t off;
    int rc = element(h, buf, len, index, a, off);
    if (rc != AGL40_SUCCESS) return rc;
    if (!fits(*a->elem)) return AGL40_E_TYPE_MISMATCH;
    // Same as withElement, but the lambda gets a writable pointer to the element in the caller's
    // buffer.
    return f(*a->elem, static_cast<uint8_t*>(buf) + off);
}

bool isDTL(const TypeDef& t)
{
    // DTL is the only family that also requires struct form. The other tests look at the system
    // type or value type alone.
    return t.form == Form::Struct && t.systemType == AGL40_ST_DTL;
}
bool isS5(const TypeDef& t)
{
    return t.systemType == AGL40_ST_S5TIME || t.systemType == AGL40_ST_TIMER;
}
bool isCounter(const TypeDef& t)
{
    return t.systemType == AGL40_ST_COUNTER;
}
bool isDT(const TypeDef& t)
{
    return t.systemType == AGL40_ST_DATE_AND_TIME;
}
bool isString8(const TypeDef& t)
{
    return t.valueType == AGL40_VT_STRING8;
}
bool isString16(const TypeDef& t)
{
    return t.valueType == AGL40_VT_STRING16;
}

template <class T> uint64_t bitsOf(T v)
{
    // Copies the value's object representation into the lowest-addressed bytes of a zeroed 64-bit
    // word, without any numeric conversion.
    uint64_t r = 0;
    std::memcpy(&r, &v, sizeof(T));
    return r;
}

// One int property of an access into *out.
template <typename Get> int accessProperty(int handle, int* out, Get get)
{
    // The handle is checked before the output pointer. *out is written only on success.
    Access* a = findAccess(handle);
    if (!a) return AGL40_E_HANDLE;
    if (!out) return AGL40_E_PARAMETER;
    *out = get(*a);
    return AGL40_SUCCESS;
}

}  // namespace

// ---- Exports ------------------------------------------------------------------------

extern "C" {

AGL40_API int AGL40_CALL AGL_Symbolic_CreateAccess(int Node, int* Access)
{
    return apiCall(FN_AGL_Symbolic_CreateAccess, AGLSIM_ARGS(Node, Access), [&] {
        SymTable* t;
        uint32_t n;
        // The node handle is resolved to its table and node index before the output pointer is
        // checked.
        if (!findNode(Node, t, n)) return AGL40_E_HANDLE;
        if (!Access) return AGL40_E_PARAMETER;
        return createAccess(*t, n, Access);
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_CreateAccessByPath(int SymHandle, const char* Path, int* Access, int* ErrorPos)
{
    return apiCall(FN_AGL_Symbolic_CreateAccessByPath, AGLSIM_ARGS(SymHandle, Path, Access, ErrorPos), [&] {
        SymTable* t;
        uint32_t n;
        // Only index 0, the root of a symbol table, is accepted as the start of a path.
        // resolvePath then overwrites n with the node that was found.
        if (!findNode(SymHandle, t, n) || n != 0) return AGL40_E_HANDLE;
        if (!Path || !Access) return AGL40_E_PARAMETER;
        int pos = 0;
        int rc = resolvePath(*t, Path, n, pos);
        // The error position is written whenever the caller passes a pointer, whether the path
        // resolves or not.
        if (ErrorPos) *ErrorPos = pos;
        if (rc != AGL40_SUCCESS) return rc;
        return createAccess(*t, n, Access);
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetAccessBufferSize(int AccessHandle, int* Size)
{
    return apiCall(FN_AGL_Symbolic_GetAccessBufferSize, AGLSIM_ARGS(AccessHandle, Size), [&] {
        // The whole buffer size of the access (the full array for an array), as an int.
        return accessProperty(AccessHandle, Size, [](const Access& a) { return static_cast<int>(a.size); });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetAccessElementSystemType(int AccessHandle, int* SystemType)
{
    return apiCall(FN_AGL_Symbolic_GetAccessElementSystemType, AGLSIM_ARGS(AccessHandle, SystemType), [&] {
        // Element properties describe the array's element for an array access, and the type itself
        // otherwise.
        return accessProperty(AccessHandle, SystemType, [](const Access& a) { return a.elem->systemType; });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetAccessElementValueType(int AccessHandle, int* ValueType)
{
    return apiCall(FN_AGL_Symbolic_GetAccessElementValueType, AGLSIM_ARGS(AccessHandle, ValueType), [&] {
        return accessProperty(AccessHandle, ValueType, [](const Access& a) { return a.elem->valueType; });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_ReadMixEx(int ConnNr, SymbolicRW_t* Records, int Count, int* Result, int Wait,
                                                intptr_t UserVal)
{
    // UserVal is handed on for the call log only; mix never sees it.
    return apiCall(FN_AGL_Symbolic_ReadMixEx, AGLSIM_ARGS(ConnNr, Records, Count, Result, Wait, UserVal),
                   [&] { return mix(false, ConnNr, Records, Count, Result, Wait); });
}

AGL40_API int AGL40_CALL AGL_Symbolic_WriteMixEx(int ConnNr, SymbolicRW_t* Records, int Count, int* Result, int Wait,
                                                 intptr_t UserVal)
{
    return apiCall(FN_AGL_Symbolic_WriteMixEx, AGLSIM_ARGS(ConnNr, Records, Count, Result, Wait, UserVal),
                   [&] { return mix(true, ConnNr, Records, Count, Result, Wait); });
}

// sizeof(CType) picks the byte width, so the Char8 getter reads 1 byte and the Float64 getter
// reads 8.
#define AGLSIM_GETTER(Name, CType, VT)                                                                                 \
  AGL40_API int AGL40_CALL AGL_Symbolic_GetAccessBuffer##Name(int Access, const void* Buffer, int BufLen, int Index,   \
                                                              CType* Value)                                            \
  {                                                                                                                    \
    return apiCall(FN_AGL_Symbolic_GetAccessBuffer##Name, AGLSIM_ARGS(Access, Buffer, BufLen, Index, Value),           \
                   [&] { return getNumber(Access, Buffer, BufLen, Index, VT, Value, sizeof(CType)); });                \
  }
// bitsOf hands the setter the raw bits of Value, so floats are stored bit for bit.
#define AGLSIM_SETTER(Name, CType, VT)                                                                                 \
  AGL40_API int AGL40_CALL AGL_Symbolic_SetAccessBuffer##Name(int Access, void* Buffer, int BufLen, int Index,         \
                                                              CType Value)                                             \
  {                                                                                                                    \
    return apiCall(FN_AGL_Symbolic_SetAccessBuffer##Name, AGLSIM_ARGS(Access, Buffer, BufLen, Index, Value),           \
                   [&] { return setNumber(Access, Buffer, BufLen, Index, VT, bitsOf(Value), sizeof(CType)); });        \
  }

// Each getter and setter accepts only elements of its own value type. The Int16 getter on a UInt16
// element answers TYPE_MISMATCH.
AGLSIM_GETTER(UInt8, uint8_t, AGL40_VT_UINT8)
AGLSIM_GETTER(UInt16, uint16_t, AGL40_VT_UINT16)
AGLSIM_GETTER(UInt32, uint32_t, AGL40_VT_UINT32)
AGLSIM_GETTER(UInt64, uint64_t, AGL40_VT_UINT64)
AGLSIM_GETTER(Int8, int8_t, AGL40_VT_INT8)
AGLSIM_GETTER(Int16, int16_t, AGL40_VT_INT16)
AGLSIM_GETTER(Int32, int32_t, AGL40_VT_INT32)
AGLSIM_GETTER(Int64, int64_t, AGL40_VT_INT64)
AGLSIM_GETTER(Float32, float, AGL40_VT_FLOAT32)
AGLSIM_GETTER(Float64, double, AGL40_VT_FLOAT64)
AGLSIM_GETTER(Char8, char, AGL40_VT_CHAR8)
AGLSIM_GETTER(Char16, uint16_t, AGL40_VT_CHAR16)
AGLSIM_SETTER(UInt8, uint8_t, AGL40_VT_UINT8)
AGLSIM_SETTER(UInt16, uint16_t, AGL40_VT_UINT16)
AGLSIM_SETTER(UInt32, uint32_t, AGL40_VT_UINT32)
AGLSIM_SETTER(UInt64, uint64_t, AGL40_VT_UINT64)
AGLSIM_SETTER(Int8, int8_t, AGL40_VT_INT8)
AGLSIM_SETTER(Int16, int16_t, AGL40_VT_INT16)
AGLSIM_SETTER(Int32, int32_t, AGL40_VT_INT32)
AGLSIM_SETTER(Int64, int64_t, AGL40_VT_INT64)
AGLSIM_SETTER(Float32, float, AGL40_VT_FLOAT32)
AGLSIM_SETTER(Float64, double, AGL40_VT_FLOAT64)
AGLSIM_SETTER(Char8, char, AGL40_VT_CHAR8)
AGLSIM_SETTER(Char16, uint16_t, AGL40_VT_CHAR16)

AGL40_API int AGL40_CALL AGL_Symbolic_GetAccessBufferString8(int Access, const void* Buffer, int BufLen, int Index,
                                                             char* Text, int TextLen, int* Length)
{
    return apiCall(
        FN_AGL_Symbolic_GetAccessBufferString8, AGLSIM_ARGS(Access, Buffer, BufLen, Index, Text, TextLen, Length), [&] {
            return withElement(Access, Buffer, BufLen, Index, isString8, [&](const TypeDef& t, const uint8_t* p) {
                // The String8 element is laid out as byte 0 for the maximum length, byte 1 for the
                // current length, and the characters from byte 2. Output parameters are checked
                // only after the handle, buffer, index and type checks.
                if (!Text || !Length || TextLen < 0) return AGL40_E_PARAMETER;
                uint8_t cur = p[1];
                // A current length above the type's maximum marks the buffer as corrupt.
                if (cur > t.maxLen) return AGL40_E_INVALID_DATA;
                *Length = cur;
                if (cur > TextLen) return AGL40_E_BUFFER_TOO_SMALL;
                std::memcpy(Text, p + 2, cur);
                // A terminator is added only when there is room. With 5 characters and TextLen 5,
                // the text comes back unterminated; with TextLen 4, the call answers
                // BUFFER_TOO_SMALL with *Length 5.
                if (cur < TextLen) Text[cur] = '\0';
                return AGL40_SUCCESS;
            });
        });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetAccessBufferString16(int Access, const void* Buffer, int BufLen, int Index,
                                                              uint16_t* Text, int TextLen, int* Length)
{
    return apiCall(FN_AGL_Symbolic_GetAccessBufferString16,
                   AGLSIM_ARGS(Access, Buffer, BufLen, Index, Text, TextLen, Length), [&] {
                       return withElement(Access, Buffer, BufLen, Index, isString16,
                                          [&](const TypeDef& t, const uint8_t* p) {
                                              if (!Text || !Length || TextLen < 0) return AGL40_E_PARAMETER;
                                              // The WSTRING header holds two big-endian words, the
                                              // maximum length and the current length. Each
                                              // character follows from byte 4 as a big-endian
                                              // word.
                                              uint16_t cur = getBE16(p + 2);
                                              if (cur > t.maxLen) return AGL40_E_INVALID_DATA;
                                              *Length = cur;
                                              if (cur > TextLen) return AGL40_E_BUFFER_TOO_SMALL;
                                              for (uint16_t i = 0; i < cur; ++i) Text[i] = getBE16(p + 4 + 2 * i);
                                              if (cur < TextLen) Text[cur] = 0;
                                              return AGL40_SUCCESS;
                                          });
                   });
}

AGL40_API int AGL40_CALL AGL_Symbolic_SetAccessBufferString8(int Access, void* Buffer, int BufLen, int Index,
                                                             const char* Text, int Length)
{
    return apiCall(
        FN_AGL_Symbolic_SetAccessBufferString8, AGLSIM_ARGS(Access, Buffer, BufLen, Index, Text, Length), [&] {
            return withElementOut(Access, Buffer, BufLen, Index, isString8, [&](const TypeDef& t, uint8_t* p) {
                // The text ends at Length or at the first NUL, whichever comes first. With maxLen
                // 10, "abc" and Length 8 give n = 3.
                if (Length < 0 || (Length > 0 && !Text)) return AGL40_E_PARAMETER;
                size_t n = 0;
                while (n < static_cast<size_t>(Length) && Text[n] != '\0') ++n;
                // A text that is too long is refused before any byte of the buffer changes.
                if (n > t.maxLen) return AGL40_E_STRING_TOO_LONG;
                p[0] = static_cast<uint8_t>(t.maxLen);
                p[1] = static_cast<uint8_t>(n);
                // All maxLen character bytes are zeroed, so nothing of a longer old value stays
                // after the new text.
                std::memset(p + 2, 0, t.maxLen);
                if (n) std::memcpy(p + 2, Text, n);
                return AGL40_SUCCESS;
            });
        });
}

AGL40_API int AGL40_CALL AGL_Symbolic_SetAccessBufferString16(int Access, void* Buffer, int BufLen, int Index,
                                                              const uint16_t* Text, int Length)
{
    return apiCall(
        FN_AGL_Symbolic_SetAccessBufferString16, AGLSIM_ARGS(Access, Buffer, BufLen, Index, Text, Length), [&] {
            return withElementOut(Access, Buffer, BufLen, Index, isString16, [&](const TypeDef& t, uint8_t* p) {
                if (Length < 0 || (Length > 0 && !Text)) return AGL40_E_PARAMETER;
                size_t n = 0;
                while (n < static_cast<size_t>(Length) && Text[n] != 0) ++n;
                if (n > t.maxLen) return AGL40_E_STRING_TOO_LONG;
                putBE16(p, static_cast<uint16_t>(t.maxLen));
                putBE16(p + 2, static_cast<uint16_t>(n));
                // Clears 2 * maxLen bytes, because each WSTRING character takes two bytes.
                std::memset(p + 4, 0, 2u * t.maxLen);
                for (size_t i = 0; i < n; ++i) putBE16(p + 4 + 2 * i, Text[i]);
                return AGL40_SUCCESS;
            });
        });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetAccessBufferS7_DTLParts(int Access, const void* Buffer, int BufLen, int Index,
                                                                 uint16_t* Year, uint8_t* Month, uint8_t* Day,
                                                                 uint8_t* Weekday, uint8_t* Hour, uint8_t* Minute,
                                                                 uint8_t* Second, uint32_t* Nanosecond)
{
    return apiCall(
        FN_AGL_Symbolic_GetAccessBufferS7_DTLParts,
        AGLSIM_ARGS(Access, Buffer, BufLen, Index, Year, Month, Day, Weekday, Hour, Minute, Second, Nanosecond), [&] {
            // The parts are decoded without validation. Weekday is whatever the buffer holds.
            return withElement(Access, Buffer, BufLen, Index, isDTL, [&](const TypeDef&, const uint8_t* p) {
                if (!Year || !Month || !Day || !Weekday || !Hour || !Minute || !Second || !Nanosecond)
                    return AGL40_E_PARAMETER;
                DtlParts d;
                decodeDTL(p, d);
                *Year = static_cast<uint16_t>(d.year);
                *Month = static_cast<uint8_t>(d.month);
                *Day = static_cast<uint8_t>(d.day);
                *Weekday = static_cast<uint8_t>(d.weekday);
                *Hour = static_cast<uint8_t>(d.hour);
                *Minute = static_cast<uint8_t>(d.minute);
                *Second = static_cast<uint8_t>(d.second);
                *Nanosecond = d.nanosecond;
                return AGL40_SUCCESS;
            });
        });
}

AGL40_API int AGL40_CALL AGL_Symbolic_SetAccessBufferS7_DTLParts(int Access, void* Buffer, int BufLen, int Index,
                                                                 uint16_t Year, uint8_t Month, uint8_t Day,
                                                                 uint8_t Weekday, uint8_t Hour, uint8_t Minute,
                                                                 uint8_t Second, uint32_t Nanosecond)
{
    return apiCall(
        FN_AGL_Symbolic_SetAccessBufferS7_DTLParts,
        AGLSIM_ARGS(Access, Buffer, BufLen, Index, Year, Month, Day, Weekday, Hour, Minute, Second, Nanosecond), [&] {
            // The Weekday argument is never used. encodeDTL's result, success or error, becomes
            // the call's answer.
            return withElementOut(Access, Buffer, BufLen, Index, isDTL, [&](const TypeDef&, uint8_t* p) {
                DtlParts d;
                d.year = Year;
                d.month = Month;
                d.day = Day;
                d.hour = Hour;
                d.minute = Minute;
                d.second = Second;
                d.nanosecond = Nanosecond;
                return encodeDTL(d, p);  // the weekday follows from the date
            });
        });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetAccessBufferS7_S5TimeMs(int Access, const void* Buffer, int BufLen, int Index,
                                                                 uint32_t* Milliseconds)
{
    return apiCall(FN_AGL_Symbolic_GetAccessBufferS7_S5TimeMs, AGLSIM_ARGS(Access, Buffer, BufLen, Index, Milliseconds),
                   [&] {
                       // S5TIME and TIMER elements share this getter, with decodeS5Time's result
                       // passed through.
                       return withElement(Access, Buffer, BufLen, Index, isS5, [&](const TypeDef&, const uint8_t* p) {
                           if (!Milliseconds) return AGL40_E_PARAMETER;
                           return decodeS5Time(p, Milliseconds);
                       });
                   });
}

AGL40_API int AGL40_CALL AGL_Symbolic_SetAccessBufferS7_S5TimeMs(int Access, void* Buffer, int BufLen, int Index,
                                                                 uint32_t Milliseconds, int Round)
{
    return apiCall(FN_AGL_Symbolic_SetAccessBufferS7_S5TimeMs,
                   AGLSIM_ARGS(Access, Buffer, BufLen, Index, Milliseconds, Round), [&] {
                       return withElementOut(Access, Buffer, BufLen, Index, isS5, [&](const TypeDef&, uint8_t* p) {
                           // Any non-zero Round asks encodeS5Time to round.
                           return encodeS5Time(Milliseconds, Round != 0, p);
                       });
                   });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetAccessBufferS7_Counter(int Access, const void* Buffer, int BufLen, int Index,
                                                                uint16_t* Value)
{
    return apiCall(FN_AGL_Symbolic_GetAccessBufferS7_Counter, AGLSIM_ARGS(Access, Buffer, BufLen, Index, Value), [&] {
        return withElement(Access, Buffer, BufLen, Index, isCounter, [&](const TypeDef&, const uint8_t* p) {
            if (!Value) return AGL40_E_PARAMETER;
            // decodeCounter's result becomes the call's answer.
            return decodeCounter(p, Value);
        });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_SetAccessBufferS7_Counter(int Access, void* Buffer, int BufLen, int Index,
                                                                uint16_t Value)
{
    return apiCall(FN_AGL_Symbolic_SetAccessBufferS7_Counter, AGLSIM_ARGS(Access, Buffer, BufLen, Index, Value), [&] {
        return withElementOut(Access, Buffer, BufLen, Index, isCounter,
                              [&](const TypeDef&, uint8_t* p) { return encodeCounter(Value, p); });
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_GetAccessBufferS7_Date_and_TimeParts(int Access, const void* Buffer, int BufLen,
                                                                           int Index, uint16_t* Year, uint8_t* Month,
                                                                           uint8_t* Day, uint8_t* Weekday,
                                                                           uint8_t* Hour, uint8_t* Minute,
                                                                           uint8_t* Second, uint16_t* Millisecond)
{
    return apiCall(
        FN_AGL_Symbolic_GetAccessBufferS7_Date_and_TimeParts,
        AGLSIM_ARGS(Access, Buffer, BufLen, Index, Year, Month, Day, Weekday, Hour, Minute, Second, Millisecond), [&] {
            return withElement(Access, Buffer, BufLen, Index, isDT, [&](const TypeDef&, const uint8_t* p) {
                if (!Year || !Month || !Day || !Weekday || !Hour || !Minute || !Second || !Millisecond)
                    return AGL40_E_PARAMETER;
                DtParts d;
                // When decodeDT fails, no output parameter is written.
                int rc = decodeDT(p, d);
                if (rc != AGL40_SUCCESS) return rc;
                *Year = static_cast<uint16_t>(d.year);
                *Month = static_cast<uint8_t>(d.month);
                *Day = static_cast<uint8_t>(d.day);
                *Weekday = static_cast<uint8_t>(d.weekday);
                *Hour = static_cast<uint8_t>(d.hour);
                *Minute = static_cast<uint8_t>(d.minute);
                *Second = static_cast<uint8_t>(d.second);
                *Millisecond = static_cast<uint16_t>(d.ms);
                return AGL40_SUCCESS;
            });
        });
}

AGL40_API int AGL40_CALL AGL_Symbolic_SetAccessBufferS7_Date_and_TimeParts(int Access, void* Buffer, int BufLen,
                                                                           int Index, uint16_t Year, uint8_t Month,
                                                                           uint8_t Day, uint8_t Weekday, uint8_t Hour,
                                                                           uint8_t Minute, uint8_t Second,
                                                                           uint16_t Millisecond)
{
    return apiCall(
        FN_AGL_Symbolic_SetAccessBufferS7_Date_and_TimeParts,
        AGLSIM_ARGS(Access, Buffer, BufLen, Index, Year, Month, Day, Weekday, Hour, Minute, Second, Millisecond), [&] {
            // The Weekday argument is never used here. The Millisecond argument goes into d.ms.
            return withElementOut(Access, Buffer, BufLen, Index, isDT, [&](const TypeDef&, uint8_t* p) {
                DtParts d;
                d.year = Year;
                d.month = Month;
                d.day = Day;
                d.hour = Hour;
                d.minute = Minute;
                d.second = Second;
                d.ms = Millisecond;
                return encodeDT(d, p);  // the weekday follows from the date
            });
        });
}

}  // extern "C"
