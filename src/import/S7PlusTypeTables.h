// The symbol parser's fixed tables: the names of AGLink's elementary system
// types, the built-in elementary types that every parse starts with, the
// system structures, and the names that AGLink's value types fall back to.
#pragma once

#include <cstdint>

#include "DevDataType.h"

namespace SiemensS7Plus {

struct BasicTypeEntry {
    const char* name;
    DataType_t code;
    uint32_t bytes;
};

// The name of an elementary system type; null when the table lacks it.
const char* SystemTypeName(int systemType);
// The name a value type falls back to; null for "none".
const char* ValueTypeFallbackName(int valueType);
// The name of a system structure; null for any other system type.
const char* SystemStructName(int systemType);
// The 64 built-in elementary types, in insertion order.
const BasicTypeEntry* BasicTypes(uint32_t& count);

// AGLink's system types that the parser tells apart.
enum : int {
    ST_ANONYMOUS_STRUCT = 1088,
    ST_TIMER = 1091,
    ST_COMMON_FOLDER = 1103,
    ST_TYPE_FOLDER = 1104,
    ST_SYSTEM_FOLDER = 1105,
    ST_PLC = 1107,
    ST_TYPE_DEFINITION = 1109,
    ST_TYPE_INSTANCE = 1110,
    ST_REFERENCE_FIRST = 1111,
    ST_REFERENCE_LAST = 1113,
};

// Typed references whose real type is the node AGL_Symbolic_GetType gives.
inline bool IsTypedReference(int systemType)
{
    return systemType == ST_TIMER || (systemType >= ST_REFERENCE_FIRST && systemType <= ST_REFERENCE_LAST);
}

}  // namespace SiemensS7Plus
