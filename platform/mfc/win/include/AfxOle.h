// OLE of the window layer: initialisation per thread. The data source and
// drop target classes join with clipboard and drag and drop.
#pragma once

#include "Afx.h"

// OleInitialize for this thread, once; FALSE when it fails.
BOOL AfxOleInit();
// Whether AfxOleInit succeeded on this thread.
BOOL AfxOleIsInitialized();
