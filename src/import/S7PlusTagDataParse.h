// The plug-in's reduced symbol parse object: whether a path names a node of
// a loaded symbol table (the symbol files' path check uses it).
#pragma once

#include <memory>
#include <string>

class AGL_SymbolLoad;

class S7PlusTagDataParse {
public:
    S7PlusTagDataParse(int symbolHandle, const std::shared_ptr<AGL_SymbolLoad>& binding);

    // True when AGL_Symbolic_GetNodeByPath finds the path.
    bool isNodeExist(const std::string& path) const;

private:
    int m_nSymHandle;
    std::shared_ptr<AGL_SymbolLoad> m_agl;
};
