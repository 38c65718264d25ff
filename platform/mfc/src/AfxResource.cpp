/*
 * Holds one process-wide resource module and reads strings and file paths from a given module: on
 * Windows through LoadStringW and GetModuleFileNameW, elsewhere from the module record's strings
 * map and fileName.
 */
#include "AfxResource.h"

namespace {
HINSTANCE g_resourceHandle = nullptr;
}

HINSTANCE AfxGetResourceHandle()
{
    return g_resourceHandle;
}

void AfxSetResourceHandle(HINSTANCE module)
{
    g_resourceHandle = module;
}

BOOL AfxLoadStringResource(HINSTANCE module, UINT id, CString& text)
{
    if (module == nullptr) return FALSE;
#if defined(_WIN32)
    // With a zero buffer size LoadStringW hands out the resource's own
    // characters (not terminated) and answers their count.
    const wchar_t* chars = nullptr;
    const int n = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&chars), 0);
    if (n <= 0 || chars == nullptr) return FALSE;
    text = CString(chars, n);
    return TRUE;
#else
    const auto it = module->strings.find(id);
    // An unknown id answers FALSE and leaves text as it was.
    if (it == module->strings.end()) return FALSE;
    text = it->second;
    return TRUE;
#endif
}

BOOL AfxGetModuleFileName(HINSTANCE module, CString& path)
{
    if (module == nullptr) return FALSE;  // never the host program's own file
#if defined(_WIN32)
    // Sizes run 260, 520, 1040 and so on up to 33280; an answer equal to the size means the path
    // was cut short, so the next, doubled size is tried.
    for (DWORD size = MAX_PATH; size <= 32768 * 2; size *= 2) {
        CString buffer;
        const DWORD n = GetModuleFileNameW(module, buffer.GetBuffer(static_cast<int>(size)), size);
        if (n == 0) return FALSE;
        if (n < size) {
            buffer.ReleaseBuffer(static_cast<int>(n));
            path = buffer;
            return TRUE;
        }
    }
    return FALSE;
#else
    if (module->fileName.IsEmpty()) return FALSE;
    path = module->fileName;
    return TRUE;
#endif
}
