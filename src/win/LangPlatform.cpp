/*
 * Thin Win32 wrappers for the thread's UI language and for loading and freeing libraries, where
 * freeing ignores null.
 */
#include "LangPlatform.h"

namespace LangPlatform {

WORD threadUiLanguage()
{
    return GetThreadUILanguage();
}

HINSTANCE loadLibrary(const CString& path)
{
    return LoadLibraryW(path);
}

void freeLibrary(HINSTANCE library)
{
    if (library != nullptr) FreeLibrary(library);
}

}  // namespace LangPlatform
