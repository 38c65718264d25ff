// The simulated AGLink library as the Windows plug-in loads it:
// LoadLibrary of "AGLink40.dll" and GetProcAddress of undecorated names.
#include <windows.h>

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AGLink40.h"

namespace {

// Folder of the running executable plus AGLink40.dll. find_last_of handles either separator; with
// none, npos + 1 wraps to 0 and the bare name is used.
std::string dllPath()
{
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string p(exe, n);
    return p.substr(0, p.find_last_of("\\/") + 1) + "AGLink40.dll";
}

// Each test loads the library afresh and frees it afterwards, so the state of one test does not
// carry into the next.
class Dll : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = LoadLibraryA(dllPath().c_str());
        ASSERT_NE(module_, nullptr) << dllPath();
    }
    void TearDown() override
    {
        if (module_) FreeLibrary(module_);
    }
    // Casts through void* to the requested function pointer type; a name that is not exported
    // gives nullptr.
    template <class T> T proc(const char* name)
    {
        return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }
    HMODULE module_ = nullptr;
};

TEST_F(Dll, ExportsEveryNameOfBothTables)
{
    HMODULE m = module_;
    auto lookup = [m](const char* name) { return reinterpret_cast<void*>(GetProcAddress(m, name)); };
    AGL_PluginFunctionTable plugin;
    // resolve returns how many names the lookup found; these counts mean that every entry of each
    // table was found.
    EXPECT_EQ(plugin.resolve(lookup), 228u);
    AGL_PanelFunctionTable panel;
    EXPECT_EQ(panel.resolve(lookup), 120u);
    // The underscore-prefixed form is absent, so exports carry plain names.
    EXPECT_EQ(proc<void*>("_AGL_OpenDevice"), nullptr);  // no decoration
    EXPECT_NE(proc<void*>("SIM_Reset"), nullptr);

    // Functions of the plug-in's flows answer; spare ones refuse.
    EXPECT_EQ(plugin.AGL_EnableUTF8SupportForFunctionsGroup(8, 0), 0);
    // A function outside the plug-in's flows answers AGL40_E_NOT_SUPPORTED.
    EXPECT_EQ(plugin.AGLSym_OpenProject("x", nullptr), AGL40_E_NOT_SUPPORTED);
    char buf[64];
    int len = 0;
    EXPECT_EQ(plugin.AGL_Symbolic_EscapeString("a b", buf, sizeof buf, &len), 0);
    EXPECT_STREQ(buf, "\"a b\"");
}

TEST_F(Dll, ConnectsAndUploadsSymbols)
{
    using LoadText = int (*)(const char*, char*, int);
    using Reset = int (*)();
    auto reset = proc<Reset>("SIM_Reset");
    auto loadText = proc<LoadText>("SIM_LoadPlcText");
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(loadText, nullptr);
    // Clears earlier simulator state before the PLC text is loaded.
    reset();
    char err[128] = {};
    // On failure the loader writes its message into err, limited to 128 bytes, which the assertion
    // prints.
    ASSERT_EQ(loadText("AGLSIM-PLC 1\nplc \"PLC_W\" { address 10.1.1.1 slot 1 db \"D\" { Int x = 77 } }", err, 128), 0)
        << err;
    HMODULE m = module_;
    AGL_PluginFunctionTable fn;
    fn.resolve([m](const char* name) { return reinterpret_cast<void*>(GetProcAddress(m, name)); });
    ASSERT_EQ(fn.AGL_SetDevType(0, 21), 0);
    std::vector<unsigned char> block(2048);
    // Fetches the default parameter block for device 0, type 21; only PLC number, connection type,
    // IP and port are then patched at their offsets.
    ASSERT_EQ(fn.AGL_GetParas(0, 21, block.data(), 2048), 0);
    uint16_t port = 102, plc = 0;
    std::memcpy(&block[AGL40_PARA_PLCNR], &plc, 2);
    block[AGL40_PARA_CONNTYPE] = AGL40_CONNTYPE_S7PLUS;
    std::memcpy(&block[AGL40_PARA_IPADDR], "10.1.1.1", 8);
    std::memcpy(&block[AGL40_PARA_PORT], &port, 2);
    ASSERT_EQ(fn.AGL_SetParas(0, 21, block.data(), 2048), 0);
    // The device is opened, dialed and its adapter initialised before the connect; the teardown at
    // the end undoes these in reverse order.
    ASSERT_EQ(fn.AGL_OpenDevice(0), 0);
    ASSERT_EQ(fn.AGL_DialUp(0, 1, 0), 0);
    ASSERT_EQ(fn.AGL_InitAdapter(0, 1, 0), 0);
    int conn = -1;
    ASSERT_EQ(fn.AGL_PLCConnectEx(0, 0, 0, 1, &conn, 1, 0), 0);
    int sym = 0;
    ASSERT_EQ(fn.AGL_Symbolic_LoadAGLinkSymbolsFromPLC(conn, &sym), 0);
    int count = 0;
    ASSERT_EQ(fn.AGL_Symbolic_GetChildCount(sym, &count), 0);
    // The root has one child, the only PLC in the loaded text.
    EXPECT_EQ(count, 1);
    int node = 0, pos = 0;
    ASSERT_EQ(fn.AGL_Symbolic_GetNodeByPath(sym, "PLC_W.D.x", &node, &pos), 0);
    char name[32];
    int len = 0;
    ASSERT_EQ(fn.AGL_Symbolic_GetName(node, name, sizeof name, &len), 0);
    EXPECT_STREQ(name, "x");
    EXPECT_EQ(fn.AGL_Symbolic_FreeHandle(sym), 0);
    EXPECT_EQ(fn.AGL_PLCDisconnect(conn, 1, 0), 0);
    EXPECT_EQ(fn.AGL_ExitAdapter(0, 1, 0), 0);
    EXPECT_EQ(fn.AGL_HangUp(0, 1, 0), 0);
    EXPECT_EQ(fn.AGL_CloseDevice(0), 0);
    using Count = int (*)(int);
    // Once everything is freed and closed, the open-handle count for kind 0 is back to zero.
    EXPECT_EQ(proc<Count>("SIM_GetOpenHandleCount")(0), 0);
}

}  // namespace
