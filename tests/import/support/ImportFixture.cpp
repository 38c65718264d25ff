// ImportFixture: see ImportFixture.h.
#include "ImportFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

#include "WinStringConvert.h"

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace importtest {

namespace {

CString widen(const std::string& s)
{
    CString out;
    Utf8ToWide(s, out);
    return out;
}

// On Windows this is the running executable's folder with a trailing backslash, using the
// character count GetModuleFileNameW reports as the string length; elsewhere it is empty, and
// callers use build-time folder macros instead.
std::string exeDir()
{
#if defined(_WIN32)
    wchar_t exe[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::filesystem::path p(std::wstring(exe, n));
    return p.parent_path().u8string() + "\\";
#else
    return std::string();
#endif
}

}  // namespace

std::string Utf8Of(const CString& text)
{
    std::string out;
    WideToUtf8(text, out);
    return out;
}

CString WideOf(const std::string& utf8)
{
    return widen(utf8);
}

CString SimLibraryPath()
{
#if defined(_WIN32)
    // On Windows the simulated library is expected next to the test executable; natively it comes
    // from the build's AGLSIM_LIBRARY_DIR.
    return widen(exeDir() + "AGLink40.dll");
#else
    return widen(std::string(AGLSIM_LIBRARY_DIR) + "/libAGLink40.so");
#endif
}

CString IncompleteLibraryPath()
{
#if defined(_WIN32)
    // This is the same file name in a missing_export subfolder, so only the folder tells the two
    // libraries apart.
    return widen(exeDir() + "missing_export\\AGLink40.dll");
#else
    return widen(std::string(AGLSIM_MISSING_EXPORT_DIR) + "/libAGLink40.so");
#endif
}

std::shared_ptr<AGL_SymbolLoad> LoadSim()
{
    const CString path = SimLibraryPath();
    // Every call constructs a new binding that loads the library from that path.
    return std::make_shared<AGL_SymbolLoad>(path.GetString());
}

TempDir::TempDir()
{
    // The folder name joins two random_device draws, so parallel test runs get distinct folders;
    // create_directories does not fail if the folder already exists.
    std::random_device rd;
    const auto dir =
        std::filesystem::temp_directory_path() / ("varnel_import_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    m_dir = dir.u8string();
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing when removal fails, for example
    // on a file still held open.
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::u8path(m_dir), ec);
}

std::string TempDir::file(const std::string& name) const
{
    return (std::filesystem::u8path(m_dir) / std::filesystem::u8path(name)).u8string();
}

CString TempDir::wfile(const std::string& name) const
{
    return widen(file(name));
}

CString TempDir::base() const
{
    // Appending an empty component makes the path end in a separator, e.g.
    // "/tmp/varnel_import_12/".
    return widen((std::filesystem::u8path(m_dir) / "").u8string());
}

std::vector<std::string> TempDir::names() const
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::u8path(m_dir)))
        out.push_back(e.path().filename().u8string());
    // Sorting makes the result independent of the directory iteration order, so tests can compare
    // it to a fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream f(std::filesystem::u8path(path), std::ios::binary);
    f << text;
    // The result reports the stream state after the write: false if the file could not be opened
    // or written. Binary mode writes line ends unchanged.
    return static_cast<bool>(f);
}

std::string CallLog()
{
    int length = 0;
    // This is a two-call protocol: the first call with no buffer only yields the length; the
    // second gets room for that length plus the NUL, and the string is then cut to the length
    // reported.
    SIM_GetCallLog(nullptr, 0, &length);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SIM_GetCallLog(&text[0], length + 1, &length);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::vector<std::string> CallsOf(const std::string& function)
{
    std::vector<std::string> out;
    std::istringstream lines(CallLog());
    std::string line;
    while (std::getline(lines, line))
        if (line.compare(0, function.size() + 1, function + "(") == 0) out.push_back(line);
    return out;
}

void LoadPlc(const std::string& text)
{
    char error[256] = {};
    // ASSERT_EQ in a void function returns only from LoadPlc on failure, with the simulator's
    // error text appended to the failure message.
    ASSERT_EQ(SIM_LoadPlcText(text.c_str(), error, sizeof error), 0) << error;
}

}  // namespace importtest
