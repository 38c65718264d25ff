// Fuzz target: the plug-in's text conversions. Every byte input converts
// without reading past its length; an input reported as converted exactly
// converts back to the same bytes, and a UTF-16 text (the bytes taken as
// units) that converts exactly comes back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "WinStringConvert.h"

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

using ToWide = int (*)(const std::string&, CString&);
using FromWide = int (*)(const CString&, std::string&);

void roundTrip(ToWide toWide, FromWide fromWide, const std::string& bytes, const CString& units)
{
    CString wide;
    if (toWide(bytes, wide) == TEXT_CONVERT_OK) {
        std::string back;
        check(fromWide(wide, back) == TEXT_CONVERT_OK && back == bytes);
    }
    std::string narrow;
    if (fromWide(units, narrow) == TEXT_CONVERT_OK) {
        CString back;
        const int result = toWide(narrow, back);
        // NULs inside the text end the converted text: then only a prefix.
        check(units.Find(XCHAR(0)) >= 0 ? back == units.Left(units.Find(XCHAR(0))) : result == TEXT_CONVERT_OK);
        if (units.Find(XCHAR(0)) < 0) check(back == units);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CString units;
    for (size_t i = 0; i + 1 < size; i += 2) units += static_cast<XCHAR>(data[i] | (data[i + 1] << 8));
    roundTrip(Utf8ToWide, WideToUtf8, bytes, units);
    roundTrip(Gb18030ToWide, WideToGb18030, bytes, units);
    for (UINT cp : {1252u, 936u}) {
        SetAnsiCodePage(cp);
        roundTrip(AnsiToWide, WideToAnsi, bytes, units);
    }
    std::string out;
    Gb18030ToUtf8(bytes, out);
    Utf8ToGb18030(bytes, out);
    AnsiToUtf8(bytes, out);
    Utf8ToAnsi(bytes, out);
    return 0;
}
