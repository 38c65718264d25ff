// ImportPlatform over Win32: LoadLibraryW and the wide file functions.
#include "ImportPlatform.h"

#include <windows.h>

namespace ImportPlatform {

void* OpenLibrary(const CString& path)
{
    // LoadLibraryW gives null on failure, so callers test the handle for null.
    return reinterpret_cast<void*>(LoadLibraryW(path.GetString()));
}

void* LibrarySymbol(void* module, const char* name)
{
    if (!module) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void CloseLibrary(void* module)
{
    if (module) FreeLibrary(static_cast<HMODULE>(module));
}

uint32_t TickCount()
{
    // Milliseconds since system start. The 32-bit count wraps after about 49.7 days, so only
    // differences between two readings stay meaningful across a wrap.
    return static_cast<uint32_t>(GetTickCount());
}

CreateResult CreateNewFile(const CString& path)
{
    // CREATE_NEW fails when the name exists, so this claims a name in one step. The empty file is
    // closed at once.
    HANDLE h = CreateFileW(path.GetString(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        return e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS ? CreateResult::Exists : CreateResult::Failed;
    }
    CloseHandle(h);
    return CreateResult::Created;
}

CreateResult CopyNewFile(const CString& from, const CString& to)
{
    // TRUE makes the copy fail rather than replace an existing target.
    if (CopyFileW(from.GetString(), to.GetString(), TRUE)) return CreateResult::Created;
    const DWORD e = GetLastError();
    return e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS ? CreateResult::Exists : CreateResult::Failed;
}

int64_t FileLength(const CString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.GetString(), GetFileExInfoStandard, &data)) return -1;
    // A directory is treated like a missing file: both give -1.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    // The halves are joined: high 1 and low 5 give 4294967301.
    return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

bool RemoveFile(const CString& path)
{
    return DeleteFileW(path.GetString()) != 0;
}

bool MoveOver(const CString& from, const CString& to)
{
    // A set hook can refuse the move, and then nothing on disk changes. Write-through makes the
    // call return only after the move reaches the disk.
    if (const MoveHook& hook = CurrentMoveHook(); hook && !hook(from, to)) return false;
    return MoveFileExW(from.GetString(), to.GetString(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool ReadWholeFile(const CString& path, std::vector<uint8_t>& out)
{
    out.clear();
    HANDLE h = CreateFileW(path.GetString(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    uint8_t chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h, chunk, sizeof chunk, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        out.insert(out.end(), chunk, chunk + got);
    }
    CloseHandle(h);
    // A read error drops what was already read, so a caller never gets part of a file.
    if (!ok) out.clear();
    return ok;
}

int WriteWholeFile(const CString& path, const uint8_t* data, uint64_t size)
{
    HANDLE h = CreateFileW(path.GetString(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return -1;
    bool ok = true;
    uint64_t done = 0;
    while (ok && done < size) {
        // WriteFile takes a DWORD count, so data goes out in parts of at most 1 GiB: 3 GiB takes
        // three calls.
        const DWORD part = static_cast<DWORD>(size - done > 0x40000000u ? 0x40000000u : size - done);
        DWORD wrote = 0;
        ok = ::WriteFile(h, data + done, part, &wrote, nullptr) && wrote == part;
        done += wrote;
    }
    const bool closed = CloseHandle(h) != 0;
    // 0 means everything was written and closed. -1 means the file could not be opened. -2 means a
    // write failed or came up short, or closing failed.
    return ok && closed ? 0 : -2;
}

}  // namespace ImportPlatform
