/*
 * Opens the AGLink library at the given path on the first __LoadDll call and fills the function
 * table through dlsym. The binding counts as loaded only when every name resolves, and the
 * destructor closes the library.
 */
#include "AGL_SymbolLoad.h"

#include <dlfcn.h>

AGL_SymbolLoad::AGL_SymbolLoad(const char* libraryPath) : m_pszPath(libraryPath)
{}

AGL_SymbolLoad::~AGL_SymbolLoad()
{
    if (m_hLib) dlclose(m_hLib);
}

bool AGL_SymbolLoad::__LoadDll()
{
    if (m_hLib) return m_bLoaded;  // loaded once; a second call changes nothing
    m_hLib = m_pszPath ? dlopen(m_pszPath, RTLD_NOW) : nullptr;
    if (!m_hLib) return false;
    void* lib = m_hLib;
    size_t found = m_fn.resolve([lib](const char* name) { return dlsym(lib, name); });
    m_bLoaded = found == AGL_PanelFunctionTable::kCount;
    return m_bLoaded;
}
