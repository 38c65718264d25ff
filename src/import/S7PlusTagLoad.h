// The plug-in's AGLink symbol holder: one symbol handle loaded from a symbol
// file, from a connected PLC or from a TIA Portal project, and saved to a
// symbol file whole or filtered. The handle is freed on the next load and
// when the holder goes. Every operation answers AGLink's result (0 success),
// -1 for a null path or a binding that is gone or not loaded.
#pragma once

#include <memory>

#include "Afx.h"

class AGL_SymbolLoad;

class S7PlusTagLoad {
public:
    explicit S7PlusTagLoad(const std::shared_ptr<AGL_SymbolLoad>& binding);
    ~S7PlusTagLoad();
    S7PlusTagLoad(const S7PlusTagLoad&) = delete;
    S7PlusTagLoad& operator=(const S7PlusTagLoad&) = delete;

    // The symbol handle (0 = none).
    int getHandle() const { return m_nHandle; }
    // The address of the handle, as the parser takes it.
    int* handleAddress() { return &m_nHandle; }

    int loadFromFile(const XCHAR* path);
    int loadFromPlc(int connectionHandle);
    int loadTiaProject(const XCHAR* path, bool ignoreGroupFolders);
    // A null filter saves everything; any other (also "") the filtered save.
    int saveToFile(const XCHAR* path, const char* filter);

private:
    bool _Usable() const;
    void _Free();

    std::shared_ptr<AGL_SymbolLoad> m_agl;
    int m_nHandle = 0;
};
