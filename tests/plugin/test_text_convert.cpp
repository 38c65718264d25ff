// The plug-in's text conversions (ANSI code page, UTF-8, GB18030).
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "StringConvert.h"
#include "TextCodePage.h"
#include "WinStringConvert.h"

namespace {

// Selects the ANSI code page for a case: natively it is a setting; on
// Windows the case runs only when the system's is the one asked for.
class AnsiCodePage {
public:
    // Remembers the current page and tries to select cp. ok is true when setting succeeds or when
    // cp is already active, for example where setting is refused but the system's page is cp.
    explicit AnsiCodePage(UINT cp) : m_saved(GetAnsiCodePage())
    {
        m_ok = SetAnsiCodePage(cp) || GetAnsiCodePage() == cp;
    }
    // Restores the saved page even when the case did not run.
    ~AnsiCodePage() { SetAnsiCodePage(m_saved); }
    bool ok() const { return m_ok; }

private:
    UINT m_saved;
    bool m_ok = false;
};

// Lower-case hex with a space after each byte, so failure messages show mismatches byte by byte.
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) s += std::string{digits[c >> 4], digits[c & 15], ' '};
    return s;
}

// Each UTF-16 unit as four hex digits, for failure messages.
std::string units(const CString& text)
{
    std::string s;
    char buf[8];
    for (int i = 0; i < text.GetLength(); ++i) {
        std::snprintf(buf, sizeof buf, "%04x ", static_cast<unsigned>(text.str()[static_cast<size_t>(i)]));
        s += buf;
    }
    return s;
}

enum class Kind {
    toWide,
    fromWide
};
enum class Need {
    any,
    fullGb18030,  // the four-byte range (not under wine 8, which falls back to 936)
};

struct Case {
    const char* name;
    UINT ansi;  // 0: any
    Need need;
    Kind kind;
    // Only the pointer that matches kind is set. The other is null and is never called.
    int (*toWide)(const std::string&, CString&);
    int (*fromWide)(const CString&, std::string&);
    std::string bytes;
    CString wide;
    int result;
};

// LOSSY means some input did not convert: an invalid or truncated byte sequence, a NUL inside
// narrow input (which ends it), or a character with no mapping that becomes '?'.
const Case kCases[] = {
    {"empty utf8", 0, Need::any, Kind::toWide, Utf8ToWide, nullptr, "", _T(""), TEXT_CONVERT_OK},
    {"empty wide", 0, Need::any, Kind::fromWide, nullptr, WideToUtf8, "", _T(""), TEXT_CONVERT_OK},
    {"utf8 to wide", 0, Need::any, Kind::toWide, Utf8ToWide, nullptr, "\xe9\x80\x9a\xe8\xae\xaf", _T("\u901a\u8baf"),
     TEXT_CONVERT_OK},
    {"wide to utf8", 0, Need::any, Kind::fromWide, nullptr, WideToUtf8, "\xe9\x80\x9a\xe8\xae\xaf", _T("\u901a\u8baf"),
     TEXT_CONVERT_OK},
    {"utf8 surrogate pair", 0, Need::any, Kind::toWide, Utf8ToWide, nullptr, "\xf0\x9f\x98\x80", _T("\U0001F600"),
     TEXT_CONVERT_OK},
    {"utf8 invalid byte", 0, Need::any, Kind::toWide, Utf8ToWide, nullptr, "a\xff", _T("a\ufffd"), TEXT_CONVERT_LOSSY},
    {"utf8 NUL inside ends the text", 0, Need::any, Kind::toWide, Utf8ToWide, nullptr, std::string("ab\0cd", 5),
     _T("ab"), TEXT_CONVERT_LOSSY},
    {"wide NUL inside is kept", 0, Need::any, Kind::fromWide, nullptr, WideToUtf8, std::string("a\0b", 3),
     CString(_T("a\0b"), 3), TEXT_CONVERT_OK},
    {"gb18030 two-byte", 0, Need::any, Kind::toWide, Gb18030ToWide, nullptr, "\xcd\xa8\xd1\xb6", _T("\u901a\u8baf"),
     TEXT_CONVERT_OK},
    {"wide to gb18030", 0, Need::any, Kind::fromWide, nullptr, WideToGb18030, "AB\xcd\xa8\xd1\xb6",
     _T("AB\u901a\u8baf"), TEXT_CONVERT_OK},
    {"gb18030 four-byte BMP", 0, Need::fullGb18030, Kind::toWide, Gb18030ToWide, nullptr, "\x81\x30\x81\x30",
     _T("\u0080"), TEXT_CONVERT_OK},
    {"gb18030 four-byte supplementary", 0, Need::fullGb18030, Kind::fromWide, nullptr, WideToGb18030,
     "\x94\x39\xfc\x36", _T("\U0001F600"), TEXT_CONVERT_OK},
    {"gb18030 truncated", 0, Need::any, Kind::toWide, Gb18030ToWide, nullptr, "\xcd\xa8\xd1", _T("\u901a?"),
     TEXT_CONVERT_LOSSY},
    {"ansi 1252", 1252, Need::any, Kind::toWide, AnsiToWide, nullptr, "caf\xe9", _T("caf\u00e9"), TEXT_CONVERT_OK},
    {"wide to ansi 1252", 1252, Need::any, Kind::fromWide, nullptr, WideToAnsi, "\x80 \xe9", _T("\u20ac \u00e9"),
     TEXT_CONVERT_OK},
    {"ansi 1252 replacement", 1252, Need::any, Kind::fromWide, nullptr, WideToAnsi, "x?", _T("x\u4e2d"),
     TEXT_CONVERT_LOSSY},
    {"ansi 1252 NUL inside", 1252, Need::any, Kind::toWide, AnsiToWide, nullptr, std::string("ab\0c", 4), _T("ab"),
     TEXT_CONVERT_LOSSY},
    {"ansi 936", 936, Need::any, Kind::toWide, AnsiToWide, nullptr, "\xcd\xa8\xd1\xb6", _T("\u901a\u8baf"),
     TEXT_CONVERT_OK},
    {"wide to ansi 936", 936, Need::any, Kind::fromWide, nullptr, WideToAnsi, "\xb6\xcb\xbf\xda\xba\xc5",
     _T("\u7aef\u53e3\u53f7"), TEXT_CONVERT_OK},
    {"ansi 936 replacement", 936, Need::any, Kind::fromWide, nullptr, WideToAnsi, "?", _T("\u0e01"),
     TEXT_CONVERT_LOSSY},
};

TEST(TextConvert, TableOfConversions)
{
    int ran = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A code page of 0 keeps the current page, which always counts as ok.
        AnsiCodePage cp(c.ansi == 0 ? GetAnsiCodePage() : c.ansi);
        // Skipped cases are not counted in ran.
        if (!cp.ok() || (c.need == Need::fullGb18030 && !utils::hasFullGb18030())) continue;
        ++ran;
        if (c.kind == Kind::toWide) {
            // out starts non-empty, so a converter that appended instead of replacing would fail
            // the comparison.
            CString out(_T("previous"));
            const int result = c.toWide(c.bytes, out);
            if (c.result == TEXT_CONVERT_LOSSY && c.wide.Find('?') >= 0) {
                // Replacement characters differ between systems: only the
                // converted characters before them are fixed.
                EXPECT_EQ(out.Left(c.wide.Find('?')), c.wide.Left(c.wide.Find('?'))) << units(out);
            } else {
                EXPECT_EQ(out, c.wide) << units(out);
            }
            EXPECT_EQ(result, c.result);
        } else {
            // The same starting text checks that fromWide replaces its output too.
            std::string out = "previous";
            EXPECT_EQ(c.fromWide(c.wide, out), c.result);
            EXPECT_EQ(hex(out), hex(c.bytes));
        }
    }
    // 11 cases need neither a chosen page nor full GB18030, so at least three of the others must
    // also have run.
    EXPECT_GE(ran, 14);
}

TEST(TextConvert, TwoStepConversionsGoThroughUtf16)
{
    std::string out;
    EXPECT_EQ(Gb18030ToUtf8("\xcd\xa8\xd1\xb6", out), TEXT_CONVERT_OK);
    EXPECT_EQ(hex(out), hex("\xe9\x80\x9a\xe8\xae\xaf"));
    EXPECT_EQ(Utf8ToGb18030("\xe9\x80\x9a\xe8\xae\xaf", out), TEXT_CONVERT_OK);
    EXPECT_EQ(hex(out), hex("\xcd\xa8\xd1\xb6"));
    // Truncated UTF-8 must not be reported as OK by the two-step conversion.
    EXPECT_NE(Utf8ToGb18030("\xe9\x80", out), TEXT_CONVERT_OK);  // truncated input is reported

    // Selects code page 1252 for the ANSI checks below, which run only if it is active.
    AnsiCodePage cp(1252);
    if (cp.ok()) {
        EXPECT_EQ(AnsiToUtf8("caf\xe9", out), TEXT_CONVERT_OK);
        EXPECT_EQ(out, "caf\xc3\xa9");
        EXPECT_EQ(Utf8ToAnsi("\xe9\x80\x9a", out), TEXT_CONVERT_LOSSY);  // not in code page 1252
        EXPECT_EQ(out, "?");
    }
}

// Inputs are read by their length only: a buffer without terminator, whose
// last byte starts a multi-byte character, is never read past (the native
// build's address sanitizer checks the heap block's end).
TEST(TextConvert, ReadsNoFurtherThanTheGivenLength)
{
    using TextCodePage::Encoding;
    for (Encoding e : {Encoding::ansi, Encoding::utf8, Encoding::gb18030}) {
        const char text[] = {'a', 'b', '\xe9'};
        std::unique_ptr<char[]> bytes(new char[sizeof text]);
        std::memcpy(bytes.get(), text, sizeof text);
        TextCodePage::WideText wide;
        // With length 2 only "ab" is converted. With length 3 the text ends inside a character
        // whose replacement varies by system, so only a lower bound on the size is checked.
        ASSERT_TRUE(TextCodePage::toUtf16(e, bytes.get(), 2, wide));
        EXPECT_EQ(CString(wide), _T("ab"));
        ASSERT_TRUE(TextCodePage::toUtf16(e, bytes.get(), sizeof text, wide));
        EXPECT_GE(wide.size(), 2u);

        const XCHAR units[] = {'x', 0xD83D};  // ends in half of a surrogate pair
        std::unique_ptr<XCHAR[]> heap(new XCHAR[2]);
        std::memcpy(heap.get(), units, sizeof units);
        std::string narrow;
        // Length 1 stops before the lone high surrogate. Length 2 includes it, and only the
        // leading "x" is fixed.
        ASSERT_TRUE(TextCodePage::fromUtf16(e, heap.get(), 1, narrow));
        EXPECT_EQ(narrow, "x");
        ASSERT_TRUE(TextCodePage::fromUtf16(e, heap.get(), 2, narrow));
        EXPECT_EQ(narrow.substr(0, 1), "x");
    }
}

TEST(TextConvert, AnsiCodePageSetting)
{
#if defined(_WIN32)
    // On Windows the ANSI page belongs to the system: setting it is refused, and the page read
    // back is never 0.
    EXPECT_FALSE(SetAnsiCodePage(936));  // the system decides
    EXPECT_NE(GetAnsiCodePage(), 0u);
#else
    const UINT saved = GetAnsiCodePage();
    // Natively 65001 is refused and leaves the page unchanged, while 936 is accepted and takes
    // effect at once for AnsiToWide.
    EXPECT_FALSE(SetAnsiCodePage(65001));
    EXPECT_EQ(GetAnsiCodePage(), saved);
    EXPECT_TRUE(SetAnsiCodePage(936));
    CString wide;
    EXPECT_EQ(AnsiToWide("\xcd\xa8", wide), TEXT_CONVERT_OK);
    EXPECT_EQ(wide, _T("\u901a"));
    // Restores the saved page for later cases.
    EXPECT_TRUE(SetAnsiCodePage(saved));
#endif
}

}  // namespace
