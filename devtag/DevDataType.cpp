/*
 * Translates data type codes into canonical names, link types, bit lengths and host tag type
 * codes, and translates names back into codes. Each per-code function is a bounds check followed
 * by a read of one table row indexed by code. Name look-up walks a separate list of accepted
 * spellings, counting the null separators to know which code the current spelling belongs to. Only
 * constant tables are involved; there is no other state.
 */
#include "DevDataType.h"

#include <cctype>
#include <cstddef>

namespace {

// One row per code, in code order, so a code is used directly as the row index.
struct TypeRow {
    const char* name;
    int linkType;
    int bitLength;
    int tagDataType;
};

// Indexed by code.
const TypeRow kTypes[DT_COUNT] = {
    {"BOOL", 1, 1, 0},           {"SINT", 2, 8, 2},     {"USINT", 2, 8, 1},        {"INT", 2, 16, 4},
    {"UINT", 2, 16, 3},          {"DINT", 2, 32, 6},    {"UDINT", 2, 32, 5},       {"LINT", 2, 64, 8},
    {"ULINT", 2, 64, 7},         {"REAL", 2, 32, 9},    {"LREAL", 2, 64, 10},      {"STR", 3, 0, 11},
    {"WSTR", 3, 0, 12},          {"utf8", 3, 0, 14},    {"gbk", 3, 0, 13},         {"BYTE", 2, 1, 1},
    {"WORD", 2, 2, 3},           {"DWORD", 2, 4, 5},    {"LWORD", 2, 8, 7},        {"array", 0, 0, -1},
    {"struct", 0, 0, -1},        {"unknown", 0, 0, -1}, {"BIT", 1, 1, 0},          {"DATE", 2, 32, 5},
    {"DATE_AND_TIME", 2, 32, 5}, {"TIME", 2, 32, 5},    {"TIME_OF_DAY", 2, 32, 5}, {"LTIME", 2, 64, 7},
    {"pointer", 0, 0, -1},       {"alias", 0, 0, -1},
};

// Every accepted name, group by group in code order (canonical name first),
// each group closed by a null pointer.
const char* const dataTypeStrArray[] = {
    "BOOL",    nullptr,       "SINT",  "CHAR",  nullptr,  "USINT", nullptr,         "INT",    "WCHAR",  nullptr,
    "UINT",    nullptr,       "DINT",  nullptr, "UDINT",  nullptr, "LINT",          nullptr,  "ULINT",  nullptr,
    "REAL",    "float",       nullptr, "LREAL", "double", nullptr, "STR",           "string", nullptr,  "WSTR",
    "WSTRING", nullptr,       "utf8",  "utf-8", nullptr,  "gbk",   "gb2312",        nullptr,  "BYTE",   nullptr,
    "WORD",    nullptr,       "DWORD", nullptr, "LWORD",  nullptr, "array",         nullptr,  "struct", nullptr,
    "unknown", nullptr,       "BIT",   nullptr, "DATE",   nullptr, "DATE_AND_TIME", "DT",     nullptr,  "TIME",
    nullptr,   "TIME_OF_DAY", "TOD",   nullptr, "LTIME",  nullptr, "pointer",       nullptr,  "alias",  nullptr,
};
// Pins the list at 70 entries, 40 spellings plus 30 group terminators, one group per code below
// DT_COUNT.
static_assert(sizeof(dataTypeStrArray) / sizeof(dataTypeStrArray[0]) == 70, "one group per code");

// Compares whole strings without regard to case; the unsigned char cast keeps tolower's argument
// in range. A match needs both strings to end together, because the zero is only reached when the
// two lowered characters are equal.
bool equalNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

}  // namespace

extern "C" {

const char* getDefaultDataTypeName(DataType_t type)
{
    return type < DT_COUNT ? kTypes[type].name : nullptr;
}

// Example: "Float" matches "float" after nine terminators have passed, giving code 9, DT_REAL. The
// first match in code order wins.
DataType_t getDataTypeFromStr(const char* name)
{
    if (name == nullptr) return DT_UNKNOWN;
    uint32_t code = 0;
    for (const char* entry : dataTypeStrArray) {
        if (entry == nullptr) {
            ++code;
            continue;
        }
        if (equalNoCase(name, entry)) return static_cast<DataType_t>(code);
    }
    return DT_UNKNOWN;
}

int getLinkType(DataType_t type)
{
    return type < DT_COUNT ? kTypes[type].linkType : 0;
}

int getTypeLen(DataType_t type)
{
    return type < DT_COUNT ? kTypes[type].bitLength : -1;
}

int getTagDataType(DataType_t type)
{
    return type < DT_COUNT ? kTypes[type].tagDataType : -1;
}

}  // extern "C"
