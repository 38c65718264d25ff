// GB18030 <-> UTF-16 through the Win32 code page functions. Code page 54936
// is GB18030; where the system lacks it (wine 8) the conversions fall back to
// code page 936 (GBK), which has no four-byte range.
#include <windows.h>

#include "StringConvertImpl.h"

namespace utils {
namespace detail {
namespace {

constexpr UINT kGb18030 = 54936;
constexpr UINT kGbk = 936;

UINT gbCodePage()
{
    static const UINT cp = IsValidCodePage(kGb18030) ? kGb18030 : kGbk;
    return cp;
}

// Bytes of the GB18030 character that starts at p (at most `left` bytes):
// 1, 2 or 4 for a well-formed character, 0 for an invalid or truncated one.
size_t gbCharLength(const unsigned char* p, size_t left)
{
    const unsigned b0 = p[0];
    if (b0 < 0x80) return 1;
    if (b0 == 0x80 || b0 == 0xFF || left < 2) return 0;
    const unsigned b1 = p[1];
    if (b1 >= 0x30 && b1 <= 0x39) {
        if (left < 4) return 0;
        const unsigned b2 = p[2], b3 = p[3];
        return (b2 >= 0x81 && b2 <= 0xFE && b3 >= 0x30 && b3 <= 0x39) ? 4 : 0;
    }
    return ((b1 >= 0x40 && b1 <= 0x7E) || (b1 >= 0x80 && b1 <= 0xFE)) ? 2 : 0;
}

// Whether every character of [p, p + n) has the shape of a GB18030 character
// (code page 936 would also take 0x80 as the euro sign, which GB18030 does not
// have there).
bool wellFormedGb(const unsigned char* p, size_t n)
{
    for (size_t i = 0; i < n;) {
        const size_t len = gbCharLength(p + i, n - i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// Strict conversion of one run of bytes; false when the system refuses any of it.
bool toWideStrict(const char* in, int n, std::u16string& out)
{
    if (n == 0) return true;
    if (!wellFormedGb(reinterpret_cast<const unsigned char*>(in), static_cast<size_t>(n))) return false;
    const int units = MultiByteToWideChar(gbCodePage(), MB_ERR_INVALID_CHARS, in, n, nullptr, 0);
    if (units <= 0) return false;
    std::wstring tmp(static_cast<size_t>(units), L'\0');
    if (MultiByteToWideChar(gbCodePage(), MB_ERR_INVALID_CHARS, in, n, &tmp[0], units) != units) return false;
    out.append(tmp.begin(), tmp.end());
    return true;
}

// Strict conversion of one run of UTF-16 units; false when a character has no
// representation in the code page.
bool toGbStrict(const wchar_t* in, int n, std::string& out)
{
    if (n == 0) return true;
    const UINT cp = gbCodePage();
    BOOL usedDefault = FALSE;
    // Code page 54936 accepts neither a default character nor its report.
    BOOL* report = cp == kGb18030 ? nullptr : &usedDefault;
    const DWORD flags = cp == kGb18030 ? WC_ERR_INVALID_CHARS : 0;
    const int bytes = WideCharToMultiByte(cp, flags, in, n, nullptr, 0, nullptr, report);
    if (bytes <= 0 || usedDefault) return false;
    std::string tmp(static_cast<size_t>(bytes), '\0');
    if (WideCharToMultiByte(cp, flags, in, n, &tmp[0], bytes, nullptr, report) != bytes || usedDefault) return false;
    if (!wellFormedGb(reinterpret_cast<const unsigned char*>(tmp.data()), tmp.size()))
        return false;  // code page 936's euro sign 0x80 is no GB18030 character
    out += tmp;
    return true;
}

}  // namespace

bool gb18030ToUtf16(const char* in, size_t n, std::u16string& out)
{
    if (n > 0x7FFFFFFF) return false;
    if (toWideStrict(in, static_cast<int>(n), out)) return true;
    // Something is invalid: convert character by character, dropping what the
    // system refuses (one byte at a time for malformed bytes).
    bool clean = true;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
    size_t i = 0;
    while (i < n) {
        const size_t len = gbCharLength(p + i, n - i);
        if (len == 0) {
            clean = false;
            ++i;
            continue;
        }
        if (!toWideStrict(in + i, static_cast<int>(len), out)) clean = false;
        i += len;
    }
    return clean;
}

bool utf16ToGb18030(const char16_t* in, size_t n, std::string& out)
{
    if (n > 0x7FFFFFFF) return false;
    const std::wstring wide(in, in + n);
    if (toGbStrict(wide.data(), static_cast<int>(n), out)) return true;
    bool clean = true;
    size_t i = 0;
    while (i < n) {
        const bool pair = i + 1 < n && wide[i] >= 0xD800 && wide[i] <= 0xDBFF;
        const int len = pair ? 2 : 1;
        if (!toGbStrict(wide.data() + i, len, out)) clean = false;
        i += static_cast<size_t>(len);
    }
    return clean;
}

bool fullGb18030()
{
    return gbCodePage() == kGb18030;
}

}  // namespace detail
}  // namespace utils
