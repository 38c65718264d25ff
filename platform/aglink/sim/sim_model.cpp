/*
 * Builds and compares the immutable types of the symbol model. Elementary types come from a fixed
 * table that is built once and looked up case-insensitively. String and WString types are cached
 * per maximum length behind one mutex, and DTL is built once from elementary members. makeStruct
 * and makeArray compute sizes and offsets, enforce the header's limits, and answer null with an
 * error text when a limit is broken. Because the same TypeRef is handed out again and again,
 * sameType can return early on identity; name quoting for escaped paths completes the file.
 */
#include "sim_model.h"

#include <cctype>
#include <map>
#include <mutex>

namespace aglsim {

namespace {

struct ElemSpec {
    const char* name;
    int systemType;
    int valueType;
    uint32_t size;
};

// The PLC's elementary types: system type, the encoding of a value in an
// access buffer (value type) and its size in bytes.
const ElemSpec kElementary[] = {
    {"Bool", AGL40_ST_BOOL, AGL40_VT_UINT8, 1},
    {"Byte", AGL40_ST_BYTE, AGL40_VT_UINT8, 1},
    {"Char", AGL40_ST_CHAR, AGL40_VT_CHAR8, 1},
    {"USInt", AGL40_ST_USINT, AGL40_VT_UINT8, 1},
    {"SInt", AGL40_ST_SINT, AGL40_VT_INT8, 1},
    {"Word", AGL40_ST_WORD, AGL40_VT_UINT16, 2},
    {"UInt", AGL40_ST_UINT, AGL40_VT_UINT16, 2},
    {"Int", AGL40_ST_INT, AGL40_VT_INT16, 2},
    {"WChar", AGL40_ST_WCHAR, AGL40_VT_CHAR16, 2},
    {"DWord", AGL40_ST_DWORD, AGL40_VT_UINT32, 4},
    {"UDInt", AGL40_ST_UDINT, AGL40_VT_UINT32, 4},
    {"DInt", AGL40_ST_DINT, AGL40_VT_INT32, 4},
    {"LWord", AGL40_ST_LWORD, AGL40_VT_UINT64, 8},
    {"ULInt", AGL40_ST_ULINT, AGL40_VT_UINT64, 8},
    {"LInt", AGL40_ST_LINT, AGL40_VT_INT64, 8},
    {"Real", AGL40_ST_REAL, AGL40_VT_FLOAT32, 4},
    {"LReal", AGL40_ST_LREAL, AGL40_VT_FLOAT64, 8},
    {"Date", AGL40_ST_DATE, AGL40_VT_UINT16, 2},
    {"Time", AGL40_ST_TIME, AGL40_VT_INT32, 4},
    {"Time_Of_Day", AGL40_ST_TIME_OF_DAY, AGL40_VT_UINT32, 4},
    {"LTime", AGL40_ST_LTIME, AGL40_VT_INT64, 8},
    {"LDT", AGL40_ST_LDT, AGL40_VT_UINT64, 8},
    {"S5Time", AGL40_ST_S5TIME, AGL40_VT_S7_NUMBER, 2},
    {"Timer", AGL40_ST_TIMER, AGL40_VT_S7_NUMBER, 2},
    {"Counter", AGL40_ST_COUNTER, AGL40_VT_S7_NUMBER, 2},
    {"Date_And_Time", AGL40_ST_DATE_AND_TIME, AGL40_VT_S7_DATETIME, 8},
    {"Pointer", AGL40_ST_POINTER, AGL40_VT_NONE, 6},
    {"Any", AGL40_ST_ANY, AGL40_VT_NONE, 10},
    {"Variant", AGL40_ST_VARIANT, AGL40_VT_NONE, 0},
    // System data types the PLC numbers like integers.
    {"AOM_IDENT", 1003, AGL40_VT_UINT32, 4},
    {"CONN_ANY", 1015, AGL40_VT_UINT16, 2},
    {"CONN_OUC", 1016, AGL40_VT_UINT16, 2},
    {"CONN_PRG", 1017, AGL40_VT_UINT16, 2},
    {"CONN_R_ID", 1018, AGL40_VT_UINT32, 4},
    {"DB_ANY", 1023, AGL40_VT_UINT16, 2},
    {"DB_DYN", 1024, AGL40_VT_UINT16, 2},
    {"DB_WWW", 1025, AGL40_VT_UINT16, 2},
    {"EVENT_ANY", 1030, AGL40_VT_UINT32, 4},
    {"EVENT_ATT", 1031, AGL40_VT_UINT32, 4},
    {"EVENT_HWINT", 1032, AGL40_VT_UINT32, 4},
    {"HW_ANY", 1035, AGL40_VT_UINT16, 2},
    {"HW_DEVICE", 1036, AGL40_VT_UINT16, 2},
    {"HW_DPMASTER", 1037, AGL40_VT_UINT16, 2},
    {"HW_DPSLAVE", 1038, AGL40_VT_UINT16, 2},
    {"HW_HSC", 1039, AGL40_VT_UINT16, 2},
    {"HW_IEPORT", 1040, AGL40_VT_UINT16, 2},
    {"HW_INTERFACE", 1041, AGL40_VT_UINT16, 2},
    {"HW_IO", 1042, AGL40_VT_UINT16, 2},
    {"HW_IOSYSTEM", 1043, AGL40_VT_UINT16, 2},
    {"HW_MODULE", 1044, AGL40_VT_UINT16, 2},
    {"HW_PTO", 1046, AGL40_VT_UINT16, 2},
    {"HW_PWM", 1047, AGL40_VT_UINT16, 2},
    {"HW_SUBMODULE", 1048, AGL40_VT_UINT16, 2},
    {"OB_ANY", 1068, AGL40_VT_INT16, 2},
    {"OB_ATT", 1069, AGL40_VT_INT16, 2},
    {"OB_CYCLIC", 1071, AGL40_VT_INT16, 2},
    {"OB_DELAY", 1072, AGL40_VT_INT16, 2},
    {"OB_DIAG", 1073, AGL40_VT_INT16, 2},
    {"OB_HWINT", 1074, AGL40_VT_INT16, 2},
    {"OB_PCYCLE", 1075, AGL40_VT_INT16, 2},
    {"OB_STARTUP", 1076, AGL40_VT_INT16, 2},
    {"OB_TIMEERROR", 1077, AGL40_VT_INT16, 2},
    {"OB_TOD", 1078, AGL40_VT_INT16, 2},
    {"PIP", 1079, AGL40_VT_UINT16, 2},
    {"PORT", 1081, AGL40_VT_UINT16, 2},
    {"RTM", 1084, AGL40_VT_UINT16, 2},
};

// Lower-cases with std::tolower in the current C locale. Both the table keys and every lookup pass
// through it, which makes lookup case-insensitive.
std::string lower(const std::string& s)
{
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

TypeRef makeElementary(const ElemSpec& e)
{
    auto t = std::make_shared<TypeDef>();
    t->form = Form::Elementary;
    t->systemType = e.systemType;
    t->valueType = e.valueType;
    t->hierarchy = AGL40_HIERARCHY_ELEMENTARY;
    t->size = e.size;
    t->name = e.name;
    // Of the table's types only Date_And_Time is marked as needing initialisation; the string
    // types below set the flag themselves.
    t->needsInit = e.systemType == AGL40_ST_DATE_AND_TIME;
    return t;
}

const std::map<std::string, TypeRef>& elementaryTable()
{
    // A function-local static is built on the first call under C++ initialisation rules and is
    // read-only afterwards, so lookups need no lock.
    static const std::map<std::string, TypeRef> table = [] {
        std::map<std::string, TypeRef> m;
        for (const auto& e : kElementary) m.emplace(lower(e.name), makeElementary(e));
        return m;
    }();
    return table;
}

// One mutex guards both string caches; being a function-local static, it exists before its first
// use.
std::mutex& cacheMutex()
{
    static std::mutex m;
    return m;
}

}  // namespace

TypeRef elementaryType(const std::string& name)
{
    const auto& t = elementaryTable();
    auto it = t.find(lower(name));
    // Every lookup of a name answers the same shared object, so all Int members share one TypeDef.
    return it == t.end() ? nullptr : it->second;
}

TypeRef s5timeType()
{
    return elementaryType("S5Time");
}

// One shared type is created per length on first request. The size is a 2-byte header plus one
// byte per character, so maxLen 254 gives 256.
TypeRef stringType(uint32_t maxLen)
{
    static std::map<uint32_t, TypeRef> cache;
    std::lock_guard<std::mutex> lock(cacheMutex());
    // operator[] inserts an empty slot the first time a length is seen; the slot is filled below
    // while the lock is still held.
    auto& slot = cache[maxLen];
    if (!slot) {
        auto t = std::make_shared<TypeDef>();
        t->form = Form::Elementary;
        t->systemType = AGL40_ST_STRING;
        t->valueType = AGL40_VT_STRING8;
        t->size = 2u + maxLen;
        t->maxLen = maxLen;
        t->name = "String";
        t->needsInit = true;
        slot = t;
    }
    return slot;
}

TypeRef wstringType(uint32_t maxLen)
{
    static std::map<uint32_t, TypeRef> cache;
    std::lock_guard<std::mutex> lock(cacheMutex());
    auto& slot = cache[maxLen];
    if (!slot) {
        auto t = std::make_shared<TypeDef>();
        t->form = Form::Elementary;
        t->systemType = AGL40_ST_WSTRING;
        t->valueType = AGL40_VT_STRING16;
        // A 4-byte header plus two bytes per character, computed in 64 bits. Example: maxLen 16382
        // gives 32768.
        t->size = 4u + 2u * static_cast<uint64_t>(maxLen);
        t->maxLen = maxLen;
        t->name = "WString";
        t->needsInit = true;
        slot = t;
    }
    return slot;
}

// Built once on first use. The layout is UInt (2 bytes), then six USInt (1 byte each), then UDInt
// (4 bytes): YEAR is at 0, MONTH at 2, NANOSECOND at 8, for 12 bytes in all.
TypeRef dtlType()
{
    static const TypeRef t = [] {
        std::vector<Member> m;
        auto add = [&](const char* n, const char* type) {
            Member x;
            x.name = n;
            x.type = elementaryType(type);
            m.push_back(std::move(x));
        };
        add("YEAR", "UInt");
        add("MONTH", "USInt");
        add("DAY", "USInt");
        add("WEEKDAY", "USInt");
        add("HOUR", "USInt");
        add("MINUTE", "USInt");
        add("SECOND", "USInt");
        add("NANOSECOND", "UDInt");
        auto d = makeStruct(AGL40_ST_DTL, AGL40_HIERARCHY_STRUCT, std::move(m), nullptr);
        d->name = "DTL";
        // Set explicitly because none of its members needs initialisation.
        d->needsInit = true;
        return TypeRef(d);
    }();
    return t;
}

// Lays members out back to back with no padding. A member whose hasValue is false gets the current
// offset but takes no bytes. needsInit is raised when any value member needs it, and a duplicate
// name fails before anything is returned.
std::shared_ptr<TypeDef> makeStruct(int systemType, int hierarchy, std::vector<Member> members, std::string* error)
{
    auto t = std::make_shared<TypeDef>();
    t->form = Form::Struct;
    t->systemType = systemType;
    t->hierarchy = hierarchy;
    uint64_t offset = 0;
    for (uint32_t i = 0; i < members.size(); ++i) {
        Member& m = members[i];
        // A failed emplace is how a repeated name is detected; the comparison is case-sensitive.
        if (!t->memberIndex.emplace(m.name, i).second) {
            if (error) *error = "name \"" + m.name + "\" used twice";
            return nullptr;
        }
        m.offset = offset;
        if (m.hasValue) {
            offset += m.type->size;
            // Checking after each addition keeps the running sum far from wrapping, since each
            // added size is itself bounded by the limit.
            if (offset > kMaxValueBytes) {
                if (error) *error = "too much data (more than 256 MiB)";
                return nullptr;
            }
            if (m.type->needsInit) t->needsInit = true;
        }
    }
    t->size = offset;
    t->members = std::move(members);
    return t;
}

TypeRef makeArray(std::vector<Dim> dims, TypeRef element, std::string* error)
{
    // kMaxDims is 6, which matches the message.
    if (dims.empty() || dims.size() > static_cast<size_t>(kMaxDims)) {
        if (error) *error = "an array has 1 to 6 dimensions";
        return nullptr;
    }
    if (element->form == Form::Array) {
        if (error) *error = "an array of arrays is not allowed";
        return nullptr;
    }
    uint64_t count = 1;
    for (const Dim& d : dims) {
        if (d.lower > d.upper) {
            if (error)
                *error = "array bounds " + std::to_string(d.lower) + ".." + std::to_string(d.upper) + " are reversed";
            return nullptr;
        }
        // Checking after each multiply keeps count small: count is at most 16 Mi before the
        // multiply and a dimension spans at most 2^32, so the product stays below 2^57.
        count *= d.size();
        if (count > kMaxArrayElements) {
            if (error) *error = "array has too many elements";
            return nullptr;
        }
    }
    // The division form avoids overflowing count times size. A zero-size element such as Variant
    // passes with any count.
    if (element->size != 0 && count > kMaxValueBytes / element->size) {
        if (error) *error = "too much data (more than 256 MiB)";
        return nullptr;
    }
    auto t = std::make_shared<TypeDef>();
    t->form = Form::Array;
    // An array reports its element's system type; form and hierarchy tell the two apart.
    t->systemType = element->systemType;
    t->hierarchy = AGL40_HIERARCHY_ARRAY;
    t->dims = std::move(dims);
    t->count = count;
    t->size = count * element->size;
    t->needsInit = element->needsInit;
    t->element = std::move(element);
    return t;
}

// Compares encoding, size and maximum length first, then the layout recursively: bounds for each
// dimension, or member names, offsets and hasValue in order. Type names, isUdt, hierarchy,
// comments, readOnly, segment and member systemType are not compared.
bool sameType(const TypeDef& a, const TypeDef& b)
{
    if (&a == &b) return true;
    if (a.form != b.form || a.systemType != b.systemType || a.valueType != b.valueType || a.size != b.size ||
        a.maxLen != b.maxLen)
        return false;
    switch (a.form) {
        case Form::Elementary:
            return true;
        case Form::Array:
            if (a.dims.size() != b.dims.size()) return false;
            for (size_t i = 0; i < a.dims.size(); ++i)
                if (a.dims[i].lower != b.dims[i].lower || a.dims[i].upper != b.dims[i].upper) return false;
            return sameType(*a.element, *b.element);
        case Form::Struct:
            if (a.members.size() != b.members.size()) return false;
            for (size_t i = 0; i < a.members.size(); ++i) {
                const Member& x = a.members[i];
                const Member& y = b.members[i];
                if (x.name != y.name || x.offset != y.offset || x.hasValue != y.hasValue || !sameType(*x.type, *y.type))
                    return false;
            }
            return true;
    }
    // Reached only for a form value outside the three enumerators.
    return false;
}

// A name stays bare only as an identifier: a letter or underscore, followed by letters, digits or
// underscores, as judged by isalpha and isalnum. An empty name is quoted.
bool needsQuotes(const std::string& name)
{
    if (name.empty()) return true;
    unsigned char c0 = static_cast<unsigned char>(name[0]);
    if (!(std::isalpha(c0) || c0 == '_')) return true;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_')) return true;
    return false;
}

// Appends to out instead of replacing it. A name holding '"' cannot be written, because parsePath
// ends a quoted name at the next quote; it fails and out is left unchanged.
bool escapeName(const std::string& name, std::string& out)
{
    if (name.find('"') != std::string::npos) return false;
    if (needsQuotes(name)) {
        out += '"';
        out += name;
        out += '"';
    } else {
        out += name;
    }
    return true;
}

}  // namespace aglsim
