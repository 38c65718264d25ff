// A converter between two iconv encodings that goes on past bad input:
// used by the tag library's GB18030 seam and by the plug-in's native text
// conversions.
#pragma once

#include <cerrno>
#include <cstddef>
#include <iconv.h>
#include <string>

namespace utils {
namespace detail {

class IconvConverter {
public:
    IconvConverter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~IconvConverter()
    {
        if (ok()) iconv_close(m_cd);
    }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts [in, in + n) and appends the result to out. On an invalid or
    // incomplete sequence it drops `unit` bytes, appends `replacement` (bytes
    // of the target encoding; none by default) and goes on. Answers false
    // when anything was dropped. Never reads outside [in, in + n).
    bool run(const char* in, size_t n, size_t unit, std::string& out, const std::string& replacement = std::string())
    {
        bool clean = true;
        char* src = const_cast<char*>(in);
        size_t left = n;
        char chunk[1024];
        while (left > 0) {
            char* dst = chunk;
            size_t room = sizeof chunk;
            const size_t r = iconv(m_cd, &src, &left, &dst, &room);
            // iconv's errno before the append: an allocation that succeeds
            // may still leave errno changed (glibc's malloc leaves ENOMEM
            // when the heap cannot grow and it maps the block instead, as
            // under valgrind's small brk segment).
            const int error = r == static_cast<size_t>(-1) ? errno : 0;
            out.append(chunk, static_cast<size_t>(dst - chunk));
            if (r != static_cast<size_t>(-1)) continue;
            if (error == E2BIG) continue;  // chunk full: go on with a fresh one
            // EILSEQ (invalid) or EINVAL (incomplete at the end): drop one
            // unit and resynchronise.
            clean = false;
            const size_t skip = left < unit ? left : unit;
            src += skip;
            left -= skip;
            out += replacement;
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

}  // namespace detail
}  // namespace utils
