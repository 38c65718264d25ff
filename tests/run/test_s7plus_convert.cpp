// The parse object on its own against the simulator: DTL parts merged into
// one access per DTL value and written whole, the flags that keep values
// without their parts from being sent, and the node checks.
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

#include "AGL_SymbolLoad.h"
#include "PanelControl.h"
#include "S7PlusCommunication.h"
#include "S7PlusTagDataParse.h"
#include "SimEnv.h"
#include "TagRWData.h"

namespace {

// The start values are what the write test changes and then checks.
const char* const kPlc = "AGLSIM-PLC 1\n"
                         "plc \"P\" {\n"
                         "  address 10.0.0.7 port 102 rack 0 slot 1\n"
                         "  db \"DB1\" {\n"
                         "    DTL \"t\" = \"2024-01-31-08:05:09.000000000\"\n"
                         "    Pointer \"p\"\n"
                         "    Int \"i\" = \"3\"\n"
                         "  }\n"
                         "}\n";
// The fixture loads the symbols from this file text rather than from the PLC.
const char* const kSymbols = "AGLSIM-SYMBOLS 1\n"
                             "plc \"P\" {\n"
                             "  db \"DB1\" {\n"
                             "    DTL \"t\"\n"
                             "    Pointer \"p\"\n"
                             "    Int \"i\"\n"
                             "  }\n"
                             "}\n";

class Convert : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.open(AGLSIM_PATH));
        sim.SIM_Reset();
        ASSERT_EQ(sim.loadPlc(kPlc), "");
        agl = std::make_shared<AGL_SymbolLoad>(AGLSIM_PATH);
        ASSERT_TRUE(agl->__LoadDll());
        const AGL_PanelFunctionTable& fn = agl->GetFunctions();
        // The symbol file lives in a fresh host directory that TearDown removes.
        dir = simtest::makeHostDir();
        const std::string file = dir + "/symbols.bin";
        simtest::writeFile(file, simtest::Bytes(kSymbols, kSymbols + std::strlen(kSymbols)));
        ASSERT_EQ(fn.AGL_Symbolic_LoadAGLinkSymbolsFromFile(file.c_str(), &symbols), 0);
        // Device 1 is set up like device 0 in the connection tests, and m_nDevNr points the config
        // at it. Reset connects before any test body runs.
        ASSERT_EQ(fn.AGL_SetDevType(1, 21), 0);
        unsigned char block[512] = {0};
        ASSERT_EQ(fn.AGL_GetParas(1, 21, block, 512), 0);
        std::memcpy(block + 32, "10.0.0.7", 8);
        block[8] = 0x28;
        const uint16_t port = 102;
        std::memcpy(block + 100, &port, 2);
        ASSERT_EQ(fn.AGL_SetParas(1, 21, block, 512), 0);
        auto config = std::make_shared<S7PlusCommConfig>();
        config->m_nDevNr = 1;
        config->m_nSlot = 1;
        conn = std::make_unique<S7PlusCommunication>(agl, config);
        ASSERT_EQ(conn->Reset(), 0);
        panel::clearLog();
    }
    void TearDown() override
    {
        // The connection is dropped before the symbol handle is freed. Only then is the count of
        // open handles required to be 0.
        conn.reset();
        agl->GetFunctions().AGL_Symbolic_FreeHandle(symbols);
        EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
        simtest::removeTree(dir);
    }

    std::string dir;
    simtest::SimApi sim;
    std::shared_ptr<AGL_SymbolLoad> agl;
    std::unique_ptr<S7PlusCommunication> conn;
    int symbols = 0;
};

TEST_F(Convert, DtlPartsAreMergedAndWrittenWhole)
{
    S7PlusTagDataParse parse(symbols, agl);
    std::map<int, std::string> tags = {{0, "P.DB1.t.HOUR"}, {1, "P.DB1.t.MINUTE"}, {2, "P.DB1.i"}};
    // The HOUR and MINUTE paths fold into one entry under the first key, 0, and key 1 is dropped.
    // The DTL table keeps the whole path and the parts in their order.
    EXPECT_EQ(parse.InitDTLPartsForWrite(tags), 0);
    EXPECT_EQ(tags, (std::map<int, std::string>{{0, "P.DB1.t"}, {2, "P.DB1.i"}}));
    ASSERT_EQ(parse.GetDTLTable().size(), 1u);
    const SymDataParse::DTLParts& entry = parse.GetDTLTable().at(0);
    EXPECT_EQ(entry.path, "P.DB1.t");
    ASSERT_EQ(entry.parts.size(), 2u);
    EXPECT_EQ(entry.parts.at(0).first, SymDataParse::DTL_HOUR);
    EXPECT_EQ(entry.parts.at(1).first, SymDataParse::DTL_MINUTE);

    std::vector<std::shared_ptr<TagRWData>> accesses;
    ASSERT_EQ(parse.InitSymRWBuffer(tags, accesses), 0);
    ASSERT_EQ(accesses.size(), 2u);
    accesses[0]->SetChanlDataType(DATATYPE_DOUBLE);
    accesses[0]->SetChanlValue(17.0);                   // the hour
    // The hour comes from the channel value and the minute from the table entry.
    parse.GetDTLTable().at(0).parts.at(1).second = 45;  // the minute, as a command sets it
    accesses[1]->SetChanlDataType(DATATYPE_DOUBLE);
    accesses[1]->SetChanlValue(-2.5);
    // The read fills the DTL buffer with the PLC's date and seconds, so the write changes only
    // hour and minute: 08:05:09 becomes 17:45:09. The Int written as -2.5 lands as -3.
    ASSERT_EQ(conn->ReadTag(accesses), 0);
    parse.GetDataBySymRWBuffer(accesses, true);
    EXPECT_EQ(parse.SetDataToSymRWBuffer(accesses), 0);
    ASSERT_EQ(conn->WriteTag(accesses), 0);
    EXPECT_EQ(sim.tag("P", "DB1.t"), "2024-01-31-17:45:09.000000000");
    EXPECT_EQ(sim.tag("P", "DB1.i"), "-3");
}

TEST_F(Convert, ADtlValueWithoutItsPartIsNotSent)
{
    S7PlusTagDataParse parse(symbols, agl);
    std::vector<std::shared_ptr<TagRWData>> accesses;
    ASSERT_EQ(parse.InitSymRWBuffer(std::map<int, std::string>{{0, "P.DB1.t"}}, accesses), 0);
    accesses[0]->SetChanlDataType(DATATYPE_DOUBLE);
    accesses[0]->SetChanlValue(1.0);
    // A whole DTL path with no part entry makes SetDataToSymRWBuffer return 1 and flag the access.
    EXPECT_EQ(parse.SetDataToSymRWBuffer(accesses), 1);
    EXPECT_TRUE(accesses[0]->IsError());
    // Read without a part either: no value for anybody.
    accesses[0]->SetError(false);
    ASSERT_EQ(conn->ReadTag(accesses), 0);
    parse.GetDataBySymRWBuffer(accesses, false);
    EXPECT_TRUE(accesses[0]->IsError());
    EXPECT_EQ(sim.tag("P", "DB1.t"), "2024-01-31-08:05:09.000000000");
}

TEST_F(Convert, UnknownPathsAndNodeChecks)
{
    S7PlusTagDataParse parse(symbols, agl);
    std::vector<std::shared_ptr<TagRWData>> accesses;
    // The command form tries every path and keeps the good ones.
    EXPECT_EQ(parse.InitSymRWBuffer(std::map<int, std::string>{{4, "P.DB1.nothing"}, {7, "P.DB1.i"}}, accesses), -1);
    ASSERT_EQ(accesses.size(), 2u);
    EXPECT_EQ(accesses[0], nullptr);
    ASSERT_NE(accesses[1], nullptr);
    EXPECT_EQ(accesses[1]->GetIndex(), 7);
    EXPECT_TRUE(panel::logContains("LOG_TRACE DATA_PARSE_ERROR API_Symbolic_CreateAccessByPath [P.DB1.nothing] "));
    EXPECT_TRUE(parse.isNodeExist("P.DB1.i"));
    EXPECT_FALSE(parse.isNodeExist("P.DB1.nothing"));
    EXPECT_FALSE(parse.isNodeReadOnly("P.DB1.i"));
    // An unknown path counts as read-only and as conflicting with the Int. The Int and a DTL's
    // HOUR part do not conflict.
    EXPECT_TRUE(parse.isNodeReadOnly("P.DB1.nothing"));
    EXPECT_TRUE(parse.isDataTypeConflict("P.DB1.i", "P.DB1.nothing"));
    EXPECT_FALSE(parse.isDataTypeConflict("P.DB1.i", "P.DB1.t.HOUR"));
}

}  // namespace
