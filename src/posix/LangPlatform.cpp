// The native build's stand-in for the language library: a file at the path
// is "loaded" as a module whose string table is the English column of
// lang/LangTable.inc (the table that the Windows library is built from).
#include "LangPlatform.h"

#include <fstream>
#include <map>
#include <memory>

#include "LangStrings.h"
#include "WinStringConvert.h"

namespace LangPlatform {
namespace {

WORD g_uiLanguage = 0x0409;
std::map<HINSTANCE, std::unique_ptr<AfxNativeModule>> g_loaded;

}  // namespace

WORD threadUiLanguage()
{
    return g_uiLanguage;
}

void setThreadUiLanguage(WORD language)
{
    g_uiLanguage = language;
}

HINSTANCE loadLibrary(const CString& path)
{
    std::string file;
    if (WideToUtf8(path, file) != TEXT_CONVERT_OK || !std::ifstream(file).good()) return nullptr;
    auto module = std::make_unique<AfxNativeModule>();
    module->fileName = path;
    size_t count = 0;
    const LangText* texts = LanguageTexts(count);
    for (size_t i = 0; i < count; ++i) module->strings[texts[i].id] = texts[i].english;
    const HINSTANCE handle = module.get();
    g_loaded.emplace(handle, std::move(module));
    return handle;
}

void freeLibrary(HINSTANCE library)
{
    g_loaded.erase(library);
}

int loadedLibraries()
{
    return static_cast<int>(g_loaded.size());
}

}  // namespace LangPlatform
