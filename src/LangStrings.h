// The plug-in's UI texts: process-wide CString variables that start with the
// built-in Chinese texts and are refreshed from the language library
// Varnel_Lang.dll (English) by LoadLanguageStrings. Both come from the one
// table lang/LangTable.inc.
#pragma once

#include <cstddef>

#include "Afx.h"

extern CString LANG_STR_DRVNAME;         // 7000
extern CString LANG_STR_TAGINCOMPLETE;   // 7001
extern CString LANG_STR_CFGFILEMISSING;  // 7002
extern CString LANG_STR_TAGIMPORT;       // 7003
extern CString LANG_STR_TAG;             // 7004
extern CString LANG_STR_NODEVSELECTED;   // 7005
extern CString LANG_STR_INVALIDDEV;      // 7006
extern CString LANG_STR_PROPNAME[7];     // 3000 to 3006
extern CString LANG_STR_SWITCHITEM[2];   // 4000, 4001
extern CString LANG_STR_IMPORTERR[3];    // 9000 to 9002
extern CString LANG_STR_CONNERR[9];      // 9050 to 9058

// The language library next to the plug-in, loaded; null under a Chinese UI
// (primary language 4 of the thread's UI language), when the plug-in's own
// folder is unknown, or when loading fails.
HINSTANCE LoadLanguageLibrary();

// -1 when LoadLanguageLibrary gives null (the texts stay as they are);
// otherwise every text the library has is loaded into its variable (the
// resource handle switched to the library meanwhile and restored), the
// library is freed, and the result is 0.
int LoadLanguageStrings();

// Back to the built-in Chinese texts.
void ResetLanguageStrings();

// One row of the table.
struct LangText {
    UINT id;
    CString* variable;
    const XCHAR* chinese;
    const XCHAR* english;
};
const LangText* LanguageTexts(size_t& count);
