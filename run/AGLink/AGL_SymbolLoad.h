// The panel's binding to AGLink: opens "libAGLink40.so" with dlopen and
// resolves the 120 AGLink functions the run-time driver uses into a table
// of function pointers. One object per device, shared through
// std::shared_ptr by everything that calls AGLink for that device.
#pragma once

#include "AGLink40.h"

class AGL_SymbolLoad {
public:
    // libraryPath is borrowed, not copied: it must outlive the binding.
    explicit AGL_SymbolLoad(const char* libraryPath);
    ~AGL_SymbolLoad();

    AGL_SymbolLoad(const AGL_SymbolLoad&) = delete;
    AGL_SymbolLoad& operator=(const AGL_SymbolLoad&) = delete;

    // Opens the library (RTLD_NOW) and looks up every name of the table, in
    // table order, also after a name that is missing. Called once, right
    // after construction. Answers isLoaded().
    bool __LoadDll();

    // True exactly when the library opened and all 120 names resolved.
    bool isLoaded() const { return m_bLoaded; }
    void* handle() const { return m_hLib; }
    const char* libraryPath() const { return m_pszPath; }

    // The resolved functions, each member named like the AGLink function:
    // agl->GetFunctions().AGL_OpenDevice(dev). Call only through a loaded
    // binding; a binding that did not load may hold null members.
    const AGL_PanelFunctionTable& GetFunctions() const { return m_fn; }

private:
    void* m_hLib = nullptr;
    const char* m_pszPath = nullptr;
    bool m_bLoaded = false;
    AGL_PanelFunctionTable m_fn;
};
