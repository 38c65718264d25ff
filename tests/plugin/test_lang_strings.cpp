// The UI texts and the language library: built-in Chinese texts, English
// from Varnel_Lang.dll next to the plug-in, no library under a Chinese UI.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "LangPlatform.h"
#include "LangStrings.h"
#include "PluginModule.h"
#include "WinStringConvert.h"

namespace {

// Checks only the primary language, the low ten bits of the thread's UI language id: 0x0804 and
// 0x0404 both mask to 0x04 and count as Chinese, while 0x0409 masks to 0x09 and does not.
bool chineseUi()
{
    return (LangPlatform::threadUiLanguage() & 0x3FF) == 0x04;
}

// Makes the plug-in's module one whose folder holds the language library
// (Windows: the test program's own folder, where the build copies it;
// natively: a temporary folder with a file of that name) and restores the
// previous state afterwards.
class LangFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saves the module and resource handle before anything changes them, and resets the texts
        // so each test starts from the built-in ones whatever an earlier test loaded.
        m_savedModule = Plugin::GetPluginModule();
        m_savedResource = AfxGetResourceHandle();
        ResetLanguageStrings();
#if defined(_WIN32)
        m_module = GetModuleHandleW(nullptr);
#else
        // The fixture's address is part of the folder name, so fixtures alive at the same time
        // never share a folder.
        m_dir = std::filesystem::temp_directory_path() /
                ("varnel_lang_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(m_dir);
        std::ofstream((m_dir / "Varnel_Lang.dll").string()) << "stand-in";
        // The module's file name points inside that folder, so the plug-in's directory resolves to
        // m_dir.
        Utf8ToWide((m_dir / "varnel.so").string(), m_native.fileName);
        m_module = &m_native;
        // A non-Chinese id (0x0409 masks to 0x09), so the English test takes its loading branch
        // natively.
        LangPlatform::setThreadUiLanguage(0x0409);
#endif
        Plugin::SetPluginModule(m_module);
    }
    void TearDown() override
    {
        // Puts back the handles saved in SetUp and resets the texts, so the next test sees neither
        // this test's module nor its loaded English texts.
        Plugin::SetPluginModule(m_savedModule);
        AfxSetResourceHandle(m_savedResource);
        ResetLanguageStrings();
#if !defined(_WIN32)
        // Restores the non-Chinese id, because ChineseUiNeverLoadsTheLibrary changes it.
        LangPlatform::setThreadUiLanguage(0x0409);
        std::filesystem::remove_all(m_dir);
#endif
    }

    // Compares every text variable listed by LanguageTexts with one language's column, streaming
    // the id so a failure names the text.
    void expectAll(bool english)
    {
        size_t count = 0;
        const LangText* texts = LanguageTexts(count);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(*texts[i].variable, english ? texts[i].english : texts[i].chinese) << texts[i].id;
    }

    // Protected so tests can reach it; the saved handles stay private to SetUp and TearDown.
    HINSTANCE m_module = nullptr;

private:
    HINSTANCE m_savedModule = nullptr;
    HINSTANCE m_savedResource = nullptr;
#if !defined(_WIN32)
    std::filesystem::path m_dir;
    AfxNativeModule m_native;
#endif
};

TEST_F(LangFixture, BuiltInTextsAreChinese)
{
    expectAll(false);
    // Spot checks of single entries, including array elements, on top of the table-wide
    // comparison.
    EXPECT_EQ(LANG_STR_DRVNAME, _T("Varnel"));
    EXPECT_EQ(LANG_STR_PROPNAME[4], _T("\u7aef\u53e3\u53f7"));
    EXPECT_EQ(LANG_STR_SWITCHITEM[1], _T("1 - \u5f00\u542f"));
    EXPECT_EQ(LANG_STR_CONNERR[8],
              _T("\u8bf7\u5728\u5f00\u542f[HMI\u5b89\u5168\u901a\u4fe1]\u540e\u91cd\u8bd5\u8fde\u63a5"));
    // The listed ranges add up to 7 + 7 + 2 + 3 + 9 = 28 texts.
    size_t count = 0;
    LanguageTexts(count);
    EXPECT_EQ(count, 28u);  // 7000-7006, 3000-3006, 4000-4001, 9000-9002, 9050-9058
}

TEST_F(LangFixture, EnglishFromTheLibraryUnlessTheUiIsChinese)
{
    // Taken before loading, so the later check proves loading leaves the resource handle as it
    // found it.
    const HINSTANCE resource = AfxGetResourceHandle();
    // Under a Chinese UI the library is refused, LoadLanguageStrings returns -1 and the built-in
    // texts stay, so the English checks are skipped.
    if (chineseUi()) {
        EXPECT_EQ(LoadLanguageLibrary(), nullptr);
        EXPECT_EQ(LoadLanguageStrings(), -1);
        expectAll(false);
        return;
    }
    ASSERT_EQ(LoadLanguageStrings(), 0);
    expectAll(true);
    EXPECT_EQ(LANG_STR_CONNERR[4], _T("PLC password is wrong"));
    EXPECT_EQ(LANG_STR_PROPNAME[6], _T("HMI Secure Communication"));
    EXPECT_EQ(AfxGetResourceHandle(), resource);  // restored
#if defined(_WIN32)
    const CString path = Plugin::GetPluginFilePath(_T("Varnel_Lang.dll"));
    EXPECT_EQ(GetModuleHandleW(path), nullptr);  // freed again
#else
    // The native platform layer counts open libraries; zero means the load was undone after
    // reading the texts.
    EXPECT_EQ(LangPlatform::loadedLibraries(), 0);
#endif
    ASSERT_EQ(LoadLanguageStrings(), 0);  // no guard: loads again
    expectAll(true);
}

#if !defined(_WIN32)
TEST_F(LangFixture, ChineseUiNeverLoadsTheLibrary)
{
    // 0x0804 masks to 0x04, so the library is never opened even though the fixture's folder holds
    // it.
    LangPlatform::setThreadUiLanguage(0x0804);
    EXPECT_EQ(LoadLanguageLibrary(), nullptr);
    EXPECT_EQ(LoadLanguageStrings(), -1);
    expectAll(false);
    LangPlatform::setThreadUiLanguage(0x0404);  // any Chinese sublanguage
    EXPECT_EQ(LoadLanguageStrings(), -1);
}
#endif

TEST_F(LangFixture, WithoutTheLibraryTheBuiltInTextsStay)
{
    Plugin::SetPluginModule(nullptr);  // folder unknown: no search elsewhere
    EXPECT_EQ(LoadLanguageStrings(), -1);
    expectAll(false);
#if defined(_WIN32)
    Plugin::SetPluginModule(GetModuleHandleW(L"kernel32.dll"));  // a folder without the library
#else
    AfxNativeModule elsewhere;
    // A module in a folder that does not exist, so no library can be found beside it.
    elsewhere.fileName = _T("/nonexistent-folder/varnel.so");
    Plugin::SetPluginModule(&elsewhere);
#endif
    EXPECT_EQ(LoadLanguageStrings(), -1);
    expectAll(false);
}

TEST_F(LangFixture, PluginFilesAreFoundNextToThePlugin)
{
    // The directory ends with a separator so a file name can be joined to it by plain
    // concatenation.
    const CString dir = Plugin::GetPluginDirectory();
    ASSERT_FALSE(dir.IsEmpty());
    const XCHAR last = dir.GetAt(dir.GetLength() - 1);
    EXPECT_TRUE(last == '\\' || last == '/');
    EXPECT_EQ(Plugin::GetPluginFilePath(_T("x.bin")), dir + _T("x.bin"));
    // Without a module both the directory and any file path come back empty.
    Plugin::SetPluginModule(nullptr);
    EXPECT_TRUE(Plugin::GetPluginDirectory().IsEmpty());
    EXPECT_TRUE(Plugin::GetPluginFilePath(_T("x.bin")).IsEmpty());
}

#if defined(_WIN32)
// The text of string id in the library's table of one language, read from
// the resource block itself (16 counted strings per block).
bool tableText(HMODULE library, UINT id, WORD language, CString& text)
{
    // String resources (type 6) are stored in blocks of 16: id 7003 lives in block 7003 / 16 + 1 =
    // 438 at position 7003 % 16 = 11.
    const HRSRC block = FindResourceExW(library, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(id / 16 + 1), language);
    if (block == nullptr) return false;
    const auto* p = static_cast<const WCHAR*>(LockResource(LoadResource(library, block)));
    const DWORD size = SizeofResource(library, block) / sizeof(WCHAR);
    DWORD at = 0;
    // Each entry is a length unit followed by that many units, so each skip advances by 1 +
    // length; the bound check keeps a short block from being read past its end.
    for (UINT i = 0; i < id % 16; ++i) {
        if (at >= size) return false;
        at += 1 + p[at];
    }
    // A zero length means the id has no text; the last test keeps the whole text inside the block.
    if (at >= size || p[at] == 0 || at + 1 + p[at] > size) return false;
    // Entries carry no terminating NUL, so the text is copied by its counted length.
    text = CString(p + at + 1, p[at]);
    return true;
}

TEST_F(LangFixture, LibraryHoldsEveryTextInBothLanguagesAndItsVersion)
{
    const CString path = Plugin::GetPluginFilePath(_T("Varnel_Lang.dll"));
    // Loaded as a data file, so only its resources are mapped and none of its code runs.
    const HMODULE library = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(library, nullptr);
    size_t count = 0;
    const LangText* texts = LanguageTexts(count);
    for (size_t i = 0; i < count; ++i) {
        CString en, zh;
        // Each id must exist in both language tables and match the corresponding built-in column.
        EXPECT_TRUE(tableText(library, texts[i].id, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), en)) << texts[i].id;
        EXPECT_TRUE(tableText(library, texts[i].id, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), zh))
            << texts[i].id;
        EXPECT_EQ(en, texts[i].english) << texts[i].id;
        EXPECT_EQ(zh, texts[i].chinese) << texts[i].id;
    }
    // Resource 1 of type 16, the version resource.
    const HRSRC version = FindResourceW(library, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));
    ASSERT_NE(version, nullptr);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(library, version)));
    const DWORD size = SizeofResource(library, version);
    bool found = false;
    // Scans in 4-byte steps for the fixed-info signature; 52 bytes is that block's size, so a
    // match always lies wholly inside the resource.
    for (DWORD at = 0; at + 52 <= size && !found; at += 4) {
        const auto* words = reinterpret_cast<const DWORD*>(bytes + at);
        if (words[0] != 0xFEEF04BD) continue;  // VS_FIXEDFILEINFO
        found = true;
        EXPECT_EQ(words[2], 0x00010000u);  // file version 1.0
        EXPECT_EQ(words[3], 0x00000000u);  // .0.0
    }
    EXPECT_TRUE(found);
    // Releases the data-file mapping opened above.
    FreeLibrary(library);
}
#endif

}  // namespace
