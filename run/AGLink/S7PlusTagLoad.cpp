// S7PlusTagLoad: see S7PlusTagLoad.h.
#include "S7PlusTagLoad.h"

#include "AGLCall.h"

S7PlusTagLoad::S7PlusTagLoad(const std::shared_ptr<AGL_SymbolLoad>& binding, int handle)
    : m_agl(binding), m_nHandle(handle)
{}

S7PlusTagLoad::~S7PlusTagLoad()
{
    // A zero handle or a missing binding frees nothing. Otherwise the handle is freed through the
    // binding it was loaded with.
    if (m_nHandle != 0 && m_agl) AGLFn(m_agl.get()).AGL_Symbolic_FreeHandle(m_nHandle);
}
