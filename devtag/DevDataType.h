// Data type codes of PLC tags and types, and the five translations of a code:
// canonical name, code from a name, host link type, bit length and host tag
// type code. Pure functions without state.
#pragma once

#include <cstdint>

// Stored and passed as an unsigned 32-bit integer (the type-list format writes
// it as u32). Valid codes are 0 to 29.
enum DataType_t : uint32_t {
    DT_BOOL = 0,
    DT_SINT = 1,
    DT_USINT = 2,
    DT_INT = 3,
    DT_UINT = 4,
    DT_DINT = 5,
    DT_UDINT = 6,
    DT_LINT = 7,
    DT_ULINT = 8,
    DT_REAL = 9,
    DT_LREAL = 10,
    DT_STR = 11,
    DT_WSTR = 12,
    DT_UTF8 = 13,
    DT_GBK = 14,
    DT_BYTE = 15,
    DT_WORD = 16,
    DT_DWORD = 17,
    DT_LWORD = 18,
    DT_ARRAY = 19,
    DT_STRUCT = 20,
    DT_UNKNOWN = 21,
    DT_BIT = 22,
    DT_DATE = 23,
    DT_DATE_AND_TIME = 24,
    DT_TIME = 25,
    DT_TIME_OF_DAY = 26,
    DT_LTIME = 27,
    DT_POINTER = 28,
    DT_ALIAS = 29,
    DT_COUNT = 30,  // first code out of range
};

// Link types (the host value kind a tag links to; 0 = cannot be linked).
enum : int {
    LINK_NONE = 0,
    LINK_INTEGER = 1,
    LINK_DOUBLE = 2,
    LINK_TEXT = 3
};

// Exported under their plain (unmangled) names.
extern "C" {

// Static NUL-terminated canonical name ("BOOL" ... "alias"); null for codes of
// 30 and above.
const char* getDefaultDataTypeName(DataType_t type);

// The code whose canonical or accepted name equals `name` without regard to
// case (whole string, no trimming); DT_UNKNOWN (21) for null or no match.
DataType_t getDataTypeFromStr(const char* name);

// 1 integer (bit codes), 2 double (numeric, time, bit-string codes), 3 text
// (string codes), 0 otherwise and for codes of 30 and above.
int getLinkType(DataType_t type);

// Bit length of the code (note BYTE..LWORD give 1, 2, 4, 8); 0 for codes
// without a fixed length; -1 for codes of 30 and above.
int getTypeLen(DataType_t type);

// Host tag type code: 0 bit, 1/2 u8/i8, 3/4 u16/i16, 5/6 u32/i32, 7/8 u64/i64,
// 9 float, 10 double, 11 STR, 12 WSTR, 13 gbk, 14 utf8; -1 for codes without a
// host kind and for codes of 30 and above.
int getTagDataType(DataType_t type);

}  // extern "C"
