// The plug-in's code page conversions over Win32 (flags 0, no default
// character: what the system cannot convert becomes its replacement
// character).
#include "TextCodePage.h"

#include <climits>

#include "StringConvert.h"

namespace TextCodePage {
namespace {

constexpr UINT kGb18030 = 54936;
constexpr UINT kGbk = 936;

// Maps the plug-in's encoding to a Win32 code page; any encoding other than ansi and utf8 becomes
// GB18030 when the system supports it fully, else GBK.
UINT systemCodePage(Encoding encoding)
{
    switch (encoding) {
        case Encoding::ansi:
            return CP_ACP;
        case Encoding::utf8:
            return CP_UTF8;
        default:
            // The tag library's Windows seam makes the same choice.
            return utils::hasFullGb18030() ? kGb18030 : kGbk;
    }
}

}  // namespace

bool toUtf16(Encoding encoding, const char* in, size_t n, WideText& out)
{
    out.clear();
    if (n == 0) return true;
    // The Win32 calls take the length as int, so longer input is refused rather than cut short.
    if (n > INT_MAX) return false;
    const UINT cp = systemCodePage(encoding);
    // The first call, without a buffer, asks how many UTF-16 units are needed; the second fills a
    // buffer of exactly that size.
    const int units = MultiByteToWideChar(cp, 0, in, static_cast<int>(n), nullptr, 0);
    if (units <= 0) return false;
    out.resize(static_cast<size_t>(units));
    if (MultiByteToWideChar(cp, 0, in, static_cast<int>(n), &out[0], units) != units) {
        // Clearing here keeps the rule that every failure leaves the output empty.
        out.clear();
        return false;
    }
    return true;
}

bool fromUtf16(Encoding encoding, const XCHAR* in, size_t n, std::string& out)
{
    out.clear();
    if (n == 0) return true;
    if (n > INT_MAX) return false;
    const UINT cp = systemCodePage(encoding);
    const int bytes = WideCharToMultiByte(cp, 0, in, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return false;
    out.resize(static_cast<size_t>(bytes));
    if (WideCharToMultiByte(cp, 0, in, static_cast<int>(n), &out[0], bytes, nullptr, nullptr) != bytes) {
        out.clear();
        return false;
    }
    return true;
}

UINT ansiCodePage()
{
    return GetACP();
}

// The ANSI code page cannot be changed through this call, which always reports failure.
bool setAnsiCodePage(UINT)
{
    return false;
}

}  // namespace TextCodePage
