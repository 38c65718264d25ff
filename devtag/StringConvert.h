// Conversions between the library's text encodings: GB18030 (called GBK in
// the names), UTF-8 and UTF-16LE.
//
// Each converter takes the input by const reference, replaces the output's
// content and answers the output's new length in its units. Characters that
// cannot be converted (invalid or truncated input, characters the target
// cannot hold) are dropped and the rest is converted. Narrow results end at
// the first zero byte of the converted text; UTF-16 results keep embedded zero
// units.
//
// The int-returning converters cannot tell "empty input" from "failed"; the
// try* variants produce the same output and answer true only when the whole
// input was converted: nothing dropped, nothing cut at a zero byte, the
// converter available.
//
// GbkToUtf8 and Utf8ToGbk have the signature of the codec callbacks that the
// readers take (int (const std::string&, std::string&)).
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "DevTextSeam.h"

namespace DEVICE {
// Text encoding of a container's names and texts.
enum Encoding_t : uint32_t {
    ENCODING_GBK = 0,  // GB18030
    ENCODING_UTF8 = 1,
};
}  // namespace DEVICE

namespace utils {

// Codec callback: input, output, answers the output length.
using CodecFunction = int (*)(const std::string&, std::string&);

int GbkToUtf8(const std::string& in, std::string& out);
int Utf8ToGbk(const std::string& in, std::string& out);
int UnicodeToGbk(const std::u16string& in, std::string& out);
int UnicodeToUtf8(const std::u16string& in, std::string& out);
int GbkToUnicode(const std::string& in, std::u16string& out);
int Utf8ToUnicode(const std::string& in, std::u16string& out);

bool tryGbkToUtf8(const std::string& in, std::string& out);
bool tryUtf8ToGbk(const std::string& in, std::string& out);
bool tryUnicodeToGbk(const std::u16string& in, std::string& out);
bool tryUnicodeToUtf8(const std::u16string& in, std::string& out);
bool tryGbkToUnicode(const std::string& in, std::u16string& out);
bool tryUtf8ToUnicode(const std::string& in, std::u16string& out);

// Whether this build converts the four-byte GB18030 range (false where the
// platform offers only GBK, as Windows without code page 54936 does).
bool hasFullGb18030();

// The UTF-16 converters for any other 16-bit unit type (wchar_t on Windows,
// unsigned short): the same conversion, copied unit for unit.
template <class Ch>
using if_other_utf16_t = std::enable_if_t<sizeof(Ch) == 2 && !std::is_same<Ch, char16_t>::value, int>;

template <class Ch, if_other_utf16_t<Ch> = 0> int UnicodeToGbk(const std::basic_string<Ch>& in, std::string& out)
{
    return UnicodeToGbk(std::u16string(in.begin(), in.end()), out);
}
template <class Ch, if_other_utf16_t<Ch> = 0> int UnicodeToUtf8(const std::basic_string<Ch>& in, std::string& out)
{
    return UnicodeToUtf8(std::u16string(in.begin(), in.end()), out);
}
template <class Ch, if_other_utf16_t<Ch> = 0> int GbkToUnicode(const std::string& in, std::basic_string<Ch>& out)
{
    std::u16string tmp;
    const int n = GbkToUnicode(in, tmp);
    out.assign(tmp.begin(), tmp.end());
    return n;
}
template <class Ch, if_other_utf16_t<Ch> = 0> int Utf8ToUnicode(const std::string& in, std::basic_string<Ch>& out)
{
    std::u16string tmp;
    const int n = Utf8ToUnicode(in, tmp);
    out.assign(tmp.begin(), tmp.end());
    return n;
}
template <class Ch, if_other_utf16_t<Ch> = 0> bool tryUnicodeToGbk(const std::basic_string<Ch>& in, std::string& out)
{
    return tryUnicodeToGbk(std::u16string(in.begin(), in.end()), out);
}
template <class Ch, if_other_utf16_t<Ch> = 0> bool tryUnicodeToUtf8(const std::basic_string<Ch>& in, std::string& out)
{
    return tryUnicodeToUtf8(std::u16string(in.begin(), in.end()), out);
}
template <class Ch, if_other_utf16_t<Ch> = 0> bool tryGbkToUnicode(const std::string& in, std::basic_string<Ch>& out)
{
    std::u16string tmp;
    const bool ok = tryGbkToUnicode(in, tmp);
    out.assign(tmp.begin(), tmp.end());
    return ok;
}
template <class Ch, if_other_utf16_t<Ch> = 0> bool tryUtf8ToUnicode(const std::string& in, std::basic_string<Ch>& out)
{
    std::u16string tmp;
    const bool ok = tryUtf8ToUnicode(in, tmp);
    out.assign(tmp.begin(), tmp.end());
    return ok;
}

}  // namespace utils
