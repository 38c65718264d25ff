// S7PlusTagLoad (plug-in): see S7PlusTagLoad.h.
#include "S7PlusTagLoad.h"

#include <string>

#include "AGL_SymbolLoad.h"
#include "WinStringConvert.h"

S7PlusTagLoad::S7PlusTagLoad(const std::shared_ptr<AGL_SymbolLoad>& binding) : m_agl(binding)
{}

S7PlusTagLoad::~S7PlusTagLoad()
{
    _Free();
}

bool S7PlusTagLoad::_Usable() const
{
    return m_agl && m_agl->isLoaded();
}

void S7PlusTagLoad::_Free()
{
    // The handle is reset to 0 even when the binding can no longer free it.
    if (m_nHandle != 0 && _Usable()) m_agl->GetFunctions().AGL_Symbolic_FreeHandle(m_nHandle);
    m_nHandle = 0;
}

int S7PlusTagLoad::loadFromFile(const XCHAR* path)
{
    if (!path || !_Usable()) return -1;
    std::string ansi;
    // The path reaches AGLink in the ANSI code page.
    WideToAnsi(CString(path), ansi);
    // The old symbols are freed before the load, so they are gone even when the load fails.
    _Free();
    return m_agl->GetFunctions().AGL_Symbolic_LoadAGLinkSymbolsFromFile(ansi.c_str(), &m_nHandle);
}

int S7PlusTagLoad::loadFromPlc(int connectionHandle)
{
    if (!_Usable()) return -1;
    // As in loadFromFile, the previous handle is freed before the load.
    _Free();
    return m_agl->GetFunctions().AGL_Symbolic_LoadAGLinkSymbolsFromPLC(connectionHandle, &m_nHandle);
}

int S7PlusTagLoad::loadTiaProject(const XCHAR* path, bool ignoreGroupFolders)
{
    if (!path || !_Usable()) return -1;
    _Free();
    const AGL_PluginFunctionTable& fn = m_agl->GetFunctions();
    std::string narrow;
    // UTF-8 is used only when AGLink accepts it for the TIA project function group; otherwise the
    // ANSI code page is used.
    if (fn.AGL_EnableUTF8SupportForFunctionsGroup(AGL40_UTF8_GROUP_TIA_PROJECT, 0) == 0)
        WideToUtf8(CString(path), narrow);
    else
        WideToAnsi(CString(path), narrow);
    int plcCount = 0;
    int version = 0;
    const int flags = ignoreGroupFolders ? AGL40_TIA_IGNORE_GROUP_FOLDERS : 0;
    // The PLC count and version it reports are discarded.
    return fn.AGL_Symbolic_LoadTIAProjectSymbolsWithFilter(narrow.c_str(), &m_nHandle, nullptr, flags, &plcCount,
                                                           &version);
}

int S7PlusTagLoad::saveToFile(const XCHAR* path, const char* filter)
{
    if (!path || !_Usable()) return -1;
    std::string ansi;
    WideToAnsi(CString(path), ansi);
    const AGL_PluginFunctionTable& fn = m_agl->GetFunctions();
    // The save uses whatever handle is held, also 0; the answer is AGLink's own.
    if (!filter) return fn.AGL_Symbolic_SaveAGLinkSymbolsToFile(m_nHandle, ansi.c_str());
    int found = 0;
    int notFound = 0;
    // The filtered save passes AGL40_FILTER_KEEP_LISTED; the found and not-found counts are
    // dropped.
    return fn.AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter(m_nHandle, ansi.c_str(), filter, AGL40_FILTER_KEEP_LISTED,
                                                             &found, &notFound);
}
