/*
 * Initializes OLE at most once per thread, keeping a thread-local flag; a failed attempt leaves it
 * unset, so a later call tries again.
 */
#include "AfxOle.h"

#include <ole2.h>

namespace {
thread_local bool g_oleInitialized = false;
}

BOOL AfxOleInit()
{
    if (g_oleInitialized) return TRUE;
    const HRESULT hr = ::OleInitialize(nullptr);
    g_oleInitialized = SUCCEEDED(hr);
    return g_oleInitialized ? TRUE : FALSE;
}

BOOL AfxOleIsInitialized()
{
    return g_oleInitialized ? TRUE : FALSE;
}
