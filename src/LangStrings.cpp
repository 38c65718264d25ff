#include "LangStrings.h"

#include "LangPlatform.h"
#include "PluginModule.h"

CString LANG_STR_DRVNAME;
CString LANG_STR_TAGINCOMPLETE;
CString LANG_STR_CFGFILEMISSING;
CString LANG_STR_TAGIMPORT;
CString LANG_STR_TAG;
CString LANG_STR_NODEVSELECTED;
CString LANG_STR_INVALIDDEV;
CString LANG_STR_PROPNAME[7];
CString LANG_STR_SWITCHITEM[2];
CString LANG_STR_IMPORTERR[3];
CString LANG_STR_CONNERR[9];

namespace {

const LangText kTexts[] = {
#define LANG_TEXT(id, variable, zh, en) {id, &variable, _T(zh), _T(en)},
#include "LangTable.inc"
#undef LANG_TEXT
};

constexpr WORD kLangChinese = 0x04;
const XCHAR kLibraryName[] = _T("Varnel_Lang.dll");

// Set up with the built-in texts when the library is loaded (after the
// variables above, which this file defines first).
struct BuiltIn {
    BuiltIn() { ResetLanguageStrings(); }
} g_builtIn;

// Restores the resource handle and frees the library, also when loading a
// text throws.
class LibraryScope {
public:
    explicit LibraryScope(HINSTANCE library) : m_library(library), m_saved(AfxGetResourceHandle())
    {
        AfxSetResourceHandle(library);
    }
    ~LibraryScope()
    {
        AfxSetResourceHandle(m_saved);
        LangPlatform::freeLibrary(m_library);
    }
    LibraryScope(const LibraryScope&) = delete;
    LibraryScope& operator=(const LibraryScope&) = delete;

private:
    HINSTANCE m_library;
    HINSTANCE m_saved;
};

}  // namespace

const LangText* LanguageTexts(size_t& count)
{
    count = sizeof kTexts / sizeof kTexts[0];
    return kTexts;
}

void ResetLanguageStrings()
{
    for (const LangText& t : kTexts) *t.variable = t.chinese;
}

HINSTANCE LoadLanguageLibrary()
{
    if ((LangPlatform::threadUiLanguage() & 0x3FF) == kLangChinese) return nullptr;
    // Only next to the plug-in: never a bare name that the system would look
    // for in the host's folder or the current directory.
    const CString path = Plugin::GetPluginFilePath(kLibraryName);
    if (path.IsEmpty()) return nullptr;
    return LangPlatform::loadLibrary(path);
}

int LoadLanguageStrings()
{
    const HINSTANCE library = LoadLanguageLibrary();
    if (library == nullptr) return -1;
    LibraryScope scope(library);
    for (const LangText& t : kTexts) t.variable->LoadString(t.id);  // a missing id leaves the text
    return 0;
}
