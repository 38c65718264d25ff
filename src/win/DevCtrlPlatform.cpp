// The device control's system services over Win32.
#include "DevCtrlPlatform.h"

#include <shellapi.h>

namespace DevCtrlPlatform {

CString HostProgramDirectory()
{
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // Zero means the call failed and MAX_PATH or more means the path was cut short; both give an
    // empty string.
    if (n == 0 || n >= MAX_PATH) return CString();
    const CString full(path);
    const int cut = full.ReverseFind('\\');
    return cut > 0 ? full.Left(cut) : CString();
}

bool OpenDocument(const CString& path)
{
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", path.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteW reports success with a value above 32; smaller values are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace DevCtrlPlatform
