/*
 * Converts text between GB18030, UTF-8 and UTF-16. UTF-8 and UTF-16 are converted here, while
 * GB18030 goes through the detail functions, and every GB18030 conversion passes through UTF-16.
 * Each try* function runs its stages into a local result and combines each stage's clean flag. It
 * then cuts narrow results at the first zero byte and swaps the result into out, so out is
 * replaced even when a stage reports a loss. The int forms call the matching try* form, ignore its
 * answer and return the output length, clamped to INT_MAX.
 */
#include "StringConvert.h"

#include <climits>
#include <cstring>

#include "StringConvertImpl.h"

namespace utils {
namespace {

bool isCont(unsigned char b)
{
    // A UTF-8 continuation byte has top bits 10; e.g. 0xA9 & 0xC0 = 0x80 qualifies, 0xC3 & 0xC0 =
    // 0xC0 does not.
    return (b & 0xC0) == 0x80;
}

// UTF-8 -> UTF-16. Bytes that do not start a well-formed sequence (stray
// continuation bytes, overlong forms, surrogates, code points above U+10FFFF,
// truncated sequences) are dropped one at a time.
bool utf8ToUtf16(const std::string& in, std::u16string& out)
{
    bool clean = true;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    // Each input byte yields at most one UTF-16 unit (a 4-byte sequence gives two), so n extra
    // units suffice; out is appended to, not cleared.
    out.reserve(out.size() + n);
    size_t i = 0;
    while (i < n) {
        const unsigned b0 = p[i];
        char32_t cp = 0;
        size_t len = 0;
        if (b0 < 0x80) {
            cp = b0;
            len = 1;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            // Reached only for leads 0xC2-0xDF; 0xC0 and 0xC1 are outside the range because they
            // could only give overlong forms of code points below 0x80.
            if (i + 1 < n && isCont(p[i + 1])) {
                cp = ((b0 & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
                len = 2;
            }
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            if (i + 2 < n && isCont(p[i + 1]) && isCont(p[i + 2])) {
                cp = ((b0 & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
                // A 3-byte form below U+0800 is overlong and U+D800-U+DFFF are surrogates; either
                // leaves len at 0, so only the lead byte is dropped.
                if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) len = 3;
            }
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            if (i + 3 < n && isCont(p[i + 1]) && isCont(p[i + 2]) && isCont(p[i + 3])) {
                cp = ((b0 & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
                // Rejects overlong 4-byte forms and, for lead 0xF4, values above U+10FFFF; e.g. F4
                // 90 80 80 decodes to 0x110000.
                if (cp >= 0x10000 && cp <= 0x10FFFF) len = 4;
            }
        }
        // Only the lead is skipped, so its continuation bytes are then dropped on later rounds as
        // strays, one per iteration.
        if (len == 0) {
            clean = false;
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits into a surrogate pair; e.g. U+1F600: 0x1F600 - 0x10000 = 0xF600, high 0xD800
            // + (0xF600 >> 10) = 0xD83D, low 0xDC00 + (0xF600 & 0x3FF) = 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return clean;
}

// UTF-16 -> UTF-8; lone surrogates are dropped.
bool utf16ToUtf8(const std::u16string& in, std::string& out)
{
    bool clean = true;
    const size_t n = in.size();
    out.reserve(out.size() + n);
    for (size_t i = 0; i < n; ++i) {
        char32_t cp = in[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate pairs only with an immediately following low one; e.g. D83D DE00
            // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++i skips the low unit.
            if (i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
                ++i;
            } else {
                clean = false;
                // An unpaired high surrogate is dropped; the unit after it is still examined on
                // its own.
                continue;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            clean = false;
            continue;
        }
        // Byte count by range: below 0x80 one byte, below 0x800 two, below 0x10000 three, else
        // four; combined pairs reach at most 0x10FFFF, so four bytes suffice.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return clean;
}

// Well-formed copy of a UTF-16 text (lone surrogates dropped).
bool wellFormedUtf16(const std::u16string& in, std::u16string& out)
{
    bool clean = true;
    // Keeps valid pairs and drops lone surrogates, so the GB18030 converter gets the well-formed
    // input its declaration requires.
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t u = in[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                out.push_back(u);
                out.push_back(in[++i]);
            } else {
                clean = false;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            clean = false;
        } else {
            out.push_back(u);
        }
    }
    return clean;
}

// Narrow results end at the first zero byte; false when that cut anything.
bool cutAtNul(std::string& text)
{
    // Applied to narrow results only; tryGbkToUnicode and tryUtf8ToUnicode keep embedded zero
    // units.
    const size_t nul = text.find('\0');
    if (nul == std::string::npos) return true;
    text.resize(nul);
    return false;
}

int lengthOf(size_t n)
{
    // Clamps sizes above INT_MAX so a length is never returned as a negative number from a
    // narrowing cast.
    return n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

}  // namespace

// ------------------------------------------------------------ checked forms

bool tryGbkToUtf8(const std::string& in, std::string& out)
{
    std::u16string wide;
    bool ok = detail::gb18030ToUtf16(in.data(), in.size(), wide);
    std::string result;
    // The call stands before && ok so it runs even after an earlier stage failed; written as ok &&
    // call it would be skipped and result would stay empty.
    ok = utf16ToUtf8(wide, result) && ok;
    ok = cutAtNul(result) && ok;
    // Swapping in a local result replaces out's old content, because the helpers append to
    // whatever string they receive.
    out.swap(result);
    return ok;
}

bool tryUtf8ToGbk(const std::string& in, std::string& out)
{
    std::u16string wide;
    bool ok = utf8ToUtf16(in, wide);
    std::string result;
    ok = detail::utf16ToGb18030(wide.data(), wide.size(), result) && ok;
    ok = cutAtNul(result) && ok;
    out.swap(result);
    return ok;
}

bool tryUnicodeToGbk(const std::u16string& in, std::string& out)
{
    std::u16string wide;
    bool ok = wellFormedUtf16(in, wide);
    std::string result;
    ok = detail::utf16ToGb18030(wide.data(), wide.size(), result) && ok;
    ok = cutAtNul(result) && ok;
    out.swap(result);
    return ok;
}

bool tryUnicodeToUtf8(const std::u16string& in, std::string& out)
{
    std::string result;
    bool ok = utf16ToUtf8(in, result);
    ok = cutAtNul(result) && ok;
    out.swap(result);
    return ok;
}

bool tryGbkToUnicode(const std::string& in, std::u16string& out)
{
    std::u16string result;
    const bool ok = detail::gb18030ToUtf16(in.data(), in.size(), result);
    out.swap(result);
    return ok;
}

bool tryUtf8ToUnicode(const std::string& in, std::u16string& out)
{
    std::u16string result;
    const bool ok = utf8ToUtf16(in, result);
    out.swap(result);
    return ok;
}

// ------------------------------------------------------- the classic forms

int GbkToUtf8(const std::string& in, std::string& out)
{
    // The try form's answer is discarded, so 0 means either empty input or nothing convertible.
    tryGbkToUtf8(in, out);
    return lengthOf(out.size());
}

int Utf8ToGbk(const std::string& in, std::string& out)
{
    tryUtf8ToGbk(in, out);
    return lengthOf(out.size());
}

int UnicodeToGbk(const std::u16string& in, std::string& out)
{
    tryUnicodeToGbk(in, out);
    return lengthOf(out.size());
}

int UnicodeToUtf8(const std::u16string& in, std::string& out)
{
    tryUnicodeToUtf8(in, out);
    return lengthOf(out.size());
}

int GbkToUnicode(const std::string& in, std::u16string& out)
{
    tryGbkToUnicode(in, out);
    return lengthOf(out.size());
}

int Utf8ToUnicode(const std::string& in, std::u16string& out)
{
    tryUtf8ToUnicode(in, out);
    return lengthOf(out.size());
}

bool hasFullGb18030()
{
    return detail::fullGb18030();
}

}  // namespace utils
