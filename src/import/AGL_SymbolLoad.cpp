// AGL_SymbolLoad (plug-in): see AGL_SymbolLoad.h.
#include "AGL_SymbolLoad.h"

#include "ImportPlatform.h"

AGL_SymbolLoad::AGL_SymbolLoad(const XCHAR* path)
{
    if (!path) return;
    m_hModule = ImportPlatform::OpenLibrary(CString(path));
    if (!m_hModule) return;
    void* module = m_hModule;
    const size_t found =
        m_fn.resolve([module](const char* name) { return ImportPlatform::LibrarySymbol(module, name); });
    m_bLoaded = found == AGL_PluginFunctionTable::kCount;
    _EnableUtf8();
}

AGL_SymbolLoad::AGL_SymbolLoad(const AGL_PluginFunctionTable& table) : m_fn(table)
{
    m_bLoaded = m_fn.resolvedCount() == AGL_PluginFunctionTable::kCount;
    _EnableUtf8();
}

AGL_SymbolLoad::~AGL_SymbolLoad()
{
    unloadDll();
}

void AGL_SymbolLoad::unloadDll()
{
    if (m_hModule) ImportPlatform::CloseLibrary(m_hModule);
    m_hModule = nullptr;
    m_fn.clear();
    m_bLoaded = false;
    m_nUtf8Result = -1;
}

// Every load switches the project loaders to UTF-8 paths, so that no flow
// depends on which AGLink call came first.
void AGL_SymbolLoad::_EnableUtf8()
{
    if (!m_bLoaded) return;
    m_nUtf8Result = m_fn.AGL_EnableUTF8SupportForFunctionsGroup(AGL40_UTF8_GROUP_TIA_PROJECT, 0);
}
