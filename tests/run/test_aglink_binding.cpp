// The panel's AGLink binding (AGL_SymbolLoad): loading the simulated library
// from a directory, the rule that only a library with all 120 names counts
// as loaded, and libraries that are missing or no libraries at all.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>

#include "AGL_SymbolLoad.h"

namespace {

// Both paths use the same file name. The directories come from build-time macros, and the second
// holds a library that lacks AGL_UnSetPassword.
const std::string kFullLibrary = std::string(AGLSIM_LIBRARY_DIR) + "/libAGLink40.so";
const std::string kIncompleteLibrary = std::string(AGLSIM_MISSING_EXPORT_DIR) + "/libAGLink40.so";

// Creates a uniquely named directory under the system temp path and deletes it with everything in
// it on destruction. Removal errors are caught in an error code, so a failed cleanup does not
// throw.
class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        // Two random draws are joined to make a collision with another run's directory unlikely.
        dir_ = std::filesystem::temp_directory_path() / ("aglbind_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string file(const char* name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

TEST(AGLSymbolLoad, ResolvesAll120NamesFromTheDeviceDirectory)
{
    const std::string path = kFullLibrary;
    auto agl = std::make_shared<AGL_SymbolLoad>(path.c_str());
    // Construction alone opens nothing. Resolution happens only in __LoadDll.
    EXPECT_FALSE(agl->isLoaded());
    EXPECT_EQ(agl->handle(), nullptr);
    EXPECT_EQ(agl->GetFunctions().resolvedCount(), 0u);
    EXPECT_TRUE(agl->__LoadDll());
    EXPECT_TRUE(agl->isLoaded());
    EXPECT_NE(agl->handle(), nullptr);
    // The binding keeps the caller's pointer, so the path string must outlive the binding.
    EXPECT_EQ(agl->libraryPath(), path.c_str());  // borrowed, not copied
    const AGL_PanelFunctionTable& fn = agl->GetFunctions();
    EXPECT_EQ(fn.resolvedCount(), 120u);
    EXPECT_STREQ(AGL_PanelFunctionTable::names()[0], "AGL_SetParas");
    EXPECT_STREQ(AGL_PanelFunctionTable::names()[119], "AGL_Symbolic_SetAccessBufferS7_Date_and_TimeParts");

    // Calls go to the simulated library.
    EXPECT_EQ(fn.AGL_GetDevType(0), 0);
    // Reading back the type set through another export shows that both calls reach the same
    // simulator state.
    EXPECT_EQ(fn.AGL_SetDevType(0, 21), 0);
    EXPECT_EQ(fn.AGL_GetDevType(0), 21);
    EXPECT_EQ(fn.AGL_OpenDevice(0), 0);
    EXPECT_EQ(fn.AGL_DialUp(0, 1, 0), 0);
    EXPECT_EQ(fn.AGL_InitAdapter(0, 1, 0), 0);
    EXPECT_EQ(fn.AGL_ExitAdapter(0, 1, 0), 0);
    EXPECT_EQ(fn.AGL_HangUp(0, 1, 0), 0);
    EXPECT_EQ(fn.AGL_CloseDevice(0), 0);
    char text[257] = {};
    EXPECT_EQ(fn.AGL_GetErrorMsg(-720828, text, 256), 0);
    // Only a non-empty message is required; its wording belongs to the simulator.
    EXPECT_STRNE(text, "");
    EXPECT_EQ(fn.AGL_GetLifelist(0, 0, nullptr, 1, 0), AGL40_E_NOT_SUPPORTED);  // bound, not offered

    // A second load changes nothing.
    void* handle = agl->handle();
    // A repeated load returns true and keeps the handle it already has, without opening the
    // library again.
    EXPECT_TRUE(agl->__LoadDll());
    EXPECT_EQ(agl->handle(), handle);
}

TEST(AGLSymbolLoad, ALibraryMissingOneNameIsNotLoaded)
{
    const std::string path = kIncompleteLibrary;
    AGL_SymbolLoad agl(path.c_str());
    // A single missing name fails the whole load, yet the library stays open and every other name
    // is resolved.
    EXPECT_FALSE(agl.__LoadDll());
    EXPECT_FALSE(agl.isLoaded());
    EXPECT_NE(agl.handle(), nullptr);  // open until the binding goes
    const AGL_PanelFunctionTable& fn = agl.GetFunctions();
    EXPECT_EQ(fn.AGL_UnSetPassword, nullptr);
    EXPECT_EQ(fn.resolvedCount(), 119u);
    // The names after the missing one were still looked up.
    EXPECT_NE(fn.AGL_SSL_SetLibraryPath, nullptr);
    EXPECT_NE(fn.AGL_Symbolic_SetAccessBufferS7_Date_and_TimeParts, nullptr);
}

TEST(AGLSymbolLoad, MissingOrCorruptFilesAreRefusedCleanly)
{
    TempDir dir;
    // The directory is fresh, so this file does not exist yet.
    const std::string missing = dir.file("libAGLink40.so");
    {
        AGL_SymbolLoad agl(missing.c_str());
        EXPECT_FALSE(agl.__LoadDll());
        EXPECT_EQ(agl.handle(), nullptr);
        EXPECT_EQ(agl.GetFunctions().resolvedCount(), 0u);
    }
    // Same path as before, now filled with a file that starts like an ELF image but has no valid
    // contents.
    const std::string corrupt = dir.file("libAGLink40.so");
    {
        std::ofstream f(corrupt, std::ios::binary);
        f << "\x7f"
             "ELF"
          << std::string(200, '\x01');
    }
    {
        AGL_SymbolLoad agl(corrupt.c_str());
        EXPECT_FALSE(agl.__LoadDll());
        EXPECT_FALSE(agl.isLoaded());
        EXPECT_EQ(agl.handle(), nullptr);
    }
    {
        std::ofstream f(corrupt, std::ios::binary | std::ios::trunc);  // a one-byte placeholder
        f << '\0';
    }
    {
        AGL_SymbolLoad agl(corrupt.c_str());
        EXPECT_FALSE(agl.__LoadDll());
        EXPECT_EQ(agl.handle(), nullptr);
    }
    // A null path is refused rather than passed on to the loader.
    AGL_SymbolLoad none(nullptr);
    EXPECT_FALSE(none.__LoadDll());
}

TEST(AGLSymbolLoad, TwoBindingsOfOnePathShareTheLibrary)
{
    const std::string path = kFullLibrary;
    auto first = std::make_shared<AGL_SymbolLoad>(path.c_str());
    auto second = std::make_shared<AGL_SymbolLoad>(path.c_str());
    ASSERT_TRUE(first->__LoadDll());
    ASSERT_TRUE(second->__LoadDll());
    EXPECT_EQ(first->GetFunctions().AGL_GetDevType, second->GetFunctions().AGL_GetDevType);
    AGL_GetDevType_t getDevType = second->GetFunctions().AGL_GetDevType;
    // Library handles are reference counted, so releasing the first binding leaves the shared
    // library mapped for the second. Its earlier function pointers stay callable.
    first.reset();  // closes its reference only
    EXPECT_GE(getDevType(3), 0);
    // Device number 300 is outside the simulator's range and yields AGL40_E_DEVICE_NUMBER.
    EXPECT_EQ(second->GetFunctions().AGL_GetDevType(300), AGL40_E_DEVICE_NUMBER);
}

}  // namespace
