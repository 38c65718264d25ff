// Text and compression seam of the plug-in configuration of the tag library:
// adds the UTF-16 view and zlib compression. The UTF-16 unit is wchar_t on
// Windows (the API's own text type) and char16_t elsewhere.
#pragma once

#include <string>

namespace utils {
#if defined(_WIN32)
using wchar_type = wchar_t;
#else
using wchar_type = char16_t;
#endif
static_assert(sizeof(wchar_type) == 2, "UTF-16 code unit");
using wstring_type = std::basic_string<wchar_type>;
constexpr bool kHasWideView = true;
constexpr bool kHasCompression = true;
}  // namespace utils
