// ImportPlatform natively: dlopen and POSIX files; paths as UTF-8.
#include "ImportPlatform.h"

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "WinStringConvert.h"

namespace ImportPlatform {

namespace {

// POSIX calls take paths as UTF-8 bytes.
std::string narrow(const CString& path)
{
    std::string out;
    WideToUtf8(path, out);
    return out;
}

}  // namespace

void* OpenLibrary(const CString& path)
{
    // RTLD_NOW resolves every symbol at load time. An unresolved dependency therefore makes this
    // return null instead of failing at the first call.
    return dlopen(narrow(path).c_str(), RTLD_NOW);
}

void* LibrarySymbol(void* module, const char* name)
{
    return module ? dlsym(module, name) : nullptr;
}

void CloseLibrary(void* module)
{
    if (module) dlclose(module);
}

uint32_t TickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Milliseconds on the monotonic clock, truncated to 32 bits, so the value wraps about every
    // 49.7 days.
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

CreateResult CreateNewFile(const CString& path)
{
    // O_EXCL makes open fail with EEXIST when the file exists, so an existing file is never
    // truncated and is reported as Exists.
    const int fd = open(narrow(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
    close(fd);
    return CreateResult::Created;
}

CreateResult CopyNewFile(const CString& from, const CString& to)
{
    const int in = open(narrow(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return CreateResult::Failed;
    const std::string target = narrow(to);
    const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const bool exists = errno == EEXIST;
        close(in);
        return exists ? CreateResult::Exists : CreateResult::Failed;
    }
    bool ok = true;
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(in, chunk, sizeof chunk);
        if (got == 0) break;
        // A short write counts as failure and is not retried.
        if (got < 0 || write(out, chunk, static_cast<size_t>(got)) != got) {
            ok = false;
            break;
        }
    }
    close(in);
    // The result of close is checked too. On any failure the partly written target is removed, so
    // only complete copies remain.
    ok = close(out) == 0 && ok;
    if (!ok) unlink(target.c_str());
    return ok ? CreateResult::Created : CreateResult::Failed;
}

int64_t FileLength(const CString& path)
{
    struct stat st {};
    // Directories and other non-regular files also give -1.
    if (stat(narrow(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool RemoveFile(const CString& path)
{
    return unlink(narrow(path).c_str()) == 0;
}

bool MoveOver(const CString& from, const CString& to)
{
    // An installed hook can veto the move. Otherwise rename replaces an existing target.
    if (const MoveHook& hook = CurrentMoveHook(); hook && !hook(from, to)) return false;
    return rename(narrow(from).c_str(), narrow(to).c_str()) == 0;
}

bool ReadWholeFile(const CString& path, std::vector<uint8_t>& out)
{
    out.clear();
    FILE* f = std::fopen(narrow(path).c_str(), "rb");
    if (!f) return false;
    uint8_t chunk[65536];
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, f);
        out.insert(out.end(), chunk, chunk + n);
        // A short read means end of file or an error, and ferror tells which. On error the partial
        // data is dropped.
        if (n < sizeof chunk) {
            ok = std::ferror(f) == 0;
            break;
        }
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

int WriteWholeFile(const CString& path, const uint8_t* data, uint64_t size)
{
    FILE* f = std::fopen(narrow(path).c_str(), "wb");
    if (!f) return -1;
    // A size of zero writes nothing, so data may then be null. The result is -1 when open fails
    // and -2 when writing or closing fails.
    const bool ok = size == 0 || std::fwrite(data, 1, static_cast<size_t>(size), f) == size;
    const bool closed = std::fclose(f) == 0;
    return ok && closed ? 0 : -2;
}

}  // namespace ImportPlatform
