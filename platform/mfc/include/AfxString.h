// The plug-in's CString: a UTF-16 text (XCHAR units: wchar_t on Windows,
// char16_t natively) with the members of MFC's wide CString that the plug-in
// uses.
//
// - Comparison (Compare, ==, <) is ordinal by code unit, so CString keys order
//   the same way on every build; CompareNoCase folds ASCII and the Latin-1,
//   Greek and Cyrillic capitals before comparing.
// - Mid/Left/Right clamp their arguments as MFC does; GetAt/SetAt and the
//   index operator throw CInvalidArgException outside the text.
// - Format takes the printf forms of wide MFC code (our own engine, the same
//   on every build): flags "-+ 0#", width and precision (also "*"), length
//   modifiers h hh l ll I64 I32 z j t L, and d i u o x X c C s S f F e E g G
//   a A p %; %s and %ls take a wide text, %hs and %S a narrow one (bytes taken
//   as Latin-1), %c a wide character. An unknown form is copied as it is.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

#include "AfxTypes.h"

class CString {
public:
    using StringType = std::basic_string<XCHAR>;

    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const XCHAR* text);              // null gives the empty text
    CString(const XCHAR* text, int length);  // length units (text may hold NULs)
    explicit CString(XCHAR ch, int repeat = 1);
    explicit CString(const StringType& text) : m_str(text) {}
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const XCHAR* text);
    CString& operator=(XCHAR ch);

    CString& operator+=(const CString& other);
    CString& operator+=(const XCHAR* text);
    CString& operator+=(XCHAR ch);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    XCHAR GetAt(int index) const;
    void SetAt(int index, XCHAR ch);
    XCHAR operator[](int index) const { return GetAt(index); }
    operator const XCHAR*() const { return m_str.c_str(); }
    const XCHAR* GetString() const { return m_str.c_str(); }
    const StringType& str() const { return m_str; }

    int Compare(const XCHAR* text) const;
    int Compare(const CString& other) const;
    int CompareNoCase(const XCHAR* text) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const XCHAR* set) const;
    CString SpanExcluding(const XCHAR* set) const;

    // -1 when absent; a start outside the text finds nothing.
    int Find(XCHAR ch, int start = 0) const;
    int Find(const XCHAR* text, int start = 0) const;
    int FindOneOf(const XCHAR* set) const;
    int ReverseFind(XCHAR ch) const;

    // Number of replacements; an empty or null old text replaces nothing.
    int Replace(XCHAR oldCh, XCHAR newCh);
    int Replace(const XCHAR* oldText, const XCHAR* newText);
    int Remove(XCHAR ch);
    // New length; the index is clamped into [0, length].
    int Insert(int index, XCHAR ch);
    int Insert(int index, const XCHAR* text);
    int Delete(int index, int count = 1);

    CString& MakeUpper();  // ASCII and the ranges CompareNoCase folds
    CString& MakeLower();
    CString& MakeReverse();

    // White space is space, \t, \n, \v, \f, \r and U+3000.
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(XCHAR ch);
    CString& TrimLeft(XCHAR ch);
    CString& TrimRight(XCHAR ch);
    CString& TrimLeft(const XCHAR* set);
    CString& TrimRight(const XCHAR* set);

    // Room for at least minLength units plus a terminator; the text's units
    // stay. ReleaseBuffer(-1) keeps the units up to the first NUL,
    // ReleaseBuffer(n) the first n (n is clamped into the buffer).
    XCHAR* GetBuffer(int minLength = 0);
    XCHAR* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void FreeExtra() { m_str.shrink_to_fit(); }

    void Format(const XCHAR* format, ...);
    void FormatV(const XCHAR* format, va_list args);
    void AppendFormat(const XCHAR* format, ...);

    // The string resource id from the current resource handle
    // (AfxGetResourceHandle); FALSE, text unchanged, when it has none.
    BOOL LoadString(UINT id);

private:
    StringType m_str;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const XCHAR* b);
CString operator+(const XCHAR* a, const CString& b);
CString operator+(const CString& a, XCHAR b);
CString operator+(XCHAR a, const CString& b);

inline bool operator==(const CString& a, const CString& b)
{
    return a.str() == b.str();
}
inline bool operator==(const CString& a, const XCHAR* b)
{
    return a.Compare(b) == 0;
}
inline bool operator==(const XCHAR* a, const CString& b)
{
    return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b)
{
    return !(a == b);
}
inline bool operator!=(const CString& a, const XCHAR* b)
{
    return !(a == b);
}
inline bool operator!=(const XCHAR* a, const CString& b)
{
    return !(a == b);
}
inline bool operator<(const CString& a, const CString& b)
{
    return a.str() < b.str();
}
inline bool operator>(const CString& a, const CString& b)
{
    return b < a;
}
inline bool operator<=(const CString& a, const CString& b)
{
    return !(b < a);
}
inline bool operator>=(const CString& a, const CString& b)
{
    return !(a < b);
}

// Number parsing of the C library's wide forms, for XCHAR texts on every
// build: as _wtoi / wcstol / wcstoul / wcstod (leading white space, sign,
// base prefixes for base 0 and 16; end set to where parsing stopped).
int AfxTextToInt(const XCHAR* text);
long AfxTextToLong(const XCHAR* text, XCHAR** end, int base);
unsigned long AfxTextToULong(const XCHAR* text, XCHAR** end, int base);
double AfxTextToDouble(const XCHAR* text, XCHAR** end);

namespace std {
template <> struct hash<CString> {
    size_t operator()(const CString& s) const noexcept { return hash<CString::StringType>()(s.str()); }
};
}  // namespace std
