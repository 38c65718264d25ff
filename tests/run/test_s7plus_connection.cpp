// The PLC connection on its own: its four levels taken one at a time, what a
// failure at each level tears down, the password, the mixed read of flagged
// accesses, the outcomes of the group read and the log printer, against the
// simulated AGLink library.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "AGL_SymbolLoad.h"
#include "PanelControl.h"
#include "S7PlusCommunication.h"
#include "SimEnv.h"
#include "TagRWData.h"

namespace {

// The address, port and slot here match what the fixture writes into device 0 and into the config.
const char* const kPlc = "AGLSIM-PLC 1\n"
                         "plc \"P\" {\n"
                         "  address 10.0.0.5 port 102 rack 0 slot 1\n"
                         "  db \"DB1\" { Int \"I\" = \"5\" }\n"
                         "}\n";

class Connection : public ::testing::Test {
protected:
    // Every test starts from a reset simulator and a freshly loaded library, so call logs,
    // injected errors and handles do not carry over between tests.
    void SetUp() override
    {
        ASSERT_TRUE(sim.open(AGLSIM_PATH));
        sim.SIM_Reset();
        ASSERT_EQ(sim.loadPlc(kPlc), "");
        agl = std::make_shared<AGL_SymbolLoad>(AGLSIM_PATH);
        ASSERT_TRUE(agl->__LoadDll());
        const AGL_PanelFunctionTable& fn = agl->GetFunctions();
        // Device 0 gets device type 21. Its parameter block is read, given the address at offset
        // 32 and the port at offset 100, and written back, and Connect later opens this device.
        ASSERT_EQ(fn.AGL_SetDevType(0, 21), 0);
        unsigned char block[512] = {0};
        ASSERT_EQ(fn.AGL_GetParas(0, 21, block, 512), 0);
        std::memcpy(block + 32, "10.0.0.5", 8);
        block[8] = 0x28;
        const uint16_t port = 102;
        std::memcpy(block + 100, &port, 2);
        ASSERT_EQ(fn.AGL_SetParas(0, 21, block, 512), 0);
        // m_strDevName becomes the device field of every log line.
        config = std::make_shared<S7PlusCommConfig>();
        config->m_nSlot = 1;
        config->m_strIP = "10.0.0.5";
        config->m_nPort = 102;
        config->m_strDevName = "Dev1";
        panel::clearLog();
    }
    // Returns the calls logged since the previous calls() and clears them, so each check sees only
    // the step before it.
    std::string calls()
    {
        std::string log = sim.callLog();
        sim.SIM_ClearCallLog();
        return log;
    }
    // The name must be followed by "(", so has(log, "AGL_PLCConnect") does not match a call of
    // AGL_PLCConnectEx.
    static bool has(const std::string& log, const char* name)
    {
        return log.find(std::string(name) + "(") != std::string::npos;
    }

    simtest::SimApi sim;
    std::shared_ptr<AGL_SymbolLoad> agl;
    std::shared_ptr<S7PlusCommConfig> config;
};

TEST_F(Connection, LevelsAreTakenOneAtATime)
{
    // GetState counts the levels held: 0 before Connect, 4 after OpenDevice, DialUp, InitAdapter
    // and PLCConnectEx. isReady answers 6 while nothing is open and 0 once connected.
    S7PlusCommunication c(agl, config);
    EXPECT_EQ(c.isReady(), 6);
    calls();
    EXPECT_EQ(c.Connect(), 0);
    EXPECT_EQ(c.GetState(), 4);
    EXPECT_EQ(c.isReady(), 0);
    std::string log = calls();
    for (const char* name : {"AGL_OpenDevice", "AGL_DialUp", "AGL_InitAdapter", "AGL_PLCConnectEx"})
        EXPECT_TRUE(has(log, name)) << name;
    EXPECT_TRUE(panel::logContains("LOG_TRACE API_PLCConnectEx [SUCCESS] "));
    // Connected: nothing to do.
    EXPECT_EQ(c.Connect(), 0);
    // At state 4, a second Connect makes no library call.
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(c.Disconnect(), 0);
    EXPECT_EQ(c.GetState(), 0);
    // Disconnect undoes every level, leaving no open handle in the simulator.
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

TEST_F(Connection, RackAndSlotZeroUsePlcConnect)
{
    // With slot 0 and no rack set, Connect uses AGL_PLCConnect rather than AGL_PLCConnectEx.
    config->m_nSlot = 0;
    S7PlusCommunication c(agl, config);
    calls();
    c.Connect();
    const std::string log = calls();
    EXPECT_TRUE(has(log, "AGL_PLCConnect"));
    EXPECT_FALSE(has(log, "AGL_PLCConnectEx"));
}

TEST_F(Connection, FailuresTearDownAsFarAsNeeded)
{
    {
        S7PlusCommunication c(agl, config);
        sim.SIM_InjectError("AGL_OpenDevice", 1, AGL40_E_DEVICE_NUMBER);
        calls();
        // A failed OpenDevice answers 3, and nothing is closed because nothing was opened.
        EXPECT_EQ(c.Connect(), 3);
        EXPECT_FALSE(has(calls(), "AGL_CloseDevice"));
        EXPECT_EQ(c.GetState(), 0);
        // printLog names AGLink's own text for the failure.
        EXPECT_TRUE(panel::logContains("LOG_TRACE API_OpenDevice ERROR ["));
    }
    {
        S7PlusCommunication c(agl, config);
        sim.SIM_InjectError("AGL_DialUp", 1, AGL40_E_PARAMETER);
        // A failed DialUp answers 4 and falls back to state 0.
        EXPECT_EQ(c.Connect(), 4);
        EXPECT_EQ(c.GetState(), 0);
    }
    {
        S7PlusCommunication c(agl, config);
        sim.SIM_InjectError("AGL_PLCConnectEx", 1, AGL40_E_SECURE_REQUIRED);
        // A refusal that asks for a secure connection answers 14, falls back to state 0 and logs
        // device, PLC, rack, slot, address, port and the library's code.
        EXPECT_EQ(c.Connect(), 14);
        EXPECT_EQ(c.GetState(), 0);
        EXPECT_TRUE(panel::logContains("Dev000,Plc00, Rack:0,Slot 1; IP:10.0.0.5,Port:102, Waitfor:0, Error:-720828"));
    }
    {
        S7PlusCommunication c(agl, config);
        sim.SIM_InjectError("AGL_PLCConnectEx", 1, AGL40_E_CONNECTION_ABORTED);
        // An aborted connection answers 6 but keeps state 2, so the next Connect rebuilds only the
        // upper levels and succeeds.
        EXPECT_EQ(c.Connect(), 6);
        EXPECT_EQ(c.GetState(), 2);  // only the adapter was undone
        EXPECT_EQ(c.Connect(), 0);
    }
    // Checked after all four objects are destroyed, so the destructors must release whatever their
    // levels still held.
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

TEST_F(Connection, LostLinkIsRebuiltWithThePlcConnectAlone)
{
    S7PlusCommunication c(agl, config);
    ASSERT_EQ(c.Reset(), 0);
    std::vector<std::shared_ptr<TagRWData>> none;
    sim.SIM_InjectError("AGL_Symbolic_ReadMixEx", 1, AGL40_E_NO_RESPONSE);
    // An empty list still reaches AGL_Symbolic_ReadMixEx. The injected no-response makes ReadTag
    // answer 12, marks the link lost and makes isReady answer 12.
    EXPECT_EQ(c.ReadTag(none), 12);
    EXPECT_TRUE(c.IsConnectionLost());
    EXPECT_EQ(c.isReady(), 12);
    calls();
    // On a lost link, Reset only disconnects and reconnects the PLC and leaves the adapter up.
    EXPECT_EQ(c.Reset(), 0);
    const std::string log = calls();
    EXPECT_TRUE(has(log, "AGL_PLCDisconnect"));
    EXPECT_TRUE(has(log, "AGL_PLCConnectEx"));
    EXPECT_FALSE(has(log, "AGL_ExitAdapter"));
    EXPECT_FALSE(has(log, "AGL_InitAdapter"));
    EXPECT_EQ(c.isReady(), 0);
    sim.SIM_InjectError("AGL_Symbolic_WriteMixEx", 1, AGL40_E_CONNECTION_CLOSED);
    // A closed connection during a write answers 13 and also counts as a lost link.
    EXPECT_EQ(c.WriteTag(none), 13);
    EXPECT_TRUE(c.IsConnectionLost());
}

TEST_F(Connection, FlaggedAccessesAreNotRead)
{
    S7PlusCommunication c(agl, config);
    ASSERT_EQ(c.Reset(), 0);
    auto a = std::make_shared<TagRWData>(agl);
    a->SetAccess(12345, 2);
    a->SetError(true);
    std::vector<std::shared_ptr<TagRWData>> list{a, nullptr};
    calls();
    EXPECT_EQ(c.ReadTag(list), 0);
    // Neither the flagged access nor the null entry is sent. The read call carries the connection
    // handle, a null list and a count of 0, and ReadTag still answers 0.
    EXPECT_NE(calls().find("AGL_Symbolic_ReadMixEx(" + std::to_string(config->m_nConnHandle) + ", null, 0"),
              std::string::npos);
    a->ReleaseAccess();
}

// DB1 of three Ints A, B and C. Each mark follows its block's or variable's
// name ("withheld"); a variable marked "-" is left out of the program.
std::string threeInts(const std::string& db, const std::string& a, const std::string& b, const std::string& c,
                      const std::string& password = std::string())
{
    std::string text = "AGLSIM-PLC 1\nplc \"P\" {\n  address 10.0.0.5 port 102 rack 0 slot 1\n";
    // The password line appears only when a password is given.
    if (!password.empty()) text += "  password \"" + password + "\"\n";
    text += "  db \"DB1\" " + db + " {\n";
    const std::pair<const char*, std::string> vars[] = {{"A", a}, {"B", b}, {"C", c}};
    for (const auto& v : vars)
        if (v.second != "-") text += "    Int \"" + std::string(v.first) + "\" " + v.second + "\n";
    return text + "  }\n}\n";
}

// One outcome of the group read: how the library leaves the records of A, B
// and C and what the call answers (arranged through the simulator), and what
// ReadTagRecords makes of it.
struct GroupReadRow {
    const char* name;
    // Runs after the accesses are created, so a changed program or PLC state meets handles made
    // against the first program.
    void (*arrange)(simtest::SimApi& sim);
    int answer;
    int results[3];  // each access's job result; 0: not flagged
    // ready means isReady answers 0 rather than 12, and lost means IsConnectionLost is set.
    bool ready;
    bool lost;
};

// Lets gtest name a row by its name in failure messages instead of printing its bytes.
void PrintTo(const GroupReadRow& row, std::ostream* os)
{
    *os << row.name;
}

class GroupRead : public Connection, public ::testing::WithParamInterface<GroupReadRow> {
protected:
    void SetUp() override
    {
        Connection::SetUp();
        // Replaces kPlc, so every row starts from three readable, unmarked Ints.
        ASSERT_EQ(sim.loadPlc(threeInts("", "", "", "")), "");
    }
};

// When a single access is outdated or withheld, only that access is flagged, and the answer stays
// 0 with a ready link. A failed call, a protected block or a withheld block gives 12. A partial
// read flags the unset accesses when the library calls them outdated, but answers 12 when it calls
// them denied. Only a closed or unresponsive PLC counts as a lost link.
const GroupReadRow kGroupReads[] = {
    {"AllRead", [](simtest::SimApi&) {}, 0, {0, 0, 0}, true, false},
    {"AllUnsetAnswer0",
     [](simtest::SimApi& sim) { ASSERT_EQ(sim.SIM_InjectError("AGL_Symbolic_ReadMixEx", 1, 0), 0); },
     0,
     {0, 0, 0},
     true,
     false},
    {"OneOutdatedRestRead",
     [](simtest::SimApi& sim) { ASSERT_EQ(sim.changeProgram(threeInts("", "", "-", "")), ""); },
     0,
     {0, AGL40_E_SYMBOLS_OUTDATED, 0},
     true,
     false},
    {"OneReadRestUnset",
     [](simtest::SimApi& sim) { ASSERT_EQ(sim.SIM_InjectPartialRead(1, AGL40_E_SYMBOLS_OUTDATED), 0); },
     0,
     {0, AGL40_E_SYMBOLS_OUTDATED, AGL40_E_SYMBOLS_OUTDATED},
     true,
     false},
    {"AllUnsetAnswerError",
     [](simtest::SimApi& sim) {
         ASSERT_EQ(sim.SIM_InjectError("AGL_Symbolic_ReadMixEx", 1, AGL40_E_SYMBOLS_OUTDATED), 0);
     },
     12,
     {0, 0, 0},
     false,
     false},
    {"AllClosed", [](simtest::SimApi& sim) { ASSERT_EQ(sim.SIM_SetPlcOnline("P", 0), 0); }, 12, {0, 0, 0}, false, true},
    {"NoResponse",
     [](simtest::SimApi& sim) { ASSERT_EQ(sim.SIM_InjectError("AGL_Symbolic_ReadMixEx", 1, AGL40_E_NO_RESPONSE), 0); },
     12,
     {0, 0, 0},
     false,
     true},
    {"AllRefusedByTheProtection",
     [](simtest::SimApi& sim) { ASSERT_EQ(sim.changeProgram(threeInts("", "", "", "", "Pw-1")), ""); },
     12,
     {0, 0, 0},
     false,
     false},
    {"AllWithheld",
     [](simtest::SimApi& sim) { ASSERT_EQ(sim.changeProgram(threeInts("withheld", "", "", "")), ""); },
     12,
     {0, 0, 0},
     false,
     false},
    {"OneWithheldRestRead",
     [](simtest::SimApi& sim) { ASSERT_EQ(sim.changeProgram(threeInts("", "", "withheld", "")), ""); },
     0,
     {0, AGL40_E_ACCESS_DENIED, 0},
     true,
     false},
    {"OneWithheldRestUnset",
     [](simtest::SimApi& sim) {
         ASSERT_EQ(sim.changeProgram(threeInts("", "withheld", "", "")), "");
         ASSERT_EQ(sim.SIM_InjectPartialRead(1, AGL40_E_ACCESS_DENIED), 0);
     },
     12,
     {0, 0, 0},
     false,
     false},
};

TEST_P(GroupRead, AnswersFlagsAndReadiness)
{
    const GroupReadRow& row = GetParam();
    S7PlusCommunication c(agl, config);
    ASSERT_EQ(c.Reset(), 0);
    const AGL_PanelFunctionTable& fn = agl->GetFunctions();
    int symbols = 0;
    // The symbols are loaded from the PLC before arrange changes its program.
    ASSERT_EQ(fn.AGL_Symbolic_LoadAGLinkSymbolsFromPLC(config->m_nConnHandle, &symbols), 0);
    std::vector<std::shared_ptr<TagRWData>> accesses;
    for (const char* path : {"P.DB1.A", "P.DB1.B", "P.DB1.C"}) {
        int handle = 0, pos = 0, size = 0;
        ASSERT_EQ(fn.AGL_Symbolic_CreateAccessByPath(symbols, path, &handle, &pos), 0) << path;
        ASSERT_EQ(fn.AGL_Symbolic_GetAccessBufferSize(handle, &size), 0);
        accesses.push_back(std::make_shared<TagRWData>(agl));
        accesses.back()->SetAccess(handle, size);
    }
    // The symbol handle is freed once the three accesses exist, and the AllRead row shows that the
    // accesses still read.
    fn.AGL_Symbolic_FreeHandle(symbols);
    row.arrange(sim);
    EXPECT_EQ(c.ReadTagRecords(accesses), row.answer);
    for (std::size_t k = 0; k < accesses.size(); ++k) {
        SCOPED_TRACE(k);
        // A nonzero expected job result requires the access to be flagged, and 0 requires that it
        // is not.
        EXPECT_EQ(accesses[k]->IsError(), row.results[k] != 0);
        EXPECT_EQ(accesses[k]->GetJobResult(), row.results[k]);
    }
    EXPECT_EQ(c.isReady(), row.ready ? 0 : 12);
    EXPECT_EQ(c.IsConnectionLost(), row.lost);
    for (const std::shared_ptr<TagRWData>& access : accesses) access->ReleaseAccess();
}

// Each instance is named after its row, as in
// Outcomes/GroupRead.AnswersFlagsAndReadiness/NoResponse.
INSTANTIATE_TEST_SUITE_P(Outcomes, GroupRead, ::testing::ValuesIn(kGroupReads),
                         [](const ::testing::TestParamInfo<GroupReadRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Connection, PasswordIsSentUnlessEmptyAndNeverLogged)
{
    const char* const kPwPlc = "AGLSIM-PLC 1\n"
                               "plc \"P\" {\n"
                               "  address 10.0.0.5 port 102 rack 0 slot 1\n"
                               "  password \"Right-Pw\"\n"
                               "  db \"DB1\" { Int \"I\" = \"5\" }\n"
                               "}\n";
    ASSERT_EQ(sim.loadPlc(kPwPlc), "");
    {
        // A four-byte password that starts with a NUL byte leads to no AGL_SetPassword call, and
        // Reset still connects.
        config->m_strPassword = std::string("\0abc", 4);
        S7PlusCommunication c(agl, config);
        calls();
        EXPECT_EQ(c.Reset(), 0);
        EXPECT_FALSE(has(calls(), "AGL_SetPassword"));
    }
    {
        // The config is shared with the previous object, so its state field is cleared before each
        // new connection.
        config->m_nState = 0;
        config->m_strPassword = "Wrong-Pw";
        S7PlusCommunication c(agl, config);
        // With a wrong password, Reset answers 7: all four levels are held but isReady stays 12.
        EXPECT_EQ(c.Reset(), 7);
        EXPECT_EQ(c.isReady(), 12);
        EXPECT_EQ(c.GetState(), 4);
    }
    {
        config->m_nState = 0;
        config->m_strPassword = "Right-Pw";
        S7PlusCommunication c(agl, config);
        EXPECT_EQ(c.Reset(), 0);
        EXPECT_EQ(c.isReady(), 0);
    }
    // No log line may contain either password. Every line carries the printer's source and the
    // config's device name.
    for (const panel::LogLine& line : panel::logLines()) {
        EXPECT_EQ(line.text.find("Wrong-Pw"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("Right-Pw"), std::string::npos) << line.text;
        EXPECT_EQ(line.source, "../run/AGLink/DevLogPrinter");
        EXPECT_EQ(line.device, "Dev1");
    }
}

// A code of 0 logs "[SUCCESS]" with kind 3. Any other code logs "ERROR [code]" with kind 1, with
// only the number because this printer has no library. A text argument logs a DATA_PARSE_ERROR
// line. All lines are level 3.
TEST(LogPrinter, SuccessNeedsNoErrorTextAndNoBinding)
{
    panel::clearLog();
    DevLogPrinter printer;
    printer.setDeviceName("Dev9");
    printer.printLog("API_X", 0);
    printer.printLog("API_Y", -5);
    printer.printLog("API_Z", "a.b");
    const std::vector<panel::LogLine> lines = panel::logLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "LOG_TRACE API_X [SUCCESS] ");
    EXPECT_EQ(lines[0].kind, 3);
    EXPECT_EQ(lines[1].text, "LOG_TRACE API_Y ERROR [-5]");
    EXPECT_EQ(lines[1].kind, 1);
    EXPECT_EQ(lines[2].text, "LOG_TRACE DATA_PARSE_ERROR API_Z [a.b] ");
    for (const panel::LogLine& line : lines) {
        EXPECT_EQ(line.level, 3);
        EXPECT_EQ(line.function, "printLog");
        EXPECT_EQ(line.device, "Dev9");
    }
}

}  // namespace
