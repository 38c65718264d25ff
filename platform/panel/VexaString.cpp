// CString of the panel run time (see VexaMfc.h).
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "VexaMfc.h"

namespace {

// The shared empty string: a header with reference count -1 followed by a NUL.
struct NilString {
    CStringData header;
    char text[4];
};
// nRefs -1 is what the nRefs >= 0 checks below use to recognize the shared empty string and never
// free or write into it.
NilString g_nil = {{-1, 0, 0}, {0, 0, 0, 0}};

int clampLength(std::size_t n)
{
    // The limit is INT_MAX / 2, so the sum of two accepted lengths still fits in int.
    if (n > static_cast<std::size_t>(INT_MAX / 2)) throw std::bad_alloc();
    return static_cast<int>(n);
}

}  // namespace

const char* _afxPchNil = g_nil.text;

// A length of zero or less points at the shared empty string. Otherwise one block holds the
// header, the characters and a NUL, with both lengths set to length. The previous buffer is not
// freed, so callers keep the old pointer and release it afterwards.
void CString::AllocBuffer(int length)
{
    if (length <= 0) {
        m_pchData = const_cast<char*>(_afxPchNil);
        return;
    }
    void* block = std::malloc(sizeof(CStringData) + static_cast<std::size_t>(length) + 1);
    if (block == nullptr) throw std::bad_alloc();
    CStringData* data = static_cast<CStringData*>(block);
    data->nRefs = 1;
    data->nDataLength = length;
    data->nAllocLength = length;
    data->data()[length] = '\0';
    m_pchData = data->data();
}

void CString::Release()
{
    CStringData* data = GetData();
    // The shared empty string is never freed; in every case the object is left empty.
    if (data->nRefs >= 0) std::free(data);
    m_pchData = const_cast<char*>(_afxPchNil);
}

void CString::AssignCopy(const char* text, int length)
{
    if (length <= 0) {
        Release();
        return;
    }
    CStringData* data = GetData();
    // An owned block that is large enough is reused. memmove is used because text may point into
    // this same buffer; for example, TrimLeft on "  ab" copies from two bytes in.
    if (data->nRefs >= 0 && data->nAllocLength >= length) {
        std::memmove(m_pchData, text, static_cast<std::size_t>(length));
        data->nDataLength = length;
        m_pchData[length] = '\0';
        return;
    }
    char* old = m_pchData;
    AllocBuffer(length);
    std::memcpy(m_pchData, text, static_cast<std::size_t>(length));
    CString holder;
    // The old block is freed only after the copy, so text is still readable while it is copied.
    holder.m_pchData = old;  // frees the old block (text may have pointed into it)
}

void CString::ConcatInPlace(const char* text, int length)
{
    if (length <= 0) return;
    int oldLength = GetLength();
    int newLength = clampLength(static_cast<std::size_t>(oldLength) + static_cast<std::size_t>(length));
    CStringData* data = GetData();
    if (data->nRefs >= 0 && data->nAllocLength >= newLength) {
        std::memmove(m_pchData + oldLength, text, static_cast<std::size_t>(length));
        data->nDataLength = newLength;
        m_pchData[newLength] = '\0';
        return;
    }
    char* old = m_pchData;
    // Below 64 characters the capacity is 64; above that it is one and a half times the new
    // length. For example, 60 + 10 gives 70, which is under 64? No, so 70 + 35 = 105.
    int capacity = newLength < 64 ? 64 : newLength + newLength / 2;
    AllocBuffer(capacity);
    std::memcpy(m_pchData, old, static_cast<std::size_t>(oldLength));
    std::memcpy(m_pchData + oldLength, text, static_cast<std::size_t>(length));
    // AllocBuffer set the data length to the capacity, so it is corrected here to the real length.
    GetData()->nDataLength = newLength;
    m_pchData[newLength] = '\0';
    CString holder;
    holder.m_pchData = old;
}

CString::CString(const CString& other) : m_pchData(const_cast<char*>(_afxPchNil))
{
    // Every copy gets its own block sized to the exact length.
    AssignCopy(other.m_pchData, other.GetLength());
}

CString::CString(const char* text) : m_pchData(const_cast<char*>(_afxPchNil))
{
    if (text != nullptr) AssignCopy(text, clampLength(std::strlen(text)));
}

CString::CString(const char* text, int length) : m_pchData(const_cast<char*>(_afxPchNil))
{
    if (text == nullptr || length <= 0) return;
    const void* nul = std::memchr(text, 0, static_cast<std::size_t>(length));
    // Copying stops at the first NUL inside length; for example, ("ab\0cd", 5) gives "ab".
    if (nul != nullptr) length = static_cast<int>(static_cast<const char*>(nul) - text);
    AssignCopy(text, length);
}

CString::CString(char ch, int repeat) : m_pchData(const_cast<char*>(_afxPchNil))
{
    // A NUL character or a repeat of zero or less gives the empty string. AllocBuffer has already
    // written the terminator.
    if (repeat <= 0 || ch == '\0') return;
    AllocBuffer(repeat);
    std::memset(m_pchData, ch, static_cast<std::size_t>(repeat));
}

CString::~CString()
{
    Release();
}

CString& CString::operator=(const CString& other)
{
    if (this != &other) AssignCopy(other.m_pchData, other.GetLength());
    return *this;
}

CString& CString::operator=(const char* text)
{
    if (text == nullptr) {
        Release();
    } else {
        AssignCopy(text, clampLength(std::strlen(text)));
    }
    return *this;
}

CString& CString::operator=(char ch)
{
    char text[2] = {ch, 0};
    // Assigning '\0' gives the empty string, since strlen of the temporary is 0.
    return operator=(text);
}

CString& CString::operator+=(const CString& other)
{
    if (this == &other) {
        // The copy keeps the source apart from the buffer being extended.
        CString copy(other);
        ConcatInPlace(copy.m_pchData, copy.GetLength());
    } else {
        ConcatInPlace(other.m_pchData, other.GetLength());
    }
    return *this;
}

CString& CString::operator+=(const char* text)
{
    if (text != nullptr) ConcatInPlace(text, clampLength(std::strlen(text)));
    return *this;
}

CString& CString::operator+=(char ch)
{
    if (ch != '\0') ConcatInPlace(&ch, 1);
    return *this;
}

void CString::Empty()
{
    Release();
}

char CString::GetAt(int index) const
{
    // An out-of-range index answers '\0' rather than throwing.
    if (index < 0 || index >= GetLength()) return '\0';
    return m_pchData[index];
}

void CString::SetAt(int index, char ch)
{
    if (index < 0 || index >= GetLength()) return;
    if (ch == '\0') {
        // Writing a NUL truncates at that index; for example, "abc" with SetAt(1, '\0') becomes
        // "a". The length check also keeps writes out of the shared empty string, whose length is
        // 0.
        ReleaseBuffer(index);
        return;
    }
    m_pchData[index] = ch;
}

int CString::Compare(const char* text) const
{
    // A null text compares as the empty string.
    return std::strcmp(m_pchData, text ? text : "");
}

int CString::CompareNoCase(const char* text) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_pchData);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
    for (;; ++a, ++b) {
        int ca = std::tolower(*a), cb = std::tolower(*b);
        // This returns the difference of the lowered bytes at the first mismatch, or 0 when both
        // end together.
        if (ca != cb || ca == 0) return ca - cb;
    }
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    int length = GetLength();
    if (first < 0) first = 0;
    // A negative first counts as 0, and a negative count gives empty. For example, "hello".Mid(3,
    // 10) clamps count to 2 and gives "lo".
    if (count < 0 || first >= length) return CString();
    if (count > length - first) count = length - first;
    return CString(m_pchData + first, count);
}

CString CString::Left(int count) const
{
    return Mid(0, count < 0 ? 0 : count);
}

CString CString::Right(int count) const
{
    int length = GetLength();
    if (count <= 0) return CString();
    // When count covers the whole length, a full copy is returned; for example, "hello".Right(2)
    // gives "lo".
    if (count >= length) return *this;
    return CString(m_pchData + length - count, count);
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength() || ch == '\0') return -1;
    const char* p = std::strchr(m_pchData + start, ch);
    return p ? static_cast<int>(p - m_pchData) : -1;
}

int CString::Find(const char* text, int start) const
{
    // start may equal the length here. An empty text then matches at start, because strstr finds
    // "" at its first position.
    if (text == nullptr || start < 0 || start > GetLength()) return -1;
    const char* p = std::strstr(m_pchData + start, text);
    return p ? static_cast<int>(p - m_pchData) : -1;
}

int CString::ReverseFind(char ch) const
{
    if (ch == '\0') return -1;
    const char* p = std::strrchr(m_pchData, ch);
    return p ? static_cast<int>(p - m_pchData) : -1;
}

int CString::Replace(const char* oldText, const char* newText)
{
    if (oldText == nullptr || *oldText == '\0') return 0;
    if (newText == nullptr) newText = "";
    std::size_t oldLength = std::strlen(oldText);
    CString result;
    int count = 0;
    const char* p = m_pchData;
    // Matches are found left to right and never overlap, because the search resumes after each
    // match. For example, replacing "aa" in "aaa" with "b" gives "ba" with a count of 1.
    for (const char* hit; (hit = std::strstr(p, oldText)) != nullptr; p = hit + oldLength) {
        result.ConcatInPlace(p, static_cast<int>(hit - p));
        result += newText;
        ++count;
    }
    // With no match the string is left untouched.
    if (count == 0) return 0;
    result += p;
    *this = result;
    return count;
}

CString& CString::MakeUpper()
{
    // This changes the characters in place. On the shared empty string the loop stops at once, so
    // nothing is written.
    for (char* p = m_pchData; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char* p = m_pchData; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return *this;
}

CString& CString::TrimLeft()
{
    const char* p = m_pchData;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    // p points into this buffer, which takes AssignCopy's memmove path. An all-whitespace string
    // gives length 0 and becomes empty.
    if (p != m_pchData) AssignCopy(p, GetLength() - static_cast<int>(p - m_pchData));
    return *this;
}

CString& CString::TrimRight()
{
    int length = GetLength();
    while (length > 0 && std::isspace(static_cast<unsigned char>(m_pchData[length - 1]))) --length;
    // Truncation happens through ReleaseBuffer, so the block and its capacity are kept.
    if (length != GetLength()) ReleaseBuffer(length);
    return *this;
}

CString& CString::TrimLeft(char ch)
{
    const char* p = m_pchData;
    while (*p && *p == ch) ++p;
    if (p != m_pchData) AssignCopy(p, GetLength() - static_cast<int>(p - m_pchData));
    return *this;
}

CString& CString::TrimRight(char ch)
{
    int length = GetLength();
    while (length > 0 && m_pchData[length - 1] == ch) --length;
    if (length != GetLength()) ReleaseBuffer(length);
    return *this;
}

char* CString::GetBuffer(int minLength)
{
    CStringData* data = GetData();
    // A new block is made only for the shared empty string or when the capacity is below
    // minLength. For example, "ab".GetBuffer(10) allocates 10, copies "ab" and zeroes bytes 2
    // through 10.
    if (data->nRefs < 0 || data->nAllocLength < minLength) {
        int length = GetLength();
        int capacity = minLength > length ? minLength : length;
        if (capacity <= 0) capacity = 1;  // the shared empty string is never handed out
        char* old = m_pchData;
        AllocBuffer(capacity);
        std::memcpy(m_pchData, old, static_cast<std::size_t>(length) + 1);
        std::memset(m_pchData + length, 0, static_cast<std::size_t>(capacity - length) + 1);
        // The length stays at the old content. The caller writes into the buffer and then calls
        // ReleaseBuffer to set the new length.
        GetData()->nDataLength = length;
        CString holder;
        holder.m_pchData = old;
    }
    return m_pchData;
}

char* CString::GetBufferSetLength(int length)
{
    if (length < 0) length = 0;
    // GetBuffer with a length of 0 still yields an owned one-byte block, which ReleaseBuffer(0)
    // leaves empty but owned.
    GetBuffer(length);
    ReleaseBuffer(length);
    return m_pchData;
}

void CString::ReleaseBuffer(int newLength)
{
    CStringData* data = GetData();
    if (data->nRefs < 0) return;
    if (newLength < 0 || newLength > data->nAllocLength) {
        // A negative length or one beyond the capacity means the length is measured with strnlen
        // within the capacity.
        newLength = static_cast<int>(strnlen(m_pchData, static_cast<std::size_t>(data->nAllocLength)));
    }
    data->nDataLength = newLength;
    m_pchData[newLength] = '\0';
}

void CString::Format(const char* format, ...)
{
    if (format == nullptr) {
        Empty();
        return;
    }
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0) {
        va_end(args);
        Empty();
        return;
    }
    // The result is built separately, so the arguments may refer to this same string without being
    // overwritten mid-format.
    CString result;
    result.AllocBuffer(needed);
    std::vsnprintf(result.m_pchData, static_cast<std::size_t>(needed) + 1, format, args);
    va_end(args);
    *this = std::move(result);
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}
bool operator==(const CString& a, const CString& b)
{
    return a.Compare(b) == 0;
}
bool operator==(const CString& a, const char* b)
{
    return a.Compare(b) == 0;
}
bool operator==(const char* a, const CString& b)
{
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b)
{
    return a.Compare(b) != 0;
}
bool operator!=(const CString& a, const char* b)
{
    return a.Compare(b) != 0;
}
bool operator<(const CString& a, const CString& b)
{
    // This orders strings by strcmp, so the comparison is byte-wise and case-sensitive.
    return a.Compare(b) < 0;
}
