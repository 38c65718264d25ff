// The few operating-system services of the tag import, behind one seam:
// win/ImportPlatform.cpp over Win32 (LoadLibraryW, CreateFileW, ...) and
// posix/ImportPlatform.cpp over dlopen and POSIX files for the native build,
// whose tests run the import's code under the sanitizers; ImportPlatform.cpp
// holds the tests' move hook of both. Paths are UTF-16 CString texts; the
// native build hands them to the system as UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Afx.h"

namespace ImportPlatform {

// A loaded library, or null. Natively "AGLink40.dll" in a path is not
// rewritten: callers give the file name of their platform.
void* OpenLibrary(const CString& path);
void* LibrarySymbol(void* module, const char* name);
void CloseLibrary(void* module);

// Milliseconds since the system started (wraps), as GetTickCount.
uint32_t TickCount();

enum class CreateResult {
    Created,
    Exists,
    Failed
};
// Creates an empty file only when no file of that name exists, in one step.
CreateResult CreateNewFile(const CString& path);
// Copies `from` to `to` only when no file of that name exists, never
// overwriting: Created, Exists (nothing written) or Failed (a partly written
// copy is removed again).
CreateResult CopyNewFile(const CString& from, const CString& to);
// Length in bytes, or -1 when there is no such file.
int64_t FileLength(const CString& path);
bool RemoveFile(const CString& path);
// Moves `from` over `to`, replacing it.
bool MoveOver(const CString& from, const CString& to);
// Tests: a hook that sees every MoveOver first and fails it by answering
// false (nothing moved), as another program holding the file open does on
// Windows. Null: none. Answers the hook it replaced.
using MoveHook = std::function<bool(const CString& from, const CString& to)>;
MoveHook SetMoveHook(MoveHook hook);
// The hook set (the platform files' MoveOver asks it).
const MoveHook& CurrentMoveHook();
// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const CString& path, std::vector<uint8_t>& out);
// Replaces the file by the bytes: 0, -1 when it cannot be opened, -2 when the
// bytes were not all written.
int WriteWholeFile(const CString& path, const uint8_t* data, uint64_t size);

}  // namespace ImportPlatform
