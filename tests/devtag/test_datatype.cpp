// Data type codes and their translations.
#include <gtest/gtest.h>
#include <string>

#include "DevDataType.h"

namespace {

// One expected row per code: canonical name, getLinkType, getTypeLen and getTagDataType, where -1
// means none.
struct Row {
    uint32_t code;
    const char* name;
    int link;
    int bits;
    int host;
};

// The whole table, written out independently of the implementation's.
const Row kRows[] = {
    {0, "BOOL", 1, 1, 0},
    {1, "SINT", 2, 8, 2},
    {2, "USINT", 2, 8, 1},
    {3, "INT", 2, 16, 4},
    {4, "UINT", 2, 16, 3},
    {5, "DINT", 2, 32, 6},
    {6, "UDINT", 2, 32, 5},
    {7, "LINT", 2, 64, 8},
    {8, "ULINT", 2, 64, 7},
    {9, "REAL", 2, 32, 9},
    {10, "LREAL", 2, 64, 10},
    {11, "STR", 3, 0, 11},
    {12, "WSTR", 3, 0, 12},
    {13, "utf8", 3, 0, 14},
    {14, "gbk", 3, 0, 13},
    {15, "BYTE", 2, 1, 1},
    {16, "WORD", 2, 2, 3},
    {17, "DWORD", 2, 4, 5},
    {18, "LWORD", 2, 8, 7},
    {19, "array", 0, 0, -1},
    {20, "struct", 0, 0, -1},
    {21, "unknown", 0, 0, -1},
    {22, "BIT", 1, 1, 0},
    {23, "DATE", 2, 32, 5},
    {24, "DATE_AND_TIME", 2, 32, 5},
    {25, "TIME", 2, 32, 5},
    {26, "TIME_OF_DAY", 2, 32, 5},
    {27, "LTIME", 2, 64, 7},
    {28, "pointer", 0, 0, -1},
    {29, "alias", 0, 0, -1},
};

TEST(DataType, EveryCodeTranslates)
{
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        const DataType_t code = static_cast<DataType_t>(r.code);
        ASSERT_NE(getDefaultDataTypeName(code), nullptr);
        EXPECT_STREQ(getDefaultDataTypeName(code), r.name);
        // Checks that the name reads back as the same code.
        EXPECT_EQ(getDataTypeFromStr(r.name), code);  // the canonical name reads back
        EXPECT_EQ(getLinkType(code), r.link);
        EXPECT_EQ(getTypeLen(code), r.bits);
        EXPECT_EQ(getTagDataType(code), r.host);
    }
    // The enum is stored as 4 bytes.
    EXPECT_EQ(sizeof(DataType_t), 4u);
}

TEST(DataType, OutOfRangeCodes)
{
    // Codes past the table, up to the largest uint32, get a null name, link 0, length -1 and host
    // -1.
    for (uint32_t code : {30u, 31u, 1000u, 0xFFFFFFFFu}) {
        const DataType_t t = static_cast<DataType_t>(code);
        EXPECT_EQ(getDefaultDataTypeName(t), nullptr);
        EXPECT_EQ(getLinkType(t), 0);
        EXPECT_EQ(getTypeLen(t), -1);
        EXPECT_EQ(getTagDataType(t), -1);
    }
}

TEST(DataType, NamesAreMatchedWithoutCaseButWhole)
{
    struct Case {
        const char* name;
        DataType_t expected;
    };
    // Names match without regard to case and accept aliases such as FLOAT, double and tod. Only
    // the whole string counts: spaces, prefixes, extra letters and the non-ASCII name all give
    // DT_UNKNOWN.
    const Case cases[] = {
        {"real", DT_REAL},       {"Real", DT_REAL},
        {"FLOAT", DT_REAL},      {"double", DT_LREAL},
        {"CHAR", DT_SINT},       {"wchar", DT_INT},
        {"string", DT_STR},      {"WSTRING", DT_WSTR},
        {"utf-8", DT_UTF8},      {"UTF8", DT_UTF8},
        {"GB2312", DT_GBK},      {"Dt", DT_DATE_AND_TIME},
        {"tod", DT_TIME_OF_DAY}, {"unknown", DT_UNKNOWN},
        {"", DT_UNKNOWN},        {" INT", DT_UNKNOWN},
        {"INT ", DT_UNKNOWN},    {"IN", DT_UNKNOWN},
        {"INTX", DT_UNKNOWN},    {"nothing", DT_UNKNOWN},
        {"Alias", DT_ALIAS},     {"\xe6\x95\xb4\xe6\x95\xb0", DT_UNKNOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(getDataTypeFromStr(c.name), c.expected);
    }
    // A null name gives DT_UNKNOWN.
    EXPECT_EQ(getDataTypeFromStr(nullptr), DT_UNKNOWN);
}

}  // namespace
