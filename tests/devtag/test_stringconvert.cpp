// Text conversions (GB18030, UTF-8, UTF-16) and the string utilities.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "StringConvert.h"
#include "vexastring.h"

namespace {

// "通讯等待时间", the send-delay property key.
const std::string kKeyGb = "\xcd\xa8\xd1\xb6\xb5\xc8\xb4\xfd\xca\xb1\xbc\xe4";
// The same key in three encodings: 18 bytes of UTF-8, 12 bytes of GB18030, and 6 UTF-16 units.
const std::string kKeyUtf8 = "\xe9\x80\x9a\xe8\xae\xaf\xe7\xad\x89\xe5\xbe\x85\xe6\x97\xb6\xe9\x97\xb4";
const std::u16string kKeyUtf16 = u"\u901a\u8baf\u7b49\u5f85\u65f6\u95f4";

// Characters of the four-byte GB18030 range.
struct FourByte {
    const char* name;
    std::string gb;
    std::string utf8;
    std::u16string utf16;
};
// Each row gives one character in all three encodings; the second row needs a surrogate pair in
// UTF-16.
const FourByte kFourByte[] = {
    {"U+0080", "\x81\x30\x81\x30", "\xc2\x80", u"\u0080"},
    {"U+1F600 (surrogate pair)", "\x94\x39\xfc\x36", "\xf0\x9f\x98\x80", u"\U0001F600"},
    {"U+20000", "\x95\x32\x82\x36", "\xf0\xa0\x80\x80", u"\U00020000"},
};

TEST(StringConvert, ChineseKeyRoundTripsThroughAllThreeEncodings)
{
    std::string utf8, gb;
    std::u16string utf16;
    // Each unchecked conversion returns the length of its output in output units: 18 UTF-8 bytes,
    // 12 GB18030 bytes, or 6 UTF-16 units for this key.
    EXPECT_EQ(utils::GbkToUtf8(kKeyGb, utf8), 18);
    EXPECT_EQ(utf8, kKeyUtf8);
    EXPECT_EQ(utils::Utf8ToGbk(kKeyUtf8, gb), 12);
    EXPECT_EQ(gb, kKeyGb);
    EXPECT_EQ(utils::GbkToUnicode(kKeyGb, utf16), 6);
    EXPECT_EQ(utf16, kKeyUtf16);
    EXPECT_EQ(utils::Utf8ToUnicode(kKeyUtf8, utf16), 6);
    EXPECT_EQ(utf16, kKeyUtf16);
    EXPECT_EQ(utils::UnicodeToGbk(kKeyUtf16, gb), 12);
    EXPECT_EQ(gb, kKeyGb);
    EXPECT_EQ(utils::UnicodeToUtf8(kKeyUtf16, utf8), 18);
    EXPECT_EQ(utf8, kKeyUtf8);

    // Mixed with ASCII, as the other property keys are ("机架号[Rack]").
    const std::string rackGb = "\xbb\xfa\xbc\xdc\xba\xc5[Rack]";
    const std::string rackUtf8 = "\xe6\x9c\xba\xe6\x9e\xb6\xe5\x8f\xb7[Rack]";
    // The checked forms take ASCII mixed with Chinese, and the ASCII bytes pass through unchanged
    // both ways.
    EXPECT_TRUE(utils::tryGbkToUtf8(rackGb, utf8));
    EXPECT_EQ(utf8, rackUtf8);
    EXPECT_TRUE(utils::tryUtf8ToGbk(rackUtf8, gb));
    EXPECT_EQ(gb, rackGb);
}

TEST(StringConvert, CheckedFormsReportSuccessOnCleanInput)
{
    std::string s;
    std::u16string w;
    EXPECT_TRUE(utils::tryGbkToUtf8(kKeyGb, s));
    EXPECT_TRUE(utils::tryUtf8ToGbk(kKeyUtf8, s));
    EXPECT_TRUE(utils::tryGbkToUnicode(kKeyGb, w));
    EXPECT_TRUE(utils::tryUtf8ToUnicode(kKeyUtf8, w));
    EXPECT_TRUE(utils::tryUnicodeToGbk(kKeyUtf16, s));
    EXPECT_TRUE(utils::tryUnicodeToUtf8(kKeyUtf16, s));
}

TEST(StringConvert, EmptyInputGivesEmptyOutput)
{
    // Outputs start non-empty, so the test shows each conversion replaces its output rather than
    // appending to it.
    std::string s = "old";
    std::u16string w = u"old";
    EXPECT_EQ(utils::GbkToUtf8("", s), 0);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(utils::Utf8ToGbk("", s), 0);
    EXPECT_EQ(utils::GbkToUnicode("", w), 0);
    EXPECT_TRUE(w.empty());
    w = u"old";
    EXPECT_EQ(utils::Utf8ToUnicode("", w), 0);
    EXPECT_TRUE(w.empty());
    EXPECT_EQ(utils::UnicodeToGbk(u"", s), 0);
    EXPECT_EQ(utils::UnicodeToUtf8(u"", s), 0);
    EXPECT_TRUE(utils::tryGbkToUtf8("", s));  // empty is a successful conversion
    EXPECT_TRUE(utils::tryGbkToUnicode("", w));
}

TEST(StringConvert, FourByteGb18030Range)
{
    // Four-byte sequences need the full GB18030 converter; where only GBK is available the test is
    // skipped.
    if (!utils::hasFullGb18030()) GTEST_SKIP() << "this platform converts GBK only (no code page 54936)";
    for (const FourByte& c : kFourByte) {
        SCOPED_TRACE(c.name);
        std::string utf8, gb;
        std::u16string utf16;
        EXPECT_TRUE(utils::tryGbkToUtf8(c.gb, utf8));
        EXPECT_EQ(utf8, c.utf8);
        EXPECT_TRUE(utils::tryUtf8ToGbk(c.utf8, gb));
        EXPECT_EQ(gb, c.gb);
        EXPECT_TRUE(utils::tryGbkToUnicode(c.gb, utf16));
        EXPECT_EQ(utf16, c.utf16);
        EXPECT_TRUE(utils::tryUnicodeToGbk(c.utf16, gb));
        EXPECT_EQ(gb, c.gb);
        // Inside other text.
        EXPECT_TRUE(utils::tryGbkToUtf8("a" + c.gb + kKeyGb, utf8));
        EXPECT_EQ(utf8, "a" + c.utf8 + kKeyUtf8);
    }
}

TEST(StringConvert, EuroSignIsTwoBytesOfGb18030NeverTheGbkByte0x80)
{
    std::string gb = "old";
    // The output starts as "old", so the result shows the output is replaced in both branches.
    const bool ok = utils::tryUnicodeToGbk(u"a\u20ac", gb);
    if (utils::hasFullGb18030()) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(gb, "a\xa2\xe3");
        std::u16string back;
        EXPECT_TRUE(utils::tryGbkToUnicode(gb, back));
        EXPECT_EQ(back, u"a\u20ac");
    } else {
        // GBK alone has no place for it that GB18030 readers would accept.
        EXPECT_FALSE(ok);
        // Without full GB18030 the euro sign is dropped and reported, so only the "a" before it
        // remains.
        EXPECT_EQ(gb, "a");
    }
}

TEST(StringConvert, UtfConversionsOutsideTheBmp)
{
    // UTF-8 <-> UTF-16 does not depend on the GB18030 converter.
    for (const FourByte& c : kFourByte) {
        SCOPED_TRACE(c.name);
        std::string utf8;
        std::u16string utf16;
        EXPECT_TRUE(utils::tryUtf8ToUnicode(c.utf8, utf16));
        EXPECT_EQ(utf16, c.utf16);
        EXPECT_TRUE(utils::tryUnicodeToUtf8(c.utf16, utf8));
        EXPECT_EQ(utf8, c.utf8);
    }
}

// Invalid and truncated input: the bad bytes are dropped, the rest converted,
// and the checked form tells.
struct BadNarrow {
    const char* name;
    bool fromGb;  // else from UTF-8
    std::string in;
    std::u16string expected;
};

// Each row gives the input and the UTF-16 text that must remain once the bad bytes are dropped;
// every row must also make the checked form return false.
const BadNarrow kBadNarrow[] = {
    {"GB: lone lead byte 0x81", true, "\x81", u""},
    {"GB: text ending in a lead byte keeps its last character", true, "AB\x81", u"AB"},
    {"GB: Chinese text ending in a lead byte", true, kKeyGb + "\xb5", kKeyUtf16},
    {"GB: byte 0xFF", true,
     "a\xff"
     "b",
     u"ab"},
    {"GB: byte 0x80", true,
     "a\x80"
     "b",
     u"ab"},
    {"GB: lead byte before a blank", true, "\x81 x", u" x"},
    // The lead byte goes, then the next bytes are read afresh: 0x30 is a digit.
    {"GB: truncated four-byte sequence", true, "a\x81\x30\x81", u"a0"},
    {"UTF-8: invalid byte", false,
     "a\xff"
     "b",
     u"ab"},
    {"UTF-8: stray continuation byte", false,
     "\x80"
     "ab",
     u"ab"},
    {"UTF-8: truncated sequence at the end", false, "x\xe9\x80", u"x"},
    {"UTF-8: truncated sequence inside", false,
     "\xe9\x80"
     "ab",
     u"ab"},
    {"UTF-8: overlong slash", false,
     "a\xc0\xaf"
     "b",
     u"ab"},
    {"UTF-8: encoded surrogate", false,
     "a\xed\xa0\x80"
     "b",
     u"ab"},
    {"UTF-8: above U+10FFFF", false,
     "a\xf4\x90\x80\x80"
     "b",
     u"ab"},
};

TEST(StringConvert, InvalidAndTruncatedInputIsDroppedAndReported)
{
    for (const BadNarrow& c : kBadNarrow) {
        SCOPED_TRACE(c.name);
        std::u16string utf16 = u"old";
        // The checked form returns false, yet its output still holds the convertible rest.
        const bool ok = c.fromGb ? utils::tryGbkToUnicode(c.in, utf16) : utils::tryUtf8ToUnicode(c.in, utf16);
        EXPECT_FALSE(ok);
        EXPECT_EQ(utf16, c.expected);
        // The classic form answers the same text and its length.
        std::u16string again;
        const int n = c.fromGb ? utils::GbkToUnicode(c.in, again) : utils::Utf8ToUnicode(c.in, again);
        EXPECT_EQ(again, c.expected);
        // The unchecked form gives the same text, and its return value equals that text's length
        // in units.
        EXPECT_EQ(n, static_cast<int>(c.expected.size()));
        // Narrow targets drop the same characters.
        std::string expectedUtf8, narrow;
        utils::UnicodeToUtf8(c.expected, expectedUtf8);
        if (c.fromGb) {
            EXPECT_FALSE(utils::tryGbkToUtf8(c.in, narrow));
            EXPECT_EQ(narrow, expectedUtf8);
        } else {
            std::string expectedGb;
            // The expected GB18030 output is made from the expected UTF-16, so both narrow paths
            // must drop exactly the characters the wide path drops.
            utils::UnicodeToGbk(c.expected, expectedGb);
            EXPECT_FALSE(utils::tryUtf8ToGbk(c.in, narrow));
            EXPECT_EQ(narrow, expectedGb);
        }
    }
}

TEST(StringConvert, LoneSurrogatesAreDroppedAndReported)
{
    const std::u16string inputs[] = {
        std::u16string(u"a") + char16_t(0xD800) + u"b",
        std::u16string(u"a") + char16_t(0xDC00) + u"b",
        std::u16string(u"ab") + char16_t(0xD83D),
    };
    // Whether the lone surrogate is high, low, or last in the text, it is dropped, the rest is
    // kept, and the checked form returns false.
    for (const std::u16string& in : inputs) {
        std::string utf8, gb;
        EXPECT_FALSE(utils::tryUnicodeToUtf8(in, utf8));
        EXPECT_EQ(utf8, "ab");
        EXPECT_FALSE(utils::tryUnicodeToGbk(in, gb));
        EXPECT_EQ(gb, "ab");
    }
}

TEST(StringConvert, NarrowResultsEndAtTheFirstZeroByte)
{
    const std::string in("ab\0cd", 5);
    std::string out;
    // Conversions to narrow text stop at the first zero byte, so "ab\0cd" gives "ab" and a length
    // of 2, and the checked forms report the cut as a failure.
    EXPECT_EQ(utils::GbkToUtf8(in, out), 2);
    EXPECT_EQ(out, "ab");
    EXPECT_FALSE(utils::tryGbkToUtf8(in, out));  // cut: not the whole text
    EXPECT_FALSE(utils::tryUtf8ToGbk(in, out));
    EXPECT_EQ(out, "ab");
    // UTF-16 results keep embedded zero units.
    std::u16string wide;
    // A UTF-16 target keeps the zero unit and the bytes after it, so this checked conversion
    // succeeds.
    EXPECT_TRUE(utils::tryGbkToUnicode(in, wide));
    EXPECT_EQ(wide, std::u16string(u"ab\0cd", 5));
}

TEST(StringConvert, OtherUtf16UnitTypes)
{
    // wstring_type is taken by the same overloads as std::u16string; its units are compared by
    // copying them into a std::u16string.
    utils::wstring_type wide;
    EXPECT_EQ(utils::GbkToUnicode(kKeyGb, wide), 6);
    EXPECT_EQ(std::u16string(wide.begin(), wide.end()), kKeyUtf16);
    std::string utf8;
    EXPECT_TRUE(utils::tryUnicodeToUtf8(wide, utf8));
    EXPECT_EQ(utf8, kKeyUtf8);
    utils::wstring_type back;
    EXPECT_TRUE(utils::tryUtf8ToUnicode(kKeyUtf8, back));
    EXPECT_EQ(back, wide);
    std::string gb;
    EXPECT_EQ(utils::UnicodeToGbk(wide, gb), 12);
    EXPECT_EQ(gb, kKeyGb);
}

// ------------------------------------------------------------ utils::String

TEST(VexaString, CaseTablesAndComparison)
{
    EXPECT_EQ(utils::__Upper['a'], 'A');
    EXPECT_EQ(utils::__Upper['Z'], 'Z');
    EXPECT_EQ(utils::__Lower['Q'], 'q');
    // The case tables change only ASCII letters; every byte from 128 to 255 maps to itself, so
    // upper and lower leave 0xE9 as it is.
    for (int i = 128; i < 256; ++i) {
        EXPECT_EQ(utils::__Upper[i], i);
        EXPECT_EQ(utils::__Lower[i], i);
    }
    utils::String s("abc");
    EXPECT_EQ(s.compare_no_case("ABC"), 0);
    EXPECT_LT(s.compare_no_case("abd"), 0);
    EXPECT_GT(s.compare_no_case("ab"), 0);
    // When one text is a prefix of the other, the shorter text compares lower; a null pointer
    // compares as 1.
    EXPECT_LT(s.compare_no_case("abcd"), 0);
    EXPECT_EQ(s.compare_no_case(nullptr), 1);
    EXPECT_EQ(s.compare_no_case(utils::String("AbC")), 0);

    utils::String mixed("Ab\xe9z");
    mixed.upper();
    EXPECT_EQ(mixed, "AB\xe9Z");
    mixed.lower();
    EXPECT_EQ(mixed, "ab\xe9z");
}

TEST(VexaString, Pieces)
{
    const utils::String s("abcdef");
    // mid clamps a count that runs past the end and gives empty text for a start at or beyond the
    // end or for a count of zero; with no count it runs to the end.
    EXPECT_EQ(s.mid(2, 10), "cdef");
    EXPECT_EQ(s.mid(6, 1), "");
    EXPECT_EQ(s.mid(1, 0), "");
    EXPECT_EQ(s.mid(1, 2), "bc");
    EXPECT_EQ(s.mid(4), "ef");
    EXPECT_EQ(s.mid(9), "");
    // The piece stops at the embedded zero byte, so only "b" remains.
    EXPECT_EQ(utils::String(std::string("ab\0cd", 5)).mid(1), "b");
    EXPECT_EQ(s.left(2), "ab");
    EXPECT_EQ(s.left(99), "abcdef");
    EXPECT_EQ(s.right(2), "ef");
    EXPECT_EQ(s.right(99), "abcdef");
    // reverse_find answers the index of the last match, or -1 when there is none, including on
    // empty text.
    EXPECT_EQ(s.reverse_find('c'), 2);
    EXPECT_EQ(utils::String("a.b.c").reverse_find('.'), 3);
    EXPECT_EQ(s.reverse_find('x'), -1);
    EXPECT_EQ(utils::String().reverse_find('x'), -1);
}

TEST(VexaString, TrimOnlyBlanksAndTabs)
{
    utils::String s(" \t a b \t\n ");
    utils::String left = s, right = s, both = s;
    // Only blanks and tabs are trimmed; the newline ends trimming on the right, so the blank and
    // tab before it stay.
    EXPECT_EQ(left.trim_left(), "a b \t\n ");
    EXPECT_EQ(right.trim_right(), " \t a b \t\n");
    EXPECT_EQ(both.trim(), "a b \t\n");
    utils::String blank(" \t ");
    EXPECT_EQ(blank.trim(), "");
    const char* text = "  x y  ";
    EXPECT_STREQ(utils::__TrimLeft(text), "x y  ");
    // __TrimRight answers a pointer just past the last character that is not a blank; for "  x y
    // " that is offset 5.
    EXPECT_EQ(utils::__TrimRight(text, text + 7) - text, 5);
}

TEST(VexaString, FormatKeepsAtMost1023Characters)
{
    utils::String s;
    EXPECT_EQ(s.format("%d-%s", 42, "x"), "42-x");
    const std::string longText(2000, 'q');
    s.format("%s", longText.c_str());
    // Output beyond 1023 characters is cut off rather than grown; a null format leaves the string
    // empty.
    EXPECT_EQ(s, longText.substr(0, 1023));
    s.format(nullptr);
    EXPECT_TRUE(s.empty());
}

TEST(VexaString, SerializeRoundTrip)
{
    utils::MemoryBuffer b;
    utils::String(kKeyUtf8).serialize(&b);
    // serialize writes a 4-byte length followed by the text's bytes.
    EXPECT_EQ(b.length(), 4 + kKeyUtf8.size());
    utils::String back("old");
    ASSERT_TRUE(back.deserialize(&b));
    EXPECT_EQ(back, kKeyUtf8);
    utils::String unchanged("keep");
    // The second read finds nothing more in the buffer, fails, and leaves the string as it was.
    EXPECT_FALSE(unchanged.deserialize(&b));
    EXPECT_EQ(unchanged, "keep");
}

// ----------------------------------------------------- split and trimming

TEST(Split, BySeparator)
{
    struct Case {
        std::string text, separator;
        std::vector<std::string> expected;
    };
    // Empty pieces between separators and at the start are kept, but a trailing empty piece is
    // not, so "," gives one empty piece and empty text gives none.
    const Case cases[] = {
        {"a..b.", ".", {"a", "", "b"}},
        {".a", ".", {"", "a"}},
        {"a::b::c", "::", {"a", "b", "c"}},
        {"abc", ",", {"abc"}},
        {"", ",", {}},
        {"a,b", "", {"a,b"}},  // an empty separator cuts nothing (and ends)
        {",", ",", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.separator);
        EXPECT_EQ(utils::split(c.text, c.separator), c.expected);
    }
}

TEST(Split, CommaListsAreTrimmed)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(CUtils::STR::getSplit("a, b"), (V{"a", "b"}));
    // getSplit trims blanks, tabs and newlines from each piece and, unlike split, keeps the
    // trailing empty piece; empty text gives one empty piece and a null pointer gives none.
    EXPECT_EQ(CUtils::STR::getSplit(" x ,\ty\n,"), (V{"x", "y", ""}));
    EXPECT_EQ(CUtils::STR::getSplit(""), (V{""}));
    EXPECT_EQ(CUtils::STR::getSplit(nullptr), V{});
    const char* t = " \r\n ab c\v\f";
    // getTrimmed also trims carriage returns, vertical tabs and form feeds; its first four
    // characters are whitespace only, so that range trims to empty.
    EXPECT_EQ(CUtils::STR::getTrimmed(t, t + 10), "ab c");
    EXPECT_EQ(CUtils::STR::getTrimmed(t, t), "");
    EXPECT_EQ(CUtils::STR::getTrimmed(t, t + 4), "");
    EXPECT_EQ(CUtils::STR::getTrimmed(nullptr, t), "");
}

}  // namespace
