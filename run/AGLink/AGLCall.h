// The AGLink function table of a loaded binding, for the driver's AGLink
// users. Only bindings that loaded (every name resolved) are ever called.
#pragma once

#include "AGL_SymbolLoad.h"

inline const AGL_PanelFunctionTable& AGLFn(const AGL_SymbolLoad* agl)
{
    return agl->GetFunctions();
}
