// The native build's stand-in for the Win32 code page conversions: iconv,
// with the ANSI code page a setting (1252 unless changed to 936). Like
// Windows with flags 0, what cannot be converted is replaced, one input unit
// at a time: by U+FFFD in UTF-16, by "?" in the ANSI code page and GB18030,
// by the UTF-8 form of U+FFFD in UTF-8.
#include "TextCodePage.h"

#include "IconvConverter.h"

namespace TextCodePage {
namespace {

UINT g_ansiCodePage = 1252;

const char* iconvName(Encoding encoding)
{
    switch (encoding) {
        case Encoding::ansi:
            return g_ansiCodePage == 936 ? "CP936" : "CP1252";
        case Encoding::utf8:
            return "UTF-8";
        default:
            return "GB18030";
    }
}

const char* const kUtf16 = "UTF-16LE";  // XCHAR units, little-endian on the native build's x86_64

}  // namespace

bool toUtf16(Encoding encoding, const char* in, size_t n, WideText& out)
{
    out.clear();
    utils::detail::IconvConverter cd(kUtf16, iconvName(encoding));
    if (!cd.ok()) return false;
    std::string bytes;
    cd.run(in, n, 1, bytes, std::string("\xFD\xFF", 2));
    out.resize(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<XCHAR>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return true;
}

bool fromUtf16(Encoding encoding, const XCHAR* in, size_t n, std::string& out)
{
    out.clear();
    utils::detail::IconvConverter cd(iconvName(encoding), kUtf16);
    if (!cd.ok()) return false;
    std::string units(2 * n, '\0');
    for (size_t i = 0; i < n; ++i) {
        units[2 * i] = static_cast<char>(in[i] & 0xFF);
        units[2 * i + 1] = static_cast<char>(in[i] >> 8);
    }
    cd.run(units.data(), units.size(), 2, out, encoding == Encoding::utf8 ? "\xEF\xBF\xBD" : "?");
    return true;
}

UINT ansiCodePage()
{
    return g_ansiCodePage;
}

bool setAnsiCodePage(UINT codePage)
{
    if (codePage != 936 && codePage != 1252) return false;
    g_ansiCodePage = codePage;
    return true;
}

}  // namespace TextCodePage
