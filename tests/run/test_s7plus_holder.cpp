// Value holders of tag accesses and the date-and-time text check: the rules
// that decide which values a scan, a command or a write may hand on.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "S7PlusTagDataParse.h"
#include "TagRWData.h"

namespace {

std::shared_ptr<AGL_SymbolLoad> noBinding()
{
    return nullptr;
}

TEST(TagRWDataHolder, TypeChangesFollowTheHolderRules)
{
    TagRWData fresh(noBinding());
    EXPECT_EQ(fresh.GetIndex(), -1);
    EXPECT_FALSE(fresh.IsError());
    EXPECT_EQ(fresh.GetChanlDataType(), DATATYPE_NONE);
    // A fresh holder may become a text holder; a text holder never changes.
    EXPECT_EQ(fresh.SetChanlDataType(DATATYPE_STRING), 0);
    EXPECT_EQ(fresh.SetChanlDataType(DATATYPE_DOUBLE), -1);
    EXPECT_EQ(fresh.SetChanlDataType(DATATYPE_STRING), -1);
    EXPECT_EQ(fresh.GetChanlDataType(), DATATYPE_STRING);

    // A number holder that holds a value may not become a text holder (its
    // value would be taken as a text pointer).
    TagRWData number(noBinding());
    ASSERT_EQ(number.SetChanlDataType(DATATYPE_DOUBLE), 0);
    ASSERT_EQ(number.SetChanlValue(2.5), 0);
    EXPECT_EQ(number.SetChanlDataType(DATATYPE_STRING), -1);
    EXPECT_EQ(number.GetChanlDataType(), DATATYPE_DOUBLE);
    EXPECT_EQ(number.SetChanlDataType(DATATYPE_INT), 0);
}

TEST(TagRWDataHolder, ValuesOnlyThroughTheirOwnType)
{
    TagRWData a(noBinding());
    double d = 7.0;
    std::string text = "kept";
    // Type 0 holds nothing.
    EXPECT_EQ(a.SetChanlValue(1.0), -1);
    EXPECT_EQ(a.SetChanlValue(std::string("x")), -1);
    EXPECT_EQ(a.GetChanlValue(d), -1);
    EXPECT_EQ(d, 7.0);
    EXPECT_EQ(a.GetChanlValue(text), -1);
    EXPECT_EQ(text, "kept");

    ASSERT_EQ(a.SetChanlDataType(DATATYPE_DOUBLE), 0);
    EXPECT_EQ(a.SetChanlValue(-3.25), 0);
    EXPECT_EQ(a.GetChanlValue(d), 0);
    EXPECT_EQ(d, -3.25);
    EXPECT_EQ(a.GetChanlValue(text), -1);

    TagRWData t(noBinding());
    ASSERT_EQ(t.SetChanlDataType(DATATYPE_STRING), 0);
    // A text holder that never got a text reads as the empty text.
    text = "old";
    EXPECT_EQ(t.GetChanlValue(text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(t.SetChanlValue(std::string("first")), 0);
    EXPECT_EQ(t.SetChanlValue(std::string("second, longer text")), 0);
    EXPECT_EQ(t.GetChanlValue(text), 0);
    EXPECT_EQ(text, "second, longer text");
    EXPECT_EQ(t.SetChanlValue(1.0), -1);

    TagRWData b(noBinding());
    int64_t n = 0;
    EXPECT_EQ(b.SetChanlIntValue(1), -1);
    ASSERT_EQ(b.SetChanlDataType(DATATYPE_INT), 0);
    EXPECT_EQ(b.SetChanlIntValue(1), 0);
    EXPECT_EQ(b.GetChanlIntValue(n), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(b.GetChanlValue(d), -1);
}

TEST(TagRWDataHolder, AccessWithoutRecordHasNoHandle)
{
    TagRWData a(noBinding());
    EXPECT_EQ(a.GetHandle(), 0);
    EXPECT_EQ(a.GetBuffer(), nullptr);
    EXPECT_EQ(a.GetBufferSize(), 0);
    int vt = 0, st = 0;
    EXPECT_FALSE(a.GetElementTypes(vt, st));
    EXPECT_EQ(vt, -1);
    EXPECT_EQ(st, -1);
}

// Small buffers live inside the access, larger ones apart: both are
// zero-filled, of the asked size, and replaced whole by a new access.
TEST(TagRWDataHolder, AccessBuffersOfEverySizeAreZeroFilled)
{
    for (int size : {1, 8, 32, 33, 300}) {
        TagRWData a(noBinding());
        a.SetAccess(0, size);
        ASSERT_NE(a.GetRecord(), nullptr);
        EXPECT_EQ(a.GetBufferSize(), size);
        void* const recorded = a.GetRecord()->Buffer;  // a packed record: copied out, not bound
        EXPECT_EQ(recorded, a.GetBuffer());
        auto* bytes = static_cast<unsigned char*>(a.GetBuffer());
        ASSERT_NE(bytes, nullptr);
        for (int i = 0; i < size; ++i) EXPECT_EQ(bytes[i], 0) << size;
        std::memset(bytes, 0xAB, static_cast<std::size_t>(size));
        a.SetAccess(0, size);
        bytes = static_cast<unsigned char*>(a.GetBuffer());
        for (int i = 0; i < size; ++i) ASSERT_EQ(bytes[i], 0) << size;
        a.ReleaseAccess();
        EXPECT_EQ(a.GetBuffer(), nullptr);
        EXPECT_EQ(a.GetBufferSize(), 0);
    }
}

TEST(DateAndTimeText, FormCheck)
{
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"2024-01-31-08:05:09.007", true},   {"2024-1-31-8:5:9", true},
        {"2024-01-31-08:05:09.5", true},     {"1-1-1-0:0:0", true},
        {"2024/01/31 08:05:09", false},      {"2024-01-31-08:05:09.", false},
        {"2024-01-31-08:05:09.1234", false}, {"12024-01-31-08:05:09", false},
        {"2024-01-31-08:05", false},         {"2024-01-31-08:05:09 ", false},
        {" 2024-01-31-08:05:09", false},     {"", false},
        {"2024-01-31-08:05:09\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(S7PlusTagDataParse::isDTStringFormatOk(c.text), c.ok) << c.text;
}

}  // namespace
