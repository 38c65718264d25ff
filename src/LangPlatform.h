// Internal: what LangStrings needs from the system. src/win/ uses
// GetThreadUILanguage, LoadLibraryW and FreeLibrary; src/posix/ stands in
// for them (a UI language setting, and a "library" that is the English
// string table of lang/LangTable.inc, loaded when a file exists at the path).
#pragma once

#include "Afx.h"

namespace LangPlatform {

WORD threadUiLanguage();
HINSTANCE loadLibrary(const CString& path);
void freeLibrary(HINSTANCE library);

#if !defined(_WIN32)
void setThreadUiLanguage(WORD language);  // 0x0409 unless changed
int loadedLibraries();
#endif

}  // namespace LangPlatform
