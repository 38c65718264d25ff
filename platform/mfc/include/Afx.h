// The portable part of the MFC-like layer (see README.md in this folder).
#pragma once

#include "AfxArray.h"
#include "AfxException.h"
#include "AfxMap.h"
#include "AfxObject.h"
#include "AfxResource.h"
#include "AfxString.h"
#include "AfxTypes.h"
