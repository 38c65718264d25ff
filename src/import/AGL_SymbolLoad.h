// The plug-in's binding to AGLink: loads "AGLink40.dll" (natively the
// simulated libAGLink40.so) and resolves the plug-in's 228 AGLink functions
// into a table of function pointers. The binding counts as loaded only when
// every name resolved; after every load it switches AGLink's TIA project
// loaders to UTF-8 paths. Made for one import run and held by
// std::shared_ptr; the import's dialogs and the symbol files hold it weakly.
//
// The panel's binding (run/AGLink/AGL_SymbolLoad) shares the name, the
// generated table and the loaded rule; it resolves another list (120 names)
// with dlopen, borrows its path and never unloads early, so the two stay
// separate classes over the one X-macro list of AGLink40.h.
#pragma once

#include "AGLink40.h"
#include "Afx.h"

class AGL_SymbolLoad {
public:
    // Loads the library at path (null: nothing is loaded). Never reports.
    explicit AGL_SymbolLoad(const XCHAR* path);
    // A binding over a table that is already filled, for tests that put a
    // scripted AGLink behind the import: loaded when every entry is set.
    explicit AGL_SymbolLoad(const AGL_PluginFunctionTable& table);
    ~AGL_SymbolLoad();
    AGL_SymbolLoad(const AGL_SymbolLoad&) = delete;
    AGL_SymbolLoad& operator=(const AGL_SymbolLoad&) = delete;

    bool isLoaded() const { return m_bLoaded; }
    // Frees a loaded module and clears the table, the handle and the flag.
    void unloadDll();

    // Call only through a loaded binding.
    const AGL_PluginFunctionTable& GetFunctions() const { return m_fn; }
    void* moduleHandle() const { return m_hModule; }
    // AGLink's answer to switching the TIA project loaders to UTF-8 after the
    // load (0 = paths in UTF-8); -1 when nothing was loaded.
    int utf8Result() const { return m_nUtf8Result; }

private:
    void _EnableUtf8();

    void* m_hModule = nullptr;
    bool m_bLoaded = false;
    int m_nUtf8Result = -1;
    AGL_PluginFunctionTable m_fn;
};
