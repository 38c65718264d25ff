// Helpers shared by the plug-in's tests.
#pragma once

#include "Afx.h"

namespace plugintest {

// Whether f throws MFC's invalid-argument exception (which is then deleted).
template <class F> bool throwsInvalidArg(F f)
{
    try {
        f();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

}  // namespace plugintest
