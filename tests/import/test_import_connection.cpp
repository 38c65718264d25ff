// The plug-in's AGLink binding and PLC connection against the simulated
// library: the 228-name rule, UTF-8 mode after every load, the parameters,
// the connection levels with the connect retries and answers, passwords,
// teardown before a retry, and the settings from the device's properties.
#include <cstring>
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "S7PlusCommunication.h"
#include "S7PlusTagLoad.h"
#include "SiemensS7PlusFileparser.h"
#include "stCallBackImport.h"

using namespace importtest;

namespace {

// The default simulated PLC: its address and slot match the settings in SetUp, and it has a
// password and one data block D.
const char* kPlc = R"(AGLSIM-PLC 1
plc "PLC_1" { address 192.168.0.10 slot 1 password "secret"
  db "D" { Int x = 7 } }
)";
// A PLC at rack 0, slot 0, used to reach the plain connect call.
const char* kPlcRack0 = R"(AGLSIM-PLC 1
plc "PLC_0" { address 192.168.0.20 rack 0 slot 0 db "D" { Int x } }
)";
// A PLC that only accepts secure connections.
const char* kSecurePlc = R"(AGLSIM-PLC 1
plc "Secure" { address 10.0.0.7 secure required db "D" { Int x } }
)";

class Connection : public ::testing::Test {
protected:
    // Every test starts from a reset simulator with the default PLC, a freshly loaded binding,
    // settings aimed at that PLC on port 102, and a cleared call log, so CallsOf counts only the
    // test's own calls.
    void SetUp() override
    {
        SIM_Reset();
        LoadPlc(kPlc);
        agl = LoadSim();
        ASSERT_TRUE(agl->isLoaded());
        config = std::make_shared<S7PlusCommConfig>();
        config->m_strIP = "192.168.0.10";
        config->m_nPort = 102;
        config->m_nSlot = 1;
        config->m_nSendDelay = 1000;
        SIM_EnableCallLog(1);
        SIM_ClearCallLog();
    }
    void TearDown() override { SIM_Reset(); }

    std::shared_ptr<AGL_SymbolLoad> agl;
    std::shared_ptr<S7PlusCommConfig> config;
};

// Two loads in a row: each must resolve every name and switch to UTF-8 on its own.
TEST(Binding, LoadsAll228NamesAndSwitchesToUtf8AfterEveryLoad)
{
    SIM_Reset();
    SIM_EnableCallLog(1);
    SIM_ClearCallLog();
    for (int round = 0; round < 2; ++round) {
        auto agl = LoadSim();
        ASSERT_TRUE(agl->isLoaded());
        EXPECT_EQ(agl->GetFunctions().resolvedCount(), 228u);
        EXPECT_EQ(agl->utf8Result(), 0);
    }
    // One UTF-8 call per load, so two over the two rounds; the first carries the arguments (8, 0)
    // and answered 0.
    const auto calls = CallsOf("AGL_EnableUTF8SupportForFunctionsGroup");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "AGL_EnableUTF8SupportForFunctionsGroup(8, 0) = 0");
    SIM_Reset();
}

TEST(Binding, ALibraryMissingANameOrNoLibraryIsNotLoaded)
{
    // The incomplete library opens as a module but resolves only 227 of the 228 names, which
    // counts as not loaded; unloadDll then frees the module and forgets every resolved name.
    const CString incomplete = IncompleteLibraryPath();
    AGL_SymbolLoad missing(incomplete.GetString());
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_NE(missing.moduleHandle(), nullptr);
    EXPECT_EQ(missing.GetFunctions().resolvedCount(), 227u);
    EXPECT_EQ(missing.utf8Result(), -1);  // nothing is called through it
    missing.unloadDll();
    EXPECT_EQ(missing.moduleHandle(), nullptr);
    EXPECT_EQ(missing.GetFunctions().resolvedCount(), 0u);

    // A path that does not exist and a null path both yield no load.
    AGL_SymbolLoad none(_T("no-such-folder/AGLink40.dll"));
    EXPECT_FALSE(none.isLoaded());
    EXPECT_EQ(none.moduleHandle(), nullptr);
    AGL_SymbolLoad null(static_cast<const XCHAR*>(nullptr));
    EXPECT_FALSE(null.isLoaded());

    // Users of a binding that did not load refuse without calling.
    auto broken = std::make_shared<AGL_SymbolLoad>(incomplete.GetString());
    // Both users check the binding first: the loader answers -1 and initParas answers
    // kParasFailed.
    S7PlusTagLoad loader(broken);
    EXPECT_EQ(loader.loadFromPlc(1), -1);
    S7PlusCommunication comm(broken, std::make_shared<S7PlusCommConfig>());
    EXPECT_EQ(comm.initParas(), S7PlusCommunication::kParasFailed);
}

TEST_F(Connection, SettingsStartClosedAndADestructorWithoutConnectCallsNothing)
{
    // Defaults a new settings object must have: closed, no connection handle, not secure.
    S7PlusCommConfig fresh;
    EXPECT_EQ(fresh.m_eState, LinkLevel::Closed);
    EXPECT_EQ(fresh.m_nConnHandle, -1);
    EXPECT_FALSE(fresh.m_bSecure);
    {
        S7PlusCommunication comm(agl, config);
    }
    // The log was cleared in SetUp, so an empty log shows that constructing and destroying without
    // initParas or Connect makes no library call.
    EXPECT_EQ(CallLog(), "");
    // Without settings initParas refuses and the connection handle stays -1.
    S7PlusCommunication noSettings(agl, nullptr);
    EXPECT_EQ(noSettings.initParas(), S7PlusCommunication::kParasFailed);
    EXPECT_EQ(noSettings.getConnHandle(), -1);
}

TEST_F(Connection, InitParasWritesTheEntryAndConnectUploads)
{
    S7PlusCommunication comm(agl, config);
    ASSERT_EQ(comm.initParas(), 0);
    // initParas wrote device 0's entry; reading it back shows the connection type, address text,
    // port and send delay at their offsets.
    unsigned char block[AGL40_PARAS_SIZE] = {};
    ASSERT_EQ(agl->GetFunctions().AGL_GetParas(0, 21, block, sizeof block), 0);
    EXPECT_EQ(block[AGL40_PARA_CONNTYPE], AGL40_CONNTYPE_S7PLUS);
    EXPECT_STREQ(reinterpret_cast<const char*>(block + AGL40_PARA_IPADDR), "192.168.0.10");
    uint16_t port = 0;
    // memcpy reads the 2-byte port and 4-byte delay from byte offsets without assuming alignment,
    // in the machine's byte order.
    std::memcpy(&port, block + AGL40_PARA_PORT, 2);
    EXPECT_EQ(port, 102);
    uint32_t delay = 0;
    std::memcpy(&delay, block + AGL40_PARA_TIMEOUT_MS, 4);
    EXPECT_EQ(delay, 1000u);

    config->m_strPassword = "secret";
    // With slot 1 Connect uses AGL_PLCConnectEx once and never the plain AGL_PLCConnect, the
    // reverse of the rack 0, slot 0 case.
    ASSERT_EQ(comm.Connect(), 0);
    EXPECT_EQ(comm.getState(), LinkLevel::PlcConnected);
    EXPECT_EQ(CallsOf("AGL_PLCConnectEx").size(), 1u);
    EXPECT_EQ(CallsOf("AGL_PLCConnect").size(), 0u);
    ASSERT_EQ(comm.setPassword(), 0);
    // The password call waits for the send delay; the log masks the text.
    EXPECT_EQ(CallsOf("AGL_SetPassword")[0],
              "AGL_SetPassword(" + std::to_string(comm.getConnHandle()) + ", \"***\", 1000, 0) = 0");
    S7PlusTagLoad loader(agl);
    // The upload goes through the connection handle Connect produced and yields a nonzero symbol
    // handle for the parser.
    EXPECT_EQ(loader.loadFromPlc(comm.getConnHandle()), 0);
    EXPECT_NE(loader.getHandle(), 0);
    // The upload's one PLC, selected without keeping its name, is "PLC".
    SiemensS7Plus::SiemensS7PlusFileparser parser;
    parser.setSymbolLoad(agl);
    ASSERT_EQ(parser.parseSymbols(loader.handleAddress()), 0);
    ASSERT_EQ(parser.getPlcNames().size(), 1u);
    EXPECT_FALSE(parser.isNestedPlc(0));
    ASSERT_EQ(parser.selectPlc(_T("PLC_1"), false), 0);
    EXPECT_EQ(parser.getSelectedPlcName(), CString(_T("PLC_1")));
    ASSERT_EQ(parser.getTagVariables().size(), 1u);
    EXPECT_EQ(parser.getTagVariables()[0].name, "PLC");
    // The variable's type keeps the PLC's own name even though the variable is renamed.
    EXPECT_EQ(parser.getTagVariables()[0].dataTypeName, "PLC_1");
    EXPECT_EQ(comm.Connect(), 0);  // connected: nothing to do
    EXPECT_EQ(comm.Disconnect(), 0);
    EXPECT_EQ(comm.getState(), LinkLevel::Closed);
    // Disconnect takes every level down: no device stays open in the simulator.
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_DEVICES), 0);
}

TEST_F(Connection, RackAndSlotZeroUsePlcConnect)
{
    // The rack 0 PLC replaces the default one, and the settings follow it to slot 0.
    LoadPlc(kPlcRack0);
    config->m_strIP = "192.168.0.20";
    config->m_nSlot = 0;
    S7PlusCommunication comm(agl, config);
    ASSERT_EQ(comm.initParas(), 0);
    EXPECT_EQ(comm.Connect(), 0);
    EXPECT_EQ(CallsOf("AGL_PLCConnect").size(), 1u);
    EXPECT_EQ(CallsOf("AGL_PLCConnectEx").size(), 0u);
}

TEST_F(Connection, ConnectIsTriedThreeTimesWhileThePlcDoesNotAnswer)
{
    struct Case {
        int failures;
        int expect;
        size_t calls;
    };
    // Traced: one failure then success takes 2 calls, two failures take 3; three failures, or
    // failing every call, stop at the cap of 3 calls and answer 6, leaving the link closed.
    for (const Case c : {Case{1, 0, 2u}, Case{2, 0, 3u}, Case{3, 6, 3u}, Case{0, 6, 3u}}) {
        SCOPED_TRACE(c.failures);
        // Injected errors and the log are cleared per case so the counts are the case's own.
        SIM_ClearInjectedErrors();
        SIM_ClearCallLog();
        // 0: every call; n: each of the next n calls.
        SIM_InjectError("AGL_PLCConnectEx", -c.failures, AGL40_E_NO_RESPONSE);
        S7PlusCommunication comm(agl, config);
        ASSERT_EQ(comm.initParas(), 0);
        EXPECT_EQ(comm.Connect(), c.expect);
        EXPECT_EQ(CallsOf("AGL_PLCConnectEx").size(), c.calls);
        if (c.expect != 0) EXPECT_EQ(comm.getState(), LinkLevel::Closed);
    }
}

TEST_F(Connection, RefusalsAnswerTheirCodesAndTearDown)
{
    // -720868 keeps the device open and dialled up; the next try starts over.
    SIM_InjectError("AGL_PLCConnectEx", 1, AGL40_E_CONNECTION_ABORTED);
    S7PlusCommunication comm(agl, config);
    ASSERT_EQ(comm.initParas(), 0);
    // This refusal answers kPlcConnectFailed but keeps the dial-up: state DialedUp, simulator
    // device level 2.
    EXPECT_EQ(comm.Connect(), DevResult::Link::kPlcConnectFailed);
    EXPECT_EQ(comm.getState(), LinkLevel::DialedUp);
    EXPECT_EQ(SIM_GetDeviceLevel(0), 2);
    // A retry of the import tears down fully before it opens the device again.
    ASSERT_EQ(comm.initParas(), 0);
    EXPECT_EQ(SIM_GetDeviceLevel(0), 0);
    EXPECT_EQ(comm.Connect(), 0);

    // A secure-only PLC without the secure flag: 14; with it: connected.
    LoadPlc(kSecurePlc);
    // A copy of the settings, reset to Closed because the shared config may carry a connected
    // state, on device 1 so device 0 is left alone.
    auto secure = std::make_shared<S7PlusCommConfig>(*config);
    secure->m_eState = LinkLevel::Closed;
    secure->m_nDevNr = 1;
    secure->m_strIP = "10.0.0.7";
    S7PlusCommunication plain(agl, secure);
    ASSERT_EQ(plain.initParas(), 0);
    // Without the secure flag the secure-only PLC is refused with kSecureRequired and nothing
    // stays open.
    EXPECT_EQ(plain.Connect(), DevResult::Link::kSecureRequired);
    EXPECT_EQ(plain.getState(), LinkLevel::Closed);
    secure->m_bSecure = true;
    secure->m_strOpenSSLDir = "C:\\Varnel\\";
    secure->m_strSslLib = "libssl-3.dll";
    secure->m_strCryptoLib = "libcrypto-3.dll";
    // Only this initParas, with the secure flag set, hands the OpenSSL paths to AGLink, once.
    ASSERT_EQ(plain.initParas(), 0);
    EXPECT_EQ(CallsOf("AGL_SSL_SetLibraryPathEx").size(), 1u);
    EXPECT_EQ(plain.Connect(), 0);
}

// The secure word of the entry keeps AGLink's other bits: on sets bit 0 and
// clears bit 1, off makes the word 0.
TEST_F(Connection, TheSecureWordKeepsTheBitsItDoesNotOwn)
{
    const AGL_PluginFunctionTable& fn = agl->GetFunctions();
    // Reads the flags word of device 0's S7Plus TCP/IP entry as it stands at the moment of the
    // call.
    const auto secureWord = [&fn]() {
        unsigned char block[AGL40_PARAS_SIZE] = {};
        EXPECT_EQ(fn.AGL_GetParas(0, AGL40_DEVTYPE_S7PLUS_TCPIP, block, sizeof block), 0);
        uint32_t word = 0;
        std::memcpy(&word, block + AGL40_PARA_FLAGS, sizeof word);
        return word;
    };
    struct Case {
        bool secure;
        uint32_t expect;
    };
    // Traced from the seed 0xA5F0 with the legacy fallback bit: on keeps 0xA5F0, drops the
    // fallback and adds the secure bit; off leaves 0.
    for (const Case c : {Case{true, 0xA5F0u | AGL40_FLAG_SECURE}, Case{false, 0u}}) {
        SCOPED_TRACE(c.secure);
        // AGLink's block seeded with other bits and the legacy fallback.
        ASSERT_EQ(fn.AGL_SetDevType(0, AGL40_DEVTYPE_S7PLUS_TCPIP), 0);
        unsigned char seeded[AGL40_PARAS_SIZE] = {};
        ASSERT_EQ(fn.AGL_GetParas(0, AGL40_DEVTYPE_S7PLUS_TCPIP, seeded, sizeof seeded), 0);
        const uint32_t other = 0xA5F0u | AGL40_FLAG_LEGACY_FALLBACK;
        std::memcpy(seeded + AGL40_PARA_FLAGS, &other, sizeof other);
        ASSERT_EQ(fn.AGL_SetParas(0, AGL40_DEVTYPE_S7PLUS_TCPIP, seeded, sizeof seeded), 0);
        // The seed must be in place before initParas, or the check below could not show which bits
        // it kept.
        ASSERT_EQ(secureWord(), other);
        config->m_bSecure = c.secure;
        S7PlusCommunication comm(agl, config);
        ASSERT_EQ(comm.initParas(), 0);
        EXPECT_EQ(secureWord(), c.expect);
    }
}

TEST_F(Connection, EachLevelThatFailsAnswersItsCodeAndLeavesTheDeviceClosed)
{
    struct Case {
        const char* function;
        int expect;
    };
    // Each connection level is failed in turn; the answers 3, 4 and 5 follow the level that
    // failed.
    for (const Case c : {Case{"AGL_OpenDevice", 3}, Case{"AGL_DialUp", 4}, Case{"AGL_InitAdapter", 5}}) {
        SCOPED_TRACE(c.function);
        SIM_ClearCallLog();
        SIM_InjectError(c.function, 1, AGL40_E_SEQUENCE);
        S7PlusCommunication comm(agl, config);
        ASSERT_EQ(comm.initParas(), 0);
        EXPECT_EQ(comm.Connect(), c.expect);
        EXPECT_EQ(comm.getState(), LinkLevel::Closed);
        EXPECT_EQ(SIM_GetDeviceLevel(0), 0);
        // A failed AGL_OpenDevice has opened nothing, so there is no close; a failed dial-up or
        // adapter start closes the opened device once.
        EXPECT_EQ(CallsOf("AGL_CloseDevice").size(), c.expect == 3 ? 0u : 1u);
    }
    // A teardown step that fails answers its code and keeps the level.
    S7PlusCommunication comm(agl, config);
    ASSERT_EQ(comm.initParas(), 0);
    ASSERT_EQ(comm.Connect(), 0);
    SIM_InjectError("AGL_ExitAdapter", 1, AGL40_E_SEQUENCE);
    // Disconnect stops at the failed step and reports its code; the state stays at AdapterReady,
    // so the next Disconnect resumes from there and reaches Closed.
    EXPECT_EQ(comm.Disconnect(), DevResult::Link::kExitAdapterFailed);
    EXPECT_EQ(comm.getState(), LinkLevel::AdapterReady);
    EXPECT_EQ(comm.Disconnect(), 0);
    EXPECT_EQ(comm.getState(), LinkLevel::Closed);
}

TEST_F(Connection, PasswordsWrongEmptyAndRetryAfterRefusal)
{
    S7PlusCommunication comm(agl, config);
    ASSERT_EQ(comm.initParas(), 0);
    ASSERT_EQ(comm.Connect(), 0);
    // An empty password and one starting with a NUL both count as none: setPassword answers 0
    // without calling AGL_SetPassword.
    config->m_strPassword = "";
    EXPECT_EQ(comm.setPassword(), 0);
    config->m_strPassword = std::string("\0x", 2);
    EXPECT_EQ(comm.setPassword(), 0);
    EXPECT_EQ(CallsOf("AGL_SetPassword").size(), 0u);

    config->m_strPassword = "wrong";
    // A refused password answers kPasswordRefused, keeps AGLink's own code for getPasswordResult,
    // and unsets the password once; the upload is then denied access.
    EXPECT_EQ(comm.setPassword(), DevResult::Link::kPasswordRefused);
    EXPECT_EQ(comm.getPasswordResult(), AGL40_E_PASSWORD);
    EXPECT_EQ(CallsOf("AGL_UnSetPassword").size(), 1u);
    S7PlusTagLoad loader(agl);
    EXPECT_EQ(loader.loadFromPlc(comm.getConnHandle()), AGL40_E_ACCESS_DENIED);

    // The engineer corrects the password and tries again: the refused
    // connection is taken down before the device is opened again.
    config->m_strPassword = "secret";
    ASSERT_EQ(comm.initParas(), 0);
    // The count of open connections is checked between initParas and Connect, so it shows the
    // teardown alone.
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_CONNECTIONS), 0);
    ASSERT_EQ(comm.Connect(), 0);
    ASSERT_EQ(comm.setPassword(), 0);
    EXPECT_EQ(loader.loadFromPlc(comm.getConnHandle()), 0);
}

TEST_F(Connection, TheDestructorTakesDownEveryLevel)
{
    {
        // A fully connected link, one open connection, left to the destructor at the end of this
        // scope.
        S7PlusCommunication comm(agl, config);
        ASSERT_EQ(comm.initParas(), 0);
        ASSERT_EQ(comm.Connect(), 0);
        EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_CONNECTIONS), 1);
    }
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_CONNECTIONS), 0);
    EXPECT_EQ(SIM_GetDeviceLevel(0), 0);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_DEVICES), 0);
}

TEST(CommSettings, FilledFromTheDeviceProperties)
{
    // Device properties keyed by their display texts; _FillCommConfig reads the settings from
    // these keys.
    auto properties = std::make_shared<DevicePropertyConfigWraper>();
    using Int = DEVICE::GeneralPropertyConfig<unsigned int>;
    auto addInt = [&](const XCHAR* key, unsigned int value) {
        auto config = std::make_shared<Int>(CString(key), value, 0u, 100000u);
        properties->insert(20000, std::make_shared<PropertyWraper<unsigned int>>(config));
    };
    auto addText = [&](const XCHAR* key, const XCHAR* value) {
        auto config = std::make_shared<DEVICE::StringPropertyConfig>(CString(key), CString(value));
        properties->insert(20000, std::make_shared<PropertyWraper<DEVICE::StringPropertyConfig>>(config));
    };
    addInt(_T("机架号[Rack]"), 0);
    addInt(_T("槽号[Slot]"), 2);
    addText(_T("IP地址"), _T("10.1.2.3"));
    addInt(_T("端口号"), 4102);
    addInt(_T("通讯等待时间"), 3000);
    addText(_T("PLC密码"), _T("pw"));
    stCallBackImport callback;
    callback.m_properties = properties;
    callback.m_strPluginDir = _T("C:\\Host\\Drivers\\");
    auto config = std::make_shared<S7PlusCommConfig>();
    config->m_nDevNr = 9;
    // Set beforehand so the test shows _FillCommConfig overwrites them rather than keeping earlier
    // values.
    config->m_bSecure = true;
    callback._FillCommConfig(config);
    EXPECT_EQ(config->m_nSlot, 2);
    EXPECT_EQ(config->m_strIP, "10.1.2.3");
    EXPECT_EQ(config->m_nPort, 4102);
    EXPECT_EQ(config->m_nSendDelay, 3000);
    EXPECT_EQ(config->m_strPassword, "pw");
    EXPECT_FALSE(config->m_bSecure);  // missing property: off
    EXPECT_EQ(config->m_nDevNr, 0);
    // The OpenSSL folder is the plug-in folder, and the two library names are fixed.
    EXPECT_EQ(config->m_strOpenSSLDir, "C:\\Host\\Drivers\\");
    EXPECT_EQ(config->m_strSslLib, "libssl-3.dll");
    EXPECT_EQ(config->m_strCryptoLib, "libcrypto-3.dll");
}

}  // namespace
