// Internal: the platform part of the text converters. StringConvert.cpp does
// UTF-8 <-> UTF-16 itself; GB18030 <-> UTF-16 comes from the configuration's
// seam (iconv on POSIX, the Win32 code page functions on Windows).
#pragma once

#include <cstddef>
#include <string>

namespace utils {
namespace detail {

// Converts n GB18030 bytes to UTF-16 units appended to out. Bytes that do not
// form a convertible character are dropped one at a time and the rest is
// converted. Answers true when nothing was dropped and the converter exists
// (without a converter out stays empty and the answer is false).
bool gb18030ToUtf16(const char* in, size_t n, std::u16string& out);

// Converts n UTF-16 units (well-formed: no lone surrogates) to GB18030 bytes
// appended to out; characters the code page cannot hold are dropped. Answers
// true when nothing was dropped and the converter exists.
bool utf16ToGb18030(const char16_t* in, size_t n, std::string& out);

// Whether the four-byte GB18030 range is converted.
bool fullGb18030();

}  // namespace detail
}  // namespace utils
