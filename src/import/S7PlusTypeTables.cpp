// S7PlusTypeTables: see S7PlusTypeTables.h.
#include "S7PlusTypeTables.h"

#include <iterator>

namespace SiemensS7Plus {

namespace {

// One id with its name; the tables below are searched linearly by id, and the first match wins.
struct IdName {
    int id;
    const char* name;
};

// Sorted by id; each name here also has an entry in kBasicTypes, so a name found here can be
// looked up there.
const IdName kSystemTypes[] = {
    {1003, "AOM_IDENT"},     {1012, "Bool"},         {1013, "Byte"},        {1014, "Char"},        {1015, "CONN_ANY"},
    {1016, "CONN_OUC"},      {1017, "CONN_PRG"},     {1018, "CONN_R_ID"},   {1019, "Counter"},     {1021, "Date"},
    {1022, "Date_And_Time"}, {1023, "DB_ANY"},       {1024, "DB_DYN"},      {1025, "DB_WWW"},      {1026, "DInt"},
    {1028, "DWord"},         {1030, "EVENT_ANY"},    {1031, "EVENT_ATT"},   {1032, "EVENT_HWINT"}, {1035, "HW_ANY"},
    {1036, "HW_DEVICE"},     {1037, "HW_DPMASTER"},  {1038, "HW_DPSLAVE"},  {1039, "HW_HSC"},      {1040, "HW_IEPORT"},
    {1041, "HW_INTERFACE"},  {1042, "HW_IO"},        {1043, "HW_IOSYSTEM"}, {1044, "HW_MODULE"},   {1046, "HW_PTO"},
    {1047, "HW_PWM"},        {1048, "HW_SUBMODULE"}, {1060, "Int"},         {1061, "LDT"},         {1062, "LInt"},
    {1063, "LReal"},         {1064, "LTime"},        {1066, "LWord"},       {1068, "OB_ANY"},      {1069, "OB_ATT"},
    {1071, "OB_CYCLIC"},     {1072, "OB_DELAY"},     {1073, "OB_DIAG"},     {1074, "OB_HWINT"},    {1075, "OB_PCYCLE"},
    {1076, "OB_STARTUP"},    {1077, "OB_TIMEERROR"}, {1078, "OB_TOD"},      {1079, "PIP"},         {1081, "PORT"},
    {1082, "Real"},          {1084, "RTM"},          {1085, "S5Time"},      {1086, "SInt"},        {1087, "String"},
    {1089, "Time"},          {1090, "Time_Of_Day"},  {1092, "UDInt"},       {1093, "UInt"},        {1094, "ULInt"},
    {1095, "USInt"},         {1099, "WChar"},        {1100, "Word"},        {1101, "WString"},
};

// Its ids fall in the gaps of kSystemTypes (1020 lies between 1019 and 1021), so an id resolves
// through at most one of SystemTypeName and SystemStructName; none of these names is in
// kBasicTypes.
const IdName kSystemStructs[] = {
    {1020, "CRef"},
    {1027, "DTL"},
    {1029, "ErrorStruct"},
    {1034, "FBTRef"},
    {1049, "IEC_Counter"},
    {1050, "IEC_DCounter"},
    {1051, "IEC_LCounter"},
    {1052, "IEC_LTimer"},
    {1053, "IEC_SCounter"},
    {1054, "IEC_Timer"},
    {1055, "IEC_UCounter"},
    {1056, "IEC_UDCounter"},
    {1057, "IEC_ULCounter"},
    {1058, "IEC_USCounter"},
    {1067, "NRef"},
    {1098, "VRef"},
    {1116, "CONDITIONS"},
    {1117, "TADDR_Param"},
    {1118, "TCON_Param"},
    {1119, "TDiag_Status"},
    {1123, "IP_V4"},
    {1124, "TCON_IP_v4"},
    {1140, "TCON_Configured"},
    {1141, "TCON_IP_RFC"},
    {1171, "TCON_Phone"},
    {1172, "TCON_WDC"},
};

// Several ids share a name (2, 5 and 9 all give "SInt"); 11 and 14 have no entry and answer
// nullptr. Every name here is also in kBasicTypes.
const IdName kValueTypeFallback[] = {
    {1, "USInt"}, {2, "SInt"}, {3, "UDInt"}, {4, "ULInt"},   {5, "SInt"},     {6, "Int"},   {7, "DInt"},
    {8, "LInt"},  {9, "SInt"}, {10, "Int"},  {12, "String"}, {13, "WString"}, {15, "Real"}, {16, "LReal"},
};

// Each entry holds a name, a DT_ code and a number; the numbers are 1, 2, 4 or 8 except for
// "String", "WString" and "Date_And_Time", which carry 0. Names can share a code: "Char" maps to
// DT_SINT like "SInt", and "WChar" to DT_INT like "Int".
const BasicTypeEntry kBasicTypes[] = {
    {"Bool", DT_BOOL, 1},         {"Byte", DT_BYTE, 1},         {"USInt", DT_USINT, 1},
    {"SInt", DT_SINT, 1},         {"Char", DT_SINT, 1},         {"WChar", DT_INT, 2},
    {"Int", DT_INT, 2},           {"UInt", DT_UINT, 2},         {"Word", DT_WORD, 2},
    {"DInt", DT_DINT, 4},         {"UDInt", DT_UDINT, 4},       {"DWord", DT_DWORD, 4},
    {"LInt", DT_LINT, 8},         {"ULInt", DT_ULINT, 8},       {"LWord", DT_LWORD, 8},
    {"Real", DT_REAL, 4},         {"LReal", DT_LREAL, 8},       {"String", DT_STR, 0},
    {"WString", DT_WSTR, 0},      {"AOM_IDENT", DT_UDINT, 4},   {"CONN_ANY", DT_UINT, 2},
    {"CONN_OUC", DT_UINT, 2},     {"CONN_PRG", DT_UINT, 2},     {"CONN_R_ID", DT_UDINT, 4},
    {"DB_ANY", DT_UINT, 2},       {"DB_DYN", DT_UINT, 2},       {"DB_WWW", DT_UINT, 2},
    {"EVENT_ANY", DT_UDINT, 4},   {"EVENT_ATT", DT_UDINT, 4},   {"EVENT_HWINT", DT_UDINT, 4},
    {"HW_ANY", DT_UINT, 2},       {"HW_DEVICE", DT_UINT, 2},    {"HW_DPMASTER", DT_UINT, 2},
    {"HW_DPSLAVE", DT_UINT, 2},   {"HW_HSC", DT_UINT, 2},       {"HW_IEPORT", DT_UINT, 2},
    {"HW_INTERFACE", DT_UINT, 2}, {"HW_IO", DT_UINT, 2},        {"HW_IOSYSTEM", DT_UINT, 2},
    {"HW_MODULE", DT_UINT, 2},    {"HW_PTO", DT_UINT, 2},       {"HW_PWM", DT_UINT, 2},
    {"HW_SUBMODULE", DT_UINT, 2}, {"LDT", DT_ULINT, 8},         {"LTime", DT_LINT, 8},
    {"Time", DT_DINT, 4},         {"Time_Of_Day", DT_UDINT, 4}, {"OB_ANY", DT_INT, 2},
    {"OB_ATT", DT_INT, 2},        {"OB_CYCLIC", DT_INT, 2},     {"OB_DELAY", DT_INT, 2},
    {"OB_DIAG", DT_INT, 2},       {"OB_HWINT", DT_INT, 2},      {"OB_PCYCLE", DT_INT, 2},
    {"OB_STARTUP", DT_INT, 2},    {"OB_TIMEERROR", DT_INT, 2},  {"OB_TOD", DT_INT, 2},
    {"PIP", DT_UINT, 2},          {"PORT", DT_UINT, 2},         {"RTM", DT_UINT, 2},
    {"Date", DT_UINT, 2},         {"Date_And_Time", DT_STR, 0}, {"S5Time", DT_UDINT, 4},
    {"Counter", DT_UINT, 2},
};

// Adding or removing an entry breaks the build until this count changes; BasicTypes reports the
// same count.
static_assert(std::size(kBasicTypes) == 64, "64 built-in types");

// The end pointer is exclusive; nullptr comes back when no entry matches.
const char* find(const IdName* begin, const IdName* end, int id)
{
    for (const IdName* p = begin; p != end; ++p)
        if (p->id == id) return p->name;
    return nullptr;
}

}  // namespace

// An id that is not listed answers nullptr: for example 1020, which belongs to kSystemStructs.
const char* SystemTypeName(int systemType)
{
    return find(std::begin(kSystemTypes), std::end(kSystemTypes), systemType);
}

const char* ValueTypeFallbackName(int valueType)
{
    return find(std::begin(kValueTypeFallback), std::end(kValueTypeFallback), valueType);
}

const char* SystemStructName(int systemType)
{
    return find(std::begin(kSystemStructs), std::end(kSystemStructs), systemType);
}

// The count is written through the reference, and the pointer refers to the static table, so it
// stays valid for the program's life.
const BasicTypeEntry* BasicTypes(uint32_t& count)
{
    count = static_cast<uint32_t>(std::size(kBasicTypes));
    return kBasicTypes;
}

}  // namespace SiemensS7Plus
