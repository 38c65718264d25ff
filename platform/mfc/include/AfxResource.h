// The module whose resources CString::LoadString reads: MFC's resource
// handle, switched with AfxSetResourceHandle (for example to a language
// library) and restored by the caller. Process-wide; the plug-in uses it from
// the host's user-interface thread only.
//
// On Windows a module is a loaded image and strings come from its string
// tables (the thread's resource-language choice picks the table). Natively a
// module is an AfxNativeModule: a string table that tests fill.
#pragma once

#include <map>

#include "AfxString.h"
#include "AfxTypes.h"

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// String id of module into text; FALSE (text unchanged) when the module is
// null or has no such string.
BOOL AfxLoadStringResource(HINSTANCE module, UINT id, CString& text);

// The full path of module's file into path; FALSE (path unchanged) for a
// null module or when the system cannot tell.
BOOL AfxGetModuleFileName(HINSTANCE module, CString& path);

#if !defined(_WIN32)
struct AfxNativeModule {
    CString fileName;  // full path, with '\\' or '/' separators
    std::map<UINT, CString> strings;
};
#endif
