// Read groups of the scan: at most 100 referenced channels per group in
// channel order, the group of the first flagged channel, the hand-back of a
// group's values (rounded for integer channels), and the scan's refusals.
#include "ScanFixture.h"

using simtest::ScanFixture;

namespace {

class ScanGroups : public ScanFixture {
protected:
    void SetUp() override
    {
        ScanFixture::SetUp();
        plc.dbs = {simtest::scanDb()};
        installSimulator();
        for (int i = 1; i <= 250; ++i) bigs.push_back("PLC.DB2.Big[" + std::to_string(i) + "]");
    }
    static std::vector<std::size_t> counts(std::size_t first, std::size_t last, std::size_t inside, std::size_t outside,
                                           std::size_t total = 250)
    {
        std::vector<std::size_t> n(total, outside);
        for (std::size_t i = first; i <= last; ++i) n[i] = inside;
        return n;
    }
    std::vector<std::string> bigs;
};

TEST_F(ScanGroups, GroupsOfAHundredInChannelOrder)
{
    auto d = makeDevice("Dev1", bigs);
    ASSERT_EQ(sim.SIM_SetTagValue("PLC_1", "DB2.Big[250]", "250"), 0);
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->handedCounts(), counts(0, 99, 1, 0));
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->handedCounts(), counts(0, 249, 1, 0));
    EXPECT_EQ(d->value("PLC.DB2.Big[250]").d, 250);
    // After the last group the scan starts over.
    EXPECT_EQ(d->collectAll(), 0);
    std::vector<std::size_t> expect = counts(0, 99, 2, 1);
    EXPECT_EQ(d->handedCounts(), expect);
    EXPECT_EQ(d->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

TEST_F(ScanGroups, UnreferencedChannelsAreInNoGroup)
{
    auto d = makeDevice("Dev1", bigs);
    std::vector<int> refs(250, 1);
    refs[5] = 0;
    refs[6] = -1;
    ASSERT_EQ(d->device->refChange(refs), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d->collectAll(), 0);
    std::vector<std::size_t> n = d->handedCounts();
    EXPECT_EQ(n[5], 0u);
    EXPECT_EQ(n[6], 0u);
    EXPECT_EQ(n[101], 1u);  // the first group took channels 0..101 without 5 and 6
    EXPECT_EQ(n[249], 1u);
    // One channel more than the device has: refused, the groups stay.
    EXPECT_EQ(d->device->refChange(std::vector<int>(251, 1)), -3);
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->handedCounts()[0], 2u);
    EXPECT_EQ(d->device->cleanup(), 0);
}

TEST_F(ScanGroups, TheFirstFlaggedChannelChoosesTheGroup)
{
    auto d = makeDevice("Dev1", bigs);
    std::vector<int> flags(250, 0);
    flags[210] = 1;
    flags[211] = 1;
    EXPECT_EQ(d->device->collect(flags), 0);
    EXPECT_EQ(d->handedCounts(), counts(200, 249, 1, 0));
    // The next scan would start at group 3: there is none, so group 0. A
    // channel outside it that the host flags 3 gets its kept value again.
    ASSERT_EQ(sim.SIM_SetTagValue("PLC_1", "DB2.Big[211]", "5"), 0);
    flags.assign(250, 1);
    flags[210] = 3;
    EXPECT_EQ(d->device->collect(flags), 0);
    EXPECT_EQ(d->handedCounts()[0], 1u);
    EXPECT_EQ(d->handedCounts()[210], 2u);
    EXPECT_EQ(d->host.channel(210).d, 0);
    EXPECT_EQ(d->handedCounts()[211], 1u);
    // No flagged channel: nothing is read.
    EXPECT_EQ(d->device->collect(std::vector<int>(250, 0)), 0);
    EXPECT_EQ(d->handedCounts()[100], 0u);
    // A flag count that is not the device's channel count.
    EXPECT_EQ(d->device->collect(std::vector<int>(249, 1)), 100);
    EXPECT_EQ(d->device->cleanup(), 0);
}

TEST_F(ScanGroups, IntegerChannelsGetRoundedValues)
{
    const std::vector<std::string> channels = {"PLC.DB2.Up", "PLC.DB2.Down", "PLC.DB2.Small"};
    auto d = makeDevice("Dev1", channels);
    for (int c = 0; c < 3; ++c) d->host.setChannelType(c, DATATYPE_INT);
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->host.channel(0).i, 3);
    EXPECT_EQ(d->host.channel(1).i, -3);
    EXPECT_EQ(d->host.channel(2).i, 0);
    EXPECT_EQ(d->device->cleanup(), 0);
}

TEST_F(ScanGroups, RefusalsWhileBuildingAGroup)
{
    const std::vector<std::string> channels = {"PLC.DB2.Up", "PLC.DB2.Down", "PLC.DB2.Small"};
    // A value type 4, which the driver does not serve, refuses nothing but
    // its channel: it is asked again at each read and joins once served.
    auto d = makeDevice("Dev1", channels);
    d->host.setChannelType(1, static_cast<DATATYPE>(4));
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->handedCounts(), (std::vector<std::size_t>{1, 0, 1}));
    EXPECT_TRUE(panel::logContains(
        "LOG_TRACE DATA_PARSE_ERROR GetValueTypeByChannel [PLC_1.DB2.Down: host type 4 is not served; the channel is "
        "not read] "));
    d->host.setChannelType(1, DATATYPE_DOUBLE);
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->handedCounts(), (std::vector<std::size_t>{2, 1, 2}));
    EXPECT_EQ(d->host.channel(1).d, -2.5);
    EXPECT_EQ(d->device->cleanup(), 0);

    // A channel whose tag the symbol file does not hold refuses nothing but
    // itself: the group is read and handed back without it.
    blobtest::SimPlcPlan fewer = plc;
    fewer.dbs[0].members.pop_back();  // no Small
    blobtest::BlobPlan plan = blobFor(channels);
    plan.symbolFile = blobtest::symbolFile(fewer);
    auto e = makeDevice("Dev2", channels, &plan);
    EXPECT_EQ(e->collectAll(), 0);
    EXPECT_TRUE(panel::logContains("LOG_TRACE DATA_PARSE_ERROR API_Symbolic_CreateAccessByPath [PLC_1.DB2.Small] "));
    EXPECT_EQ(e->host.channelHistory(0).size(), 1u);
    EXPECT_EQ(e->host.channelHistory(1).size(), 1u);
    EXPECT_EQ(e->host.channelHistory(2).size(), 0u);
    EXPECT_EQ(e->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

}  // namespace
