// Text and compression seam of the run-time configuration of the tag library:
// narrow UTF-8 texts, no compression. The UTF-16 unit type exists for the
// converters of StringConvert.h only.
#pragma once

#include <string>

namespace utils {
using wchar_type = char16_t;  // one UTF-16 code unit
using wstring_type = std::basic_string<wchar_type>;
constexpr bool kHasWideView = false;     // no UTF-16 type list / tree views
constexpr bool kHasCompression = false;  // compressBytes answers unsupported
}  // namespace utils
