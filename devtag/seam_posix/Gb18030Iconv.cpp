// GB18030 <-> UTF-16 through iconv. Shared by the run-time configuration and
// the plug-in configuration's POSIX build (each includes this file from its
// seam folder).
#include <cerrno>
#include <cstring>
#include <iconv.h>

#include "StringConvertImpl.h"

namespace utils {
namespace detail {
namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok()) iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts [in, in + n); on an invalid or incomplete sequence drops `unit`
    // bytes and goes on. Answers false when anything was dropped.
    bool run(const char* in, size_t n, size_t unit, std::string& out)
    {
        bool clean = true;
        char* src = const_cast<char*>(in);
        size_t left = n;
        char chunk[1024];
        while (left > 0) {
            char* dst = chunk;
            size_t room = sizeof chunk;
            const size_t r = iconv(m_cd, &src, &left, &dst, &room);
            out.append(chunk, static_cast<size_t>(dst - chunk));
            if (r != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;  // chunk full: go on with a fresh one
            // EILSEQ (invalid) or EINVAL (incomplete at the end): drop one
            // unit and resynchronise.
            clean = false;
            const size_t skip = left < unit ? left : unit;
            src += skip;
            left -= skip;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        // Flush any shift state (none for these encodings, but be exact).
        char* dst = chunk;
        size_t room = sizeof chunk;
        iconv(m_cd, nullptr, nullptr, &dst, &room);
        out.append(chunk, static_cast<size_t>(dst - chunk));
        return clean;
    }

private:
    iconv_t m_cd;
};

}  // namespace

bool gb18030ToUtf16(const char* in, size_t n, std::u16string& out)
{
    Iconv cd("UTF-16LE", "GB18030");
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
    Iconv cd("GB18030", "UTF-16LE");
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
    return Iconv("UTF-16LE", "GB18030").ok();
}

}  // namespace detail
}  // namespace utils
