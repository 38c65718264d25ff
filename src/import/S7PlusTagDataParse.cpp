// S7PlusTagDataParse (plug-in): see S7PlusTagDataParse.h.
#include "S7PlusTagDataParse.h"

#include "AGL_SymbolLoad.h"

S7PlusTagDataParse::S7PlusTagDataParse(int symbolHandle, const std::shared_ptr<AGL_SymbolLoad>& binding)
    : m_nSymHandle(symbolHandle), m_agl(binding)
{}

bool S7PlusTagDataParse::isNodeExist(const std::string& path) const
{
    // An unloaded binding answers false; the node and error position are discarded, and only a 0
    // result counts.
    if (!m_agl || !m_agl->isLoaded()) return false;
    int node = 0;
    int errorPos = 0;
    return m_agl->GetFunctions().AGL_Symbolic_GetNodeByPath(m_nSymHandle, path.c_str(), &node, &errorPos) == 0;
}
