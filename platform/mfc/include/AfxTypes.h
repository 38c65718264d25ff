// Basic types of the MFC-like layer. On Windows they come from <windows.h>;
// natively they are defined here with the same widths, and the character is
// the 16-bit char16_t so that text behaves as UTF-16 on every build.
//
// Write text literals as _T("...") (L"..." on Windows, u"..." natively).
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#  include <windows.h>

#  include <tchar.h>

using XCHAR = wchar_t;
#else

using XCHAR = char16_t;
using TCHAR = char16_t;
using WCHAR = char16_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using BOOL = int;
using LPCTSTR = const XCHAR*;
using LPTSTR = XCHAR*;
using LPCWSTR = const XCHAR*;
using LPWSTR = XCHAR*;
using LPCSTR = const char*;
using LPSTR = char*;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using PUINT = UINT*;

#  ifndef TRUE
#    define TRUE  1
#    define FALSE 0
#  endif
#  define _T(x) u##x

// A module natively: the string table that CString::LoadString reads (see
// AfxResource.h).
struct AfxNativeModule;
using HINSTANCE = AfxNativeModule*;
using HMODULE = AfxNativeModule*;
#endif

static_assert(sizeof(XCHAR) == 2, "the MFC-like layer's character is one UTF-16 unit");
static_assert(sizeof(DWORD) == 4, "DWORD is 32 bits");

// An opaque position inside a collection (CMap).
struct __POSITION {};
using POSITION = __POSITION*;
