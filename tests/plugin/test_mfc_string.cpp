// The UTF-16 CString of the MFC-like layer.
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "Afx.h"

namespace {

// Copies the code units into a std::u16string so they can be compared with u"" literals.
std::u16string u16(const CString& s)
{
    return std::u16string(s.str().begin(), s.str().end());
}

TEST(MfcString, ConstructsFromTextsAndCharacters)
{
    EXPECT_EQ(CString().GetLength(), 0);
    // A null pointer builds an empty string.
    EXPECT_TRUE(CString(static_cast<const XCHAR*>(nullptr)).IsEmpty());
    EXPECT_EQ(CString(_T("abc")).GetLength(), 3);
    EXPECT_EQ(CString(_T("ab\0cd"), 5).GetLength(), 5);  // embedded NUL kept
    EXPECT_EQ(CString(_T('x'), 3), _T("xxx"));
    EXPECT_EQ(u16(CString(_T("\u901a\u8baf"))), u"\u901a\u8baf");
    // The u16 helper and the literals below assume two-byte units.
    EXPECT_EQ(sizeof(XCHAR), 2u);
}

TEST(MfcString, IndexOutsideTheTextThrows)
{
    CString s(_T("ab"));
    EXPECT_EQ(s.GetAt(1), 'b');
    for (int bad : {-1, 2, 100}) {
        // Valid indexes run from 0 to length - 1; -1, the length itself and far beyond all throw,
        // SetAt checked against the base exception class.
        EXPECT_THROW(s.GetAt(bad), CInvalidArgException*) << bad;
        EXPECT_THROW(s.SetAt(bad, 'x'), CException*) << bad;
    }
    s.SetAt(0, 'z');
    EXPECT_EQ(s, _T("zb"));
}

TEST(MfcString, MidLeftRightClampLikeMfc)
{
    // Mid(-3, 2) clamps the start to 0 and gives "He", Mid(4, 10) keeps only the one unit left,
    // and negative counts give empty text.
    const CString s(_T("Hello"));
    struct Case {
        CString got;
        const XCHAR* want;
    } cases[] = {
        {s.Mid(1), _T("ello")},    {s.Mid(1, 2), _T("el")}, {s.Mid(-3, 2), _T("He")}, {s.Mid(4, 10), _T("o")},
        {s.Mid(9), _T("")},        {s.Mid(2, -1), _T("")},  {s.Left(2), _T("He")},    {s.Left(-1), _T("")},
        {s.Left(99), _T("Hello")}, {s.Right(3), _T("llo")}, {s.Right(0), _T("")},     {s.Right(99), _T("Hello")},
        {s.Right(-2), _T("")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(MfcString, FindAndReverseFind)
{
    const CString s(_T("a.b.c"));
    EXPECT_EQ(s.Find('.'), 1);
    // Starting at index 2 skips the first dot; a start past the end or below 0 finds nothing.
    EXPECT_EQ(s.Find('.', 2), 3);
    EXPECT_EQ(s.Find('.', 4), -1);
    EXPECT_EQ(s.Find('.', -1), -1);
    EXPECT_EQ(s.Find('.', 50), -1);
    EXPECT_EQ(s.Find(_T("b.c")), 2);
    EXPECT_EQ(s.Find(_T("x")), -1);
    // An empty search text matches at the start index, here 5, the length itself.
    EXPECT_EQ(s.Find(_T(""), 5), 5);
    EXPECT_EQ(s.Find(static_cast<const XCHAR*>(nullptr)), -1);
    EXPECT_EQ(s.ReverseFind('.'), 3);
    EXPECT_EQ(s.ReverseFind('x'), -1);
    // Returns the first position holding any listed unit: 'b' at 2 comes before 'c' at 4.
    EXPECT_EQ(s.FindOneOf(_T("cb")), 2);
}

TEST(MfcString, TrimReplaceInsertDelete)
{
    // Spaces, tabs, line ends and the trailing U+3000 go from both ends, the inner space stays.
    CString s(_T(" \t x y \r\n\u3000"));
    s.Trim();
    EXPECT_EQ(s, _T("x y"));
    CString t(_T("--a--"));
    t.TrimLeft('-');
    EXPECT_EQ(t, _T("a--"));
    t.TrimRight(_T("-"));
    EXPECT_EQ(t, _T("a"));

    CString r(_T("a.b.c"));
    // Returns the number of replacements: both dots become "::".
    EXPECT_EQ(r.Replace(_T("."), _T("::")), 2);
    EXPECT_EQ(r, _T("a::b::c"));
    // An empty old text replaces nothing, and a null new text deletes every match.
    EXPECT_EQ(r.Replace(_T(""), _T("x")), 0);
    EXPECT_EQ(r.Replace(_T("::"), static_cast<const XCHAR*>(nullptr)), 2);
    EXPECT_EQ(r, _T("abc"));
    EXPECT_EQ(r.Replace('b', 'B'), 1);
    EXPECT_EQ(r, _T("aBc"));
    CString self(_T("aa"));
    EXPECT_EQ(self.Replace(self, _T("b")), 1);  // the old text may be the string itself
    EXPECT_EQ(self, _T("b"));

    CString i(_T("ac"));
    // Insert returns the new length; an index past the end appends and a negative one inserts at
    // the start.
    EXPECT_EQ(i.Insert(1, 'b'), 3);
    EXPECT_EQ(i.Insert(99, _T("d")), 4);
    EXPECT_EQ(i.Insert(-5, _T("_")), 5);
    EXPECT_EQ(i, _T("_abcd"));
    EXPECT_EQ(i.Delete(0), 4);
    // From "abcd", the count 99 is clamped to the two units after index 2, leaving "ab".
    EXPECT_EQ(i.Delete(2, 99), 2);
    EXPECT_EQ(i, _T("ab"));
    // Returns how many units were removed.
    EXPECT_EQ(i.Remove('a'), 1);
}

TEST(MfcString, CompareIsOrdinalByUnit)
{
    EXPECT_LT(CString(_T("B")).Compare(_T("a")), 0);  // 'B' < 'a' in code units
    EXPECT_GT(CString(_T("ab")).Compare(_T("a")), 0);
    EXPECT_EQ(CString(_T("")).Compare(static_cast<const XCHAR*>(nullptr)), 0);
    // Comparison is by code unit: 'Z' is 0x5A, below 0xE4.
    EXPECT_LT(CString(_T("Z")).Compare(CString(_T("\u00e4"))), 0);
    EXPECT_LT(CString(_T("\u4e00")), CString(_T("\uff01")));
    // operator< uses the same ordinal order, so std::map puts "B" first.
    std::map<CString, int> keys{{_T("b"), 2}, {_T("a"), 1}, {_T("B"), 0}};
    EXPECT_EQ(keys.begin()->first, _T("B"));
    EXPECT_EQ(CString(_T("Hello")).CompareNoCase(_T("hELLO")), 0);
    // Case folding reaches past ASCII letters.
    EXPECT_EQ(CString(_T("\u00c4\u0416")).CompareNoCase(_T("\u00e4\u0436")), 0);
    EXPECT_LT(CString(_T("a")).CompareNoCase(_T("B")), 0);
    // A trailing space is not ignored.
    EXPECT_NE(CString(_T("a")).CompareNoCase(_T("a ")), 0);
    CString up(_T("abc\u00e9"));
    EXPECT_EQ(up.MakeUpper(), _T("ABC\u00c9"));
}

TEST(MfcString, BufferReleaseCutsAtFirstNulOrGivenLength)
{
    CString s;
    // ReleaseBuffer without a length ends the text at the first NUL.
    XCHAR* p = s.GetBuffer(10);
    p[0] = 'h';
    p[1] = 'i';
    p[2] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s, _T("hi"));
    EXPECT_EQ(s.GetLength(), 2);
    // The buffer still starts with "hi", so writing units 2 and 3 extends it and ReleaseBuffer(4)
    // keeps exactly four.
    p = s.GetBuffer(4);
    p[2] = 'x';
    p[3] = 'y';
    s.ReleaseBuffer(4);
    EXPECT_EQ(s, _T("hixy"));
    // A request for zero still returns the current four-unit buffer.
    s.GetBuffer(0);
    s.ReleaseBuffer(99);  // clamped to the buffer
    EXPECT_EQ(s.GetLength(), 4);
}

TEST(MfcString, FormatTheFormsThePluginUses)
{
    struct Case {
        CString got;
        const XCHAR* want;
    };
    // Each case formats into a fresh string, so no row sees another's text.
    auto fmt = [](const XCHAR* f, auto... args) {
        CString s;
        s.Format(f, args...);
        return s;
    };
    // Covers flags and widths, 64-bit sizes including the I64 prefix, narrow text through %hs and
    // %S, a null %s printed as "(null)", star width and precision taken from arguments, and stray
    // percent signs copied as text.
    const Case cases[] = {
        {fmt(_T("%d|%i|%u"), -5, 7, 4000000000u), _T("-5|7|4000000000")},
        {fmt(_T("%5d|%-5d|%05d"), 42, 42, 42), _T("   42|42   |00042")},
        {fmt(_T("%x|%X|%08X|%#x"), 255u, 255u, 0xBEEFu, 16u), _T("ff|FF|0000BEEF|0x10")},
        {fmt(_T("%lld|%I64d|%llu"), -9000000000LL, 9000000000LL, 18446744073709551615ULL),
         _T("-9000000000|9000000000|18446744073709551615")},
        {fmt(_T("%s=%s"), _T("\u7aef\u53e3\u53f7"), _T("102")), _T("\u7aef\u53e3\u53f7=102")},
        {fmt(_T("[%6s][%-4s][%.2s]"), _T("ab"), _T("ab"), _T("abcdef")), _T("[    ab][ab  ][ab]")},
        {fmt(_T("%hs|%S"), "narrow", "also"), _T("narrow|also")},
        {fmt(_T("%s"), static_cast<const XCHAR*>(nullptr)), _T("(null)")},
        {fmt(_T("%c%c"), static_cast<int>(u'\u4e2d'), 'x'), _T("\u4e2dx")},
        {fmt(_T("%.3f|%g|%e"), 3.14159, 0.5, 1000.0), _T("3.142|0.5|1.000000e+03")},
        {fmt(_T("%*d|%.*f"), 4, 7, 1, 2.75), _T("   7|2.8")},
        {fmt(_T("100%%")), _T("100%")},
        {fmt(_T("%y|%d"), 3), _T("%y|3")},  // unknown form copied, the argument kept
        {fmt(_T("end%")), _T("end%")},
    };
    // On failure the length is printed, since the text itself may not print readably.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << u16(c.got).size();
    CString a(_T("x="));
    // AppendFormat adds to the existing text instead of replacing it.
    a.AppendFormat(_T("%d"), 1);
    EXPECT_EQ(a, _T("x=1"));
}

TEST(MfcString, ParsesNumbersLikeTheWideCLibrary)
{
    XCHAR* end = nullptr;
    const XCHAR* text = _T("  123abc");
    // Leading spaces are skipped and parsing stops at 'a', so end lands 5 units in.
    EXPECT_EQ(AfxTextToULong(text, &end, 10), 123u);
    EXPECT_EQ(end - text, 5);
    EXPECT_EQ(AfxTextToInt(_T("-42")), -42);
    // Overflow clamps to the largest int, and a non-digit gives 0.
    EXPECT_EQ(AfxTextToInt(_T("99999999999")), 2147483647);
    EXPECT_EQ(AfxTextToInt(_T("\u4e00")), 0);
    // Base 16 accepts the 0x prefix.
    EXPECT_EQ(AfxTextToLong(_T("0x1F"), nullptr, 16), 31);
    EXPECT_DOUBLE_EQ(AfxTextToDouble(_T("2.5e1"), nullptr), 25.0);
}

TEST(MfcString, LoadStringReadsTheResourceHandle)
{
    // Saved so later tests get back the handle they expect.
    const HINSTANCE saved = AfxGetResourceHandle();
#if defined(_WIN32)
    // The language library, which the build puts next to this program.
    WCHAR exe[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
    CString path(exe);
    // Keeps the folder up to and including its last backslash, then adds the library name.
    path = path.Left(path.ReverseFind('\\') + 1) + L"Varnel_Lang.dll";
    const HINSTANCE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
#else
    AfxNativeModule native;
    // The native module maps string ids straight to texts.
    native.strings[7003] = _T("Tag Import");
    const HINSTANCE module = &native;
#endif
    AfxSetResourceHandle(module);
    CString s(_T("old"));
    EXPECT_TRUE(s.LoadString(7003));
    // Either language's text is accepted.
    EXPECT_TRUE(s == _T("Tag Import") || s == _T("\u6807\u7b7e\u5bfc\u5165")) << s.GetLength();
    const CString loaded = s;
    // A missing id returns false and leaves the string as it was.
    EXPECT_FALSE(s.LoadString(7999));
    EXPECT_EQ(s, loaded);  // unchanged
    AfxSetResourceHandle(nullptr);
    // With no resource handle nothing can be loaded.
    EXPECT_FALSE(s.LoadString(7003));
    AfxSetResourceHandle(saved);
#if defined(_WIN32)
    FreeLibrary(module);
#endif
}

}  // namespace
