// The device's loaded AGLink symbol table: the symbol handle that
// AGL_Symbolic_LoadAGLinkSymbolsFromFile gave for the device's symbol file,
// with the binding it was loaded through. The handle is freed when the holder
// goes away, so every access built from the symbols (the channel groups'
// TagRWData) must be released before the holder.
#pragma once

#include <memory>

class AGL_SymbolLoad;

class S7PlusTagLoad {
public:
    S7PlusTagLoad(const std::shared_ptr<AGL_SymbolLoad>& binding, int handle);
    ~S7PlusTagLoad();
    S7PlusTagLoad(const S7PlusTagLoad&) = delete;
    S7PlusTagLoad& operator=(const S7PlusTagLoad&) = delete;

    int GetHandle() const { return m_nHandle; }
    const std::shared_ptr<AGL_SymbolLoad>& GetAGL() const { return m_agl; }

private:
    std::shared_ptr<AGL_SymbolLoad> m_agl;
    int m_nHandle;
};
