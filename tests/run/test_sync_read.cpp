// The synchronous read of a list of channels: values converted into the
// types the caller asks for, its refusals, and a value that could not be
// read never delivered as a good one.
#include <cstring>

#include "ScanFixture.h"

using simtest::ScanFixture;

namespace {

class SyncRead : public ScanFixture {
protected:
    void SetUp() override
    {
        ScanFixture::SetUp();
        installSimulator();
        d = makeDevice("Dev1", {"PLC.DB1.I", "PLC.DB1.R", "PLC.DB1.Str", "PLC.DB1.Flag", "PLC.DB1.Dt"});
    }
    void TearDown() override
    {
        EXPECT_EQ(d->device->cleanup(), 0);
        EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
        ScanFixture::TearDown();
    }
    int read(const std::vector<int>& channels, std::vector<stValue>& values)
    {
        return d->device->readSync(channels, values);
    }
    static std::vector<stValue> typed(std::initializer_list<DATATYPE> types)
    {
        std::vector<stValue> v;
        for (DATATYPE t : types) v.emplace_back(t);
        return v;
    }
    std::unique_ptr<simtest::HostDevice> d;
};

TEST_F(SyncRead, DeliversValuesInTheAskedTypes)
{
    std::vector<stValue> values = typed({DATATYPE_DOUBLE, DATATYPE_DOUBLE, DATATYPE_STRING});
    // Before the first connection there is no symbol table.
    EXPECT_EQ(read({0, 1, 2}, values), 1000);
    EXPECT_TRUE(panel::logContains("read channel sync error 1000"));
    ASSERT_EQ(d->collectAll(), 0);

    EXPECT_EQ(read({0, 1, 2}, values), 0);
    EXPECT_EQ(values[0].dValue, -1234);
    EXPECT_EQ(values[1].dValue, 1.5);
    EXPECT_STREQ(values[2].text(), "hello");
    // Unchanged values are left alone (the text keeps its storage).
    const char* text = values[2].szValue;
    EXPECT_EQ(read({0, 1, 2}, values), 0);
    EXPECT_EQ(values[2].szValue, text);

    // An integer from a REAL is rounded; a boolean reads as an integer and
    // can be asked for as a double; date and time is a text.
    ASSERT_EQ(sim.SIM_SetTagValue("PLC_1", "DB1.R", "2.5"), 0);
    std::vector<stValue> mixed = typed({DATATYPE_INT, DATATYPE_INT, DATATYPE_DOUBLE, DATATYPE_STRING});
    EXPECT_EQ(read({1, 3, 3, 4}, mixed), 0);
    EXPECT_EQ(mixed[0].nValue, 3);
    EXPECT_EQ(mixed[1].nValue, 1);
    EXPECT_EQ(mixed[2].dValue, 1.0);
    EXPECT_STREQ(mixed[3].text(), "2024-01-31-08:05:09.007");
    EXPECT_TRUE(panel::logContains("read channel sync return 0"));
}

TEST_F(SyncRead, Refusals)
{
    ASSERT_EQ(d->collectAll(), 0);
    std::vector<stValue> values = typed({DATATYPE_DOUBLE, DATATYPE_DOUBLE});
    panel::clearLog();
    EXPECT_EQ(read({}, values), 65536);
    EXPECT_TRUE(panel::logContains("read channel sync return 65536"));
    EXPECT_EQ(read({0, 5}, values), 65536);   // index equal to the channel count
    EXPECT_EQ(read({0, -1}, values), 65536);  // a negative index
    EXPECT_EQ(read({0}, values), 65537);      // one element too many
    std::vector<stValue> text = typed({DATATYPE_STRING});
    EXPECT_EQ(read({0}, text), 65538);  // a number asked for as text
}

TEST_F(SyncRead, AValueThatCouldNotBeReadIsNoValue)
{
    ASSERT_EQ(d->collectAll(), 0);
    std::vector<stValue> values = typed({DATATYPE_DOUBLE, DATATYPE_DOUBLE});
    values[0].dValue = 111;
    values[1].dValue = 222;
    ASSERT_EQ(sim.SIM_InjectError("AGL_Symbolic_GetAccessBufferFloat32", 1, AGL40_E_INVALID_DATA), 0);
    EXPECT_EQ(read({0, 1}, values), 1003);
    EXPECT_EQ(values[0].dValue, 111);
    EXPECT_EQ(values[1].dValue, 222);
    // A failed mixed read, then a connection that is not ready.
    ASSERT_EQ(sim.SIM_InjectError("AGL_Symbolic_ReadMixEx", 1, AGL40_E_NO_RESPONSE), 0);
    EXPECT_EQ(read({0, 1}, values), 1003);
    EXPECT_EQ(read({0, 1}, values), 1002);
    EXPECT_TRUE(panel::logContains("read channel sync error 1002"));
    EXPECT_EQ(values[1].dValue, 222);
    // The scan rebuilds the connection.
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(read({0, 1}, values), 0);
    EXPECT_EQ(values[1].dValue, 1.5);
}

}  // namespace
