/*
 * Implements CString over the standard string m_str of XCHAR units, wrapping most allocating steps
 * in afx_detail::guardAlloc. Index accessors throw through AfxThrowInvalidArgException on a bad
 * index, while the substring, insert and delete helpers clamp their arguments instead. Most
 * members treat a null text pointer as empty text. Case folding covers only ASCII, Latin-1, Greek
 * and Cyrillic; LoadString reads the current resource handle; and the text-to-number functions
 * hand only the leading ASCII run to the C library parsers.
 */
#include "AfxString.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "AfxException.h"
#include "AfxResource.h"

namespace {

using Traits = std::char_traits<XCHAR>;

// Null measures as zero, so callers treat a null text like an empty one.
size_t textLength(const XCHAR* text)
{
    return text == nullptr ? 0 : Traits::length(text);
}

bool isSpace(XCHAR c)
{
    // '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return; 0x3000 is
    // the ideographic space.
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x3000;
}

bool inSet(const XCHAR* set, XCHAR c)
{
    // A null set holds nothing, so spans and trims with a null set stop at once.
    if (set == nullptr) return false;
    for (; *set != 0; ++set)
        if (*set == c) return true;
    return false;
}

// Capitals of ASCII, Latin-1 (but the multiplication sign), Greek and
// Cyrillic fold to their small letters.
XCHAR foldLower(XCHAR c)
{
    // In each listed block the small letter sits 0x20 above its capital, e.g. 'A' 0x41 to 0x61 and
    // Cyrillic 0x410 to 0x430; Cyrillic 0x400 to 0x40F sit 0x50 below theirs, 0x400 going to
    // 0x450.
    const unsigned u = c;
    if (u >= 'A' && u <= 'Z') return static_cast<XCHAR>(u + 0x20);
    if (u < 0x80) return c;
    // 0x3A2 is skipped because it would land on 0x3C2, final sigma.
    if ((u >= 0xC0 && u <= 0xDE && u != 0xD7) || (u >= 0x391 && u <= 0x3A9 && u != 0x3A2) || (u >= 0x410 && u <= 0x42F))
        return static_cast<XCHAR>(u + 0x20);
    if (u >= 0x400 && u <= 0x40F) return static_cast<XCHAR>(u + 0x50);
    return c;
}

XCHAR foldUpper(XCHAR c)
{
    // Mirror of foldLower; final sigma 0x3C2 is left alone, as are 0xDF and 0xFF, which lie
    // outside the shifted ranges.
    const unsigned u = c;
    if (u >= 'a' && u <= 'z') return static_cast<XCHAR>(u - 0x20);
    if (u < 0x80) return c;
    if ((u >= 0xE0 && u <= 0xFE && u != 0xF7) || (u >= 0x3B1 && u <= 0x3C9 && u != 0x3C2) || (u >= 0x430 && u <= 0x44F))
        return static_cast<XCHAR>(u - 0x20);
    if (u >= 0x450 && u <= 0x45F) return static_cast<XCHAR>(u - 0x50);
    return c;
}

int sign(int v)
{
    // Folds any compare result to -1, 0 or 1, so callers can rely on those three values only.
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

}  // namespace

CString::CString(const XCHAR* text)
{
    // A null text leaves the string empty instead of failing.
    if (text != nullptr) afx_detail::guardAlloc([&] { return m_str.assign(text), 0; });
}

CString::CString(const XCHAR* text, int length)
{
    // Non-positive lengths give the empty string; otherwise text must hold at least length units,
    // since they are copied without looking for a terminator.
    if (text != nullptr && length > 0)
        afx_detail::guardAlloc([&] { return m_str.assign(text, static_cast<size_t>(length)), 0; });
}

CString::CString(XCHAR ch, int repeat)
{
    // A zero or negative repeat gives the empty string.
    if (repeat > 0) afx_detail::guardAlloc([&] { return m_str.assign(static_cast<size_t>(repeat), ch), 0; });
}

CString& CString::operator=(const XCHAR* text)
{
    // Null clears, the same rule the constructor keeps.
    if (text == nullptr) {
        m_str.clear();
    } else {
        afx_detail::guardAlloc([&] { return m_str.assign(text), 0; });  // assign copes with text inside m_str
    }
    return *this;
}

CString& CString::operator=(XCHAR ch)
{
    afx_detail::guardAlloc([&] { return m_str.assign(1, ch), 0; });
    return *this;
}

CString& CString::operator+=(const CString& other)
{
    afx_detail::guardAlloc([&] { return m_str.append(other.m_str), 0; });
    return *this;
}

CString& CString::operator+=(const XCHAR* text)
{
    if (text != nullptr) afx_detail::guardAlloc([&] { return m_str.append(text), 0; });
    return *this;
}

CString& CString::operator+=(XCHAR ch)
{
    afx_detail::guardAlloc([&] { return m_str.push_back(ch), 0; });
    return *this;
}

XCHAR CString::GetAt(int index) const
{
    // Out-of-range indices throw, unlike Mid, Left and Right, which clamp.
    if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
    return m_str[static_cast<size_t>(index)];
}

void CString::SetAt(int index, XCHAR ch)
{
    if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
    m_str[static_cast<size_t>(index)] = ch;
}

int CString::Compare(const XCHAR* text) const
{
    // A null text compares as the empty string, so any non-empty string answers 1 against null.
    static const XCHAR empty[1] = {0};
    return sign(m_str.compare(text == nullptr ? empty : text));
}

int CString::Compare(const CString& other) const
{
    return sign(m_str.compare(other.m_str));
}

int CString::CompareNoCase(const XCHAR* text) const
{
    // Compares folded units over the common prefix; if one is a prefix of the other the shorter
    // sorts first, e.g. "ab" against "ABC" answers -1. The order is by code unit, not by any
    // locale.
    const size_t n = textLength(text);
    const size_t common = std::min(n, m_str.size());
    for (size_t i = 0; i < common; ++i) {
        const XCHAR a = foldLower(m_str[i]), b = foldLower(text[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return m_str.size() == n ? 0 : (m_str.size() < n ? -1 : 1);
}

CString CString::Mid(int first) const
{
    // GetLength() as count always suffices, since the two-argument Mid cuts it to what lies after
    // first.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // Clamps rather than throws: on "hello", Mid(3, 10) gives "lo" and Mid(-2, 2) gives "he".
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    if (first > GetLength()) first = GetLength();
    if (count > GetLength() - first) count = GetLength() - first;
    return CString(m_str.data() + first, count);
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    // Right(3) of "hello" becomes Mid(2, 3), which is "llo"; an overlong count gives the whole
    // string.
    if (count < 0) count = 0;
    if (count > GetLength()) count = GetLength();
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(const XCHAR* set) const
{
    // Counts the leading run of units found in set; a null set gives the empty string.
    int n = 0;
    while (n < GetLength() && inSet(set, m_str[static_cast<size_t>(n)])) ++n;
    return Left(n);
}

CString CString::SpanExcluding(const XCHAR* set) const
{
    // With a null set nothing is excluded, so the whole string comes back.
    int n = 0;
    while (n < GetLength() && !inSet(set, m_str[static_cast<size_t>(n)])) ++n;
    return Left(n);
}

int CString::Find(XCHAR ch, int start) const
{
    // A start at or past the end finds nothing, so an empty string always answers -1.
    if (start < 0 || start >= GetLength()) return -1;
    const size_t at = m_str.find(ch, static_cast<size_t>(start));
    return at == StringType::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const XCHAR* text, int start) const
{
    // Unlike the one-unit Find, start may equal the length, where an empty text matches and
    // answers that length; a null text answers -1.
    if (text == nullptr || start < 0 || start > GetLength()) return -1;
    const size_t at = m_str.find(text, static_cast<size_t>(start));
    return at == StringType::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const XCHAR* set) const
{
    for (int i = 0; i < GetLength(); ++i)
        if (inSet(set, m_str[static_cast<size_t>(i)])) return i;
    return -1;
}

int CString::ReverseFind(XCHAR ch) const
{
    // Searches backward from the last unit; there is no start position.
    const size_t at = m_str.rfind(ch);
    return at == StringType::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(XCHAR oldCh, XCHAR newCh)
{
    int count = 0;
    // Counts every replaced unit, even when newCh equals oldCh.
    for (XCHAR& c : m_str)
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    return count;
}

int CString::Replace(const XCHAR* oldText, const XCHAR* newText)
{
    const size_t oldLen = textLength(oldText);
    // An empty or null old text replaces nothing and answers 0.
    if (oldLen == 0) return 0;
    // A null new text deletes each match.
    const StringType with = newText == nullptr ? StringType() : StringType(newText);
    const StringType what(oldText, oldLen);  // copies: either text may lie inside m_str
    StringType result;
    int count = 0;
    size_t from = 0;
    afx_detail::guardAlloc([&] {
        // Searching resumes just after each match, so matches never overlap: "aa" in "aaa" is
        // replaced once and the last 'a' is kept.
        for (size_t at; (at = m_str.find(what, from)) != StringType::npos; from = at + oldLen, ++count)
            result.append(m_str, from, at - from).append(with);
        result.append(m_str, from, StringType::npos);
        return 0;
    });
    // With no match the built copy is dropped and m_str is left untouched.
    if (count > 0) m_str.swap(result);
    return count;
}

int CString::Remove(XCHAR ch)
{
    const size_t before = m_str.size();
    // std::remove shifts the kept units forward and erase cuts the tail; the count is the drop in
    // length.
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, XCHAR ch)
{
    const XCHAR text[2] = {ch, 0};
    // A zero unit would make an empty text and insert nothing, so the length is answered unchanged
    // right away.
    if (ch == 0) return GetLength();
    return Insert(index, text);
}

int CString::Insert(int index, const XCHAR* text)
{
    // The index clamps into 0..GetLength(); the answer is the new length.
    if (index < 0) index = 0;
    if (index > GetLength()) index = GetLength();
    if (text != nullptr) {
        // Copied first because text may point into m_str, which insert can move.
        const StringType copy(text);
        afx_detail::guardAlloc([&] { return m_str.insert(static_cast<size_t>(index), copy), 0; });
    }
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (index < 0) index = 0;
    // erase cuts count to what lies after index, so an overlong count deletes to the end; a
    // non-positive count or an index at or past the end deletes nothing.
    if (count > 0 && index < GetLength()) m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::MakeUpper()
{
    for (XCHAR& c : m_str) c = foldUpper(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (XCHAR& c : m_str) c = foldLower(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::Trim()
{
    TrimRight();
    return TrimLeft();
}

CString& CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_str.size() && isSpace(m_str[n])) ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = m_str.size();
    while (n > 0 && isSpace(m_str[n - 1])) --n;
    m_str.resize(n);
    return *this;
}

CString& CString::Trim(XCHAR ch)
{
    TrimRight(ch);
    return TrimLeft(ch);
}

CString& CString::TrimLeft(XCHAR ch)
{
    // Builds a terminated one-unit set; with ch zero the set is empty and nothing is trimmed.
    const XCHAR set[2] = {ch, 0};
    return TrimLeft(set);
}

CString& CString::TrimRight(XCHAR ch)
{
    const XCHAR set[2] = {ch, 0};
    return TrimRight(set);
}

CString& CString::TrimLeft(const XCHAR* set)
{
    size_t n = 0;
    while (n < m_str.size() && inSet(set, m_str[n])) ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimRight(const XCHAR* set)
{
    size_t n = m_str.size();
    while (n > 0 && inSet(set, m_str[n - 1])) --n;
    m_str.resize(n);
    return *this;
}

XCHAR* CString::GetBuffer(int minLength)
{
    // Only grows: a smaller minLength keeps length and text, and added units are zero. The pointer
    // holds until the next change to the string; ReleaseBuffer sets the final length after
    // writing.
    if (minLength > GetLength())
        afx_detail::guardAlloc([&] { return m_str.resize(static_cast<size_t>(minLength)), 0; });
    return &m_str[0];
}

XCHAR* CString::GetBufferSetLength(int length)
{
    // Unlike GetBuffer this also shrinks, to exactly length units.
    if (length < 0) AfxThrowInvalidArgException();
    afx_detail::guardAlloc([&] { return m_str.resize(static_cast<size_t>(length)), 0; });
    return &m_str[0];
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative newLength measures up to the first zero unit written; either way the length never
    // grows, e.g. ReleaseBuffer(100) on a 10-unit buffer keeps 10.
    size_t n = newLength < 0 ? Traits::length(m_str.c_str()) : static_cast<size_t>(newLength);
    if (n > m_str.size()) n = m_str.size();
    m_str.resize(n);
}

void CString::Format(const XCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const XCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    // FormatV fills a separate string that is then appended, so the existing text stays in front.
    CString more;
    more.FormatV(format, args);
    va_end(args);
    *this += more;
}

BOOL CString::LoadString(UINT id)
{
    CString text;
    // The resource handle is read on each call, so AfxSetResourceHandle steers later loads; on
    // failure the old text is kept.
    if (!AfxLoadStringResource(AfxGetResourceHandle(), id, text)) return FALSE;
    *this = std::move(text);
    return TRUE;
}

// Each operator+ copies its left side and appends the right, so a null text on either side acts as
// empty.
CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    return r += b;
}

CString operator+(const CString& a, const XCHAR* b)
{
    CString r(a);
    return r += b;
}

CString operator+(const XCHAR* a, const CString& b)
{
    CString r(a);
    return r += b;
}

CString operator+(const CString& a, XCHAR b)
{
    CString r(a);
    return r += b;
}

CString operator+(XCHAR a, const CString& b)
{
    CString r(a);
    return r += b;
}

// ------------------------------------------------------------------ numbers

namespace {

// The ASCII prefix of text (parsing stops at the first other unit anyway).
std::string asciiPrefix(const XCHAR* text)
{
    std::string s;
    // Units of 0x80 and above end the copy, so to the parser the text ends there; a null text
    // gives an empty copy.
    if (text != nullptr)
        for (; *text != 0 && static_cast<unsigned>(*text) < 0x80; ++text) s.push_back(static_cast<char>(*text));
    return s;
}

template <class T, class F> T parseWith(const XCHAR* text, XCHAR** end, F parse)
{
    // Each char of the copy stands for one unit of text at the same offset, so the parser's stop
    // offset maps straight back: "42x" stops at 2, making *end text + 2.
    const std::string ascii = asciiPrefix(text);
    char* stop = nullptr;
    const T value = parse(ascii.c_str(), &stop);
    if (end != nullptr) *end = const_cast<XCHAR*>(text) + (stop - ascii.c_str());
    return value;
}

}  // namespace

int AfxTextToInt(const XCHAR* text)
{
    // Values beyond the int range clamp to its limits, e.g. "3000000000" gives 2147483647 where
    // long is wider than int.
    const long v = AfxTextToLong(text, nullptr, 10);
    if (v > 2147483647L) return 2147483647;  // saturates as on Windows
    if (v < -2147483647L - 1) return -2147483647 - 1;
    return static_cast<int>(v);
}

long AfxTextToLong(const XCHAR* text, XCHAR** end, int base)
{
    // base goes to strtol as it is, so 0 takes the base from a 0x or 0 prefix.
    return parseWith<long>(text, end, [base](const char* s, char** e) { return std::strtol(s, e, base); });
}

unsigned long AfxTextToULong(const XCHAR* text, XCHAR** end, int base)
{
    return parseWith<unsigned long>(text, end, [base](const char* s, char** e) { return std::strtoul(s, e, base); });
}

double AfxTextToDouble(const XCHAR* text, XCHAR** end)
{
    return parseWith<double>(text, end, [](const char* s, char** e) { return std::strtod(s, e); });
}
