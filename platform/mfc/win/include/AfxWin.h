// The window layer of the MFC-like base (Windows builds only): windows and
// message maps, drawing, dialogs and controls.
#pragma once

#include "AfxControls.h"
#include "AfxDialog.h"
#include "AfxGdi.h"
#include "AfxOle.h"
#include "AfxWnd.h"
