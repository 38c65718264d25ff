// GB18030 <-> UTF-16 through iconv. Shared by the run-time configuration and
// the plug-in configuration's POSIX build (each includes this file from its
// seam folder).
#include "IconvConverter.h"
#include "StringConvertImpl.h"

namespace utils {
namespace detail {

bool gb18030ToUtf16(const char* in, size_t n, std::u16string& out)
{
    IconvConverter cd("UTF-16LE", "GB18030");
    if (!cd.ok()) return false;
    std::string bytes;
    const bool clean = cd.run(in, n, 1, bytes);
    const size_t units = bytes.size() / 2;
    const size_t first = out.size();
    out.resize(first + units);
    for (size_t i = 0; i < units; ++i) {
        const unsigned lo = static_cast<unsigned char>(bytes[2 * i]);
        const unsigned hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        out[first + i] = static_cast<char16_t>(lo | (hi << 8));
    }
    return clean;
}

bool utf16ToGb18030(const char16_t* in, size_t n, std::string& out)
{
    IconvConverter cd("GB18030", "UTF-16LE");
    if (!cd.ok()) return false;
    std::string bytes(2 * n, '\0');
    for (size_t i = 0; i < n; ++i) {
        bytes[2 * i] = static_cast<char>(in[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(in[i] >> 8);
    }
    return cd.run(bytes.data(), bytes.size(), 2, out);
}

bool fullGb18030()
{
    return IconvConverter("UTF-16LE", "GB18030").ok();
}

}  // namespace detail
}  // namespace utils
