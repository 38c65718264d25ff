// A channel that the PLC cannot serve costs that channel only, and every
// group is read once per cycle. The PLC's program changes after the device's
// symbol file was made (a tag, or the data block of a whole group, deleted),
// a value does not convert, or the host gives a channel a type the driver
// does not serve, or of another kind than the value read: the other channels
// are handed back on every cycle, the connection stays ready, and the channel
// comes back with its next good read.
// 250 channels in three groups: DB10 holds group 0, DB11 group 1, DB12
// group 2; channel 150 (group 1) is the only REAL.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "ScanFixture.h"

using simtest::ScanFixture;

namespace {

constexpr int kChannels = 250;
constexpr int kBad = 150;

std::string dbOf(int channel)
{
    return "DB1" + std::to_string(channel / 100);
}
std::string pathOf(int channel)
{
    return "PLC." + dbOf(channel) + ".V" + std::to_string(channel);
}
// The channel's path in log lines (the configured PLC name).
std::string loggedPathOf(int channel)
{
    return "PLC_1." + dbOf(channel) + ".V" + std::to_string(channel) + ":";
}

std::set<int> groupOne()
{
    std::set<int> all;
    for (int c = 100; c < 200; ++c) all.insert(c);
    return all;
}

// Error lines of a device that name text.
std::size_t errorLines(const std::string& device, const std::string& text)
{
    std::size_t n = 0;
    for (const panel::LogLine& line : panel::logLines())
        if (line.kind == 1 && line.device == device && line.text.find(text) != std::string::npos) ++n;
    return n;
}

// The record counts of the mixed reads in the call log, in order.
std::vector<int> mixedReadRecords(const std::string& log)
{
    static const std::string call = "AGL_Symbolic_ReadMixEx(";
    std::vector<int> counts;
    for (std::size_t at = log.find(call); at != std::string::npos; at = log.find(call, at + 1)) {
        // (connection, records, count, ...
        std::size_t arg = log.find(", ", log.find(", ", at) + 2);
        counts.push_back(std::atoi(log.c_str() + arg + 2));
    }
    return counts;
}

// True when the call log shows the connection taken down or made again.
bool reconnected(const std::string& log)
{
    return log.find("AGL_PLCDisconnect") != std::string::npos || log.find("AGL_PLCConnect") != std::string::npos;
}

enum class Fault {
    TagGone,
    BlockGone,
    ValueNotConverted,
    HostTypeNotServed,
    HostTypeTurnsText,
    Withheld
};

struct Row {
    const char* name;
    Fault fault;
    std::set<int> bad;
    int firstAnswer;  // of the first scan of group 1 after the fault
    int answer;       // of its later scans (groups 0 and 2 answer 0)
    int records;      // in the mixed read of group 1 from its second scan on
    int loggedFrom;   // the cycle after which each bad channel has its line
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class FailedReads : public ScanFixture {
protected:
    void SetUp() override
    {
        ScanFixture::SetUp();
        plc.dbs.clear();
        for (int g = 0; g < 3; ++g) {
            blobtest::SimDb db;
            db.name = dbOf(g * 100);
            plc.dbs.push_back(db);
        }
        for (int c = 0; c < kChannels; ++c) {
            const bool real = c == kBad;
            plc.dbs[static_cast<std::size_t>(c / 100)].members.push_back(blobtest::SimMember::elem(
                "V" + std::to_string(c), real ? "Real" : "Int", real ? "REAL" : "INT", std::to_string(c)));
            channels.push_back(pathOf(c));
        }
        installSimulator();
    }

    // Downloads the program without the variables of the channels given (a
    // data block left without members is deleted); the device's symbol file
    // keeps them.
    void deleteFromProgram(const std::set<int>& gone)
    {
        blobtest::SimPlcPlan changed = plc;
        for (blobtest::SimDb& db : changed.dbs) {
            std::vector<blobtest::SimMember> kept;
            for (const blobtest::SimMember& m : db.members)
                if (gone.count(std::stoi(m.name.substr(1))) == 0) kept.push_back(m);
            db.members = kept;
        }
        std::vector<blobtest::SimDb> dbs;
        for (const blobtest::SimDb& db : changed.dbs)
            if (!db.members.empty()) dbs.push_back(db);
        changed.dbs = dbs;
        ASSERT_EQ(sim.changeProgram(blobtest::plcDescription(changed)), "");
    }
    void restoreProgram() { ASSERT_EQ(sim.changeProgram(blobtest::plcDescription(plc)), ""); }
    // Downloads the program with the variables of the channels given withheld
    // from the panel by the PLC's protection; symbols and types stay.
    void withhold(const std::set<int>& withheld)
    {
        blobtest::SimPlcPlan changed = plc;
        for (blobtest::SimDb& db : changed.dbs)
            for (blobtest::SimMember& m : db.members) m.withheld = withheld.count(std::stoi(m.name.substr(1))) != 0;
        ASSERT_EQ(sim.changeProgram(blobtest::plcDescription(changed)), "");
    }

    void breakChannels(const Row& row, simtest::HostDevice& d)
    {
        switch (row.fault) {
            case Fault::TagGone:
            case Fault::BlockGone:
                deleteFromProgram(row.bad);
                break;
            case Fault::ValueNotConverted:
                // The REAL's getter fails: its value cannot be taken.
                ASSERT_EQ(sim.SIM_InjectError("AGL_Symbolic_GetAccessBufferFloat32", 0, AGL40_E_INVALID_DATA), 0);
                break;
            case Fault::HostTypeNotServed:
                d.host.setChannelType(kBad, static_cast<DATATYPE>(4));
                break;
            case Fault::HostTypeTurnsText:
                d.host.setChannelType(kBad, DATATYPE_STRING);
                break;
            case Fault::Withheld:
                withhold(row.bad);
                break;
        }
    }
    void mend(const Row& row, simtest::HostDevice& d)
    {
        switch (row.fault) {
            case Fault::TagGone:
            case Fault::BlockGone:
                restoreProgram();
                break;
            case Fault::ValueNotConverted:
                ASSERT_EQ(sim.SIM_ClearInjectedErrors(), 0);
                break;
            case Fault::HostTypeNotServed:
            case Fault::HostTypeTurnsText:
                d.host.setChannelType(kBad, DATATYPE_DOUBLE);
                break;
            case Fault::Withheld:
                restoreProgram();
                break;
        }
    }

    std::vector<std::string> channels;
};

class EachFailedRead : public FailedReads, public ::testing::WithParamInterface<Row> {};

const Row kRows[] = {
    {"TagGone", Fault::TagGone, {kBad}, 6, 6, 100, 1},
    {"BlockOfGroupOneGone", Fault::BlockGone, groupOne(), 6, 6, 100, 1},
    {"ValueNotConverted", Fault::ValueNotConverted, {kBad}, 6, 6, 100, 1},
    // Held out of the reads from the next one on.
    {"HostTypeNotServed", Fault::HostTypeNotServed, {kBad}, 0, 0, 99, 1},
    // The number read first is not handed back as a text; from the next read
    // on the channel reads as one built with the text type: the REAL does not
    // convert into a text.
    {"HostTypeTurnsText", Fault::HostTypeTurnsText, {kBad}, 0, 6, 100, 2},
    // One tag withheld from the panel by the PLC's protection.
    {"TagWithheld", Fault::Withheld, {kBad}, 6, 6, 100, 1},
};

TEST_P(EachFailedRead, CostsOnlyItsChannelsAndEveryGroupIsReadEachCycle)
{
    const Row& row = GetParam();
    auto d = makeDevice("Dev1", channels);
    for (int scan = 0; scan < 3; ++scan) ASSERT_EQ(d->collectAll(), 0);
    std::vector<std::size_t> expect(kChannels, 1);
    ASSERT_EQ(d->handedCounts(), expect);

    breakChannels(row, *d);
    std::vector<int> flags(kChannels, 1);
    for (int cycle = 1; cycle <= 3; ++cycle) {
        if (cycle == 3) {
            // Regrouped, and the host asks for the bad channels' kept values
            // (flag 3): they are still never handed back.
            ASSERT_EQ(d->device->refAll(kChannels), 0);
            for (int c : row.bad) flags[static_cast<std::size_t>(c)] = 3;
        }
        for (int group = 0; group < 3; ++group) {
            SCOPED_TRACE("cycle " + std::to_string(cycle) + ", group " + std::to_string(group));
            sim.SIM_ClearCallLog();
            EXPECT_EQ(d->device->collect(flags), group != 1 ? 0 : cycle == 1 ? row.firstAnswer : row.answer);
            // The PLC answered: the connection stays ready, so the scan after
            // a failed one does not reconnect and writes go through.
            EXPECT_FALSE(reconnected(sim.callLog())) << sim.callLog();
            if (group == 1 && cycle == 2) EXPECT_EQ(mixedReadRecords(sim.callLog()), std::vector<int>{row.records});
            EXPECT_EQ(d->writeDouble(pathOf(0), 1000 + cycle * 10 + group), 0);
        }
        for (int c = 0; c < kChannels; ++c)
            if (row.bad.count(c) == 0) ++expect[static_cast<std::size_t>(c)];
        EXPECT_EQ(d->handedCounts(), expect) << "cycle " << cycle;
        // Each bad channel is logged once, with its path, before and after the
        // regrouping.
        for (int c : row.bad)
            EXPECT_EQ(errorLines("Dev1", loggedPathOf(c)), cycle >= row.loggedFrom ? 1u : 0u)
                << "cycle " << cycle << ", channel " << c;
    }
    EXPECT_EQ(d->host.channel(249).d, 249);

    // Mended: the channels come back in the next cycle.
    mend(row, *d);
    flags.assign(kChannels, 1);
    for (int group = 0; group < 3; ++group) EXPECT_EQ(d->device->collect(flags), 0) << group;
    for (std::size_t& n : expect) ++n;
    EXPECT_EQ(d->handedCounts(), expect);
    EXPECT_EQ(d->host.channel(kBad).d, 150);
    // Only numbers, the values read, were handed to the REAL's channel.
    for (const panel::HostValue& v : d->host.channelHistory(kBad)) EXPECT_EQ(v.type, DATATYPE_DOUBLE);

    // Bad again after a good read (and a regrouping, so that the host's type
    // is asked again): logged again.
    breakChannels(row, *d);
    ASSERT_EQ(d->device->refAll(kChannels), 0);
    for (int group = 0; group < 3; ++group) EXPECT_EQ(d->device->collect(flags), group == 1 ? row.answer : 0);
    for (int c : row.bad) EXPECT_EQ(errorLines("Dev1", loggedPathOf(c)), 2u) << c;
    // A write to a deleted tag still fails.
    if (row.fault == Fault::TagGone) {
        EXPECT_EQ(d->writeDouble(pathOf(kBad), 1), 4);
    }
    EXPECT_EQ(d->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, EachFailedRead, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// A read of group 1 that fails whole: a lost connection keeps the scan on
// the group, which the next scan reads again after the reconnect; any other
// failure moves on, and the failed group comes again in the next cycle.
TEST_F(FailedReads, OnlyALostConnectionKeepsTheScanOnItsGroup)
{
    struct Case {
        const char* name;
        int code;
        std::vector<int> nextGroups;
    };
    const Case cases[] = {
        {"connection closed", AGL40_E_CONNECTION_CLOSED, {1, 2, 0}},
        {"no response", AGL40_E_NO_RESPONSE, {1, 2, 0}},
        {"refused whole", AGL40_E_ACCESS_DENIED, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = makeDevice("Dev1", channels);
        ASSERT_EQ(d->collectAll(), 0);  // group 0
        ASSERT_EQ(sim.SIM_InjectError("AGL_Symbolic_ReadMixEx", 1, c.code), 0);
        EXPECT_EQ(d->collectAll(), 4);
        std::vector<std::size_t> expect(kChannels, 0);
        for (int c0 = 0; c0 < 100; ++c0) expect[static_cast<std::size_t>(c0)] = 1;
        EXPECT_EQ(d->handedCounts(), expect);
        sim.SIM_ClearCallLog();
        for (int group : c.nextGroups) {
            EXPECT_EQ(d->collectAll(), 0) << group;
            for (int ch = group * 100; ch < std::min(kChannels, group * 100 + 100); ++ch)
                ++expect[static_cast<std::size_t>(ch)];
            EXPECT_EQ(d->handedCounts(), expect) << group;
        }
        EXPECT_TRUE(reconnected(sim.callLog()));
        EXPECT_EQ(d->device->cleanup(), 0);
        EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
    }
}

// A program download that protects the PLC with a password the device does
// not send: the PLC refuses the connection, not the channels. The read fails
// whole (answer 4, no channel logged), the scan moves on and reconnects; the
// groups are read again once the protection is lifted.
TEST_F(FailedReads, AProtectionThatRefusesTheReadFailsItWhole)
{
    auto d = makeDevice("Dev1", channels);
    ASSERT_EQ(d->collectAll(), 0);  // group 0
    blobtest::SimPlcPlan protectedPlc = plc;
    protectedPlc.password = "Secret-1";
    ASSERT_EQ(sim.changeProgram(blobtest::plcDescription(protectedPlc)), "");
    EXPECT_EQ(d->collectAll(), 4);  // group 1
    sim.SIM_ClearCallLog();
    EXPECT_EQ(d->collectAll(), 4);  // group 2, after a reconnect
    EXPECT_TRUE(reconnected(sim.callLog()));
    restoreProgram();
    std::vector<std::size_t> expect(kChannels, 0);
    for (int group : {0, 1}) {
        EXPECT_EQ(d->collectAll(), 0) << group;
        for (int c = group * 100; c < group * 100 + 100; ++c) ++expect[static_cast<std::size_t>(c)];
    }
    for (int c = 0; c < 100; ++c) ++expect[static_cast<std::size_t>(c)];
    EXPECT_EQ(d->handedCounts(), expect);
    EXPECT_EQ(errorLines("Dev1", loggedPathOf(150)), 0u);
    EXPECT_EQ(d->device->cleanup(), 0);
}

// A write to a withheld tag fails as a refused write does, and the refusal
// leaves the connection not ready: the next scan reconnects (sending the
// password again) and reads its group, the withheld tag held out.
TEST_F(FailedReads, AWriteToAWithheldTagFailsAndTheNextScanReconnects)
{
    auto d = makeDevice("Dev1", channels);
    ASSERT_EQ(d->collectAll(), 0);  // group 0
    withhold({kBad});
    EXPECT_EQ(d->writeDouble(pathOf(kBad), 1), 4);
    EXPECT_EQ(sim.tag("PLC_1", dbOf(kBad) + ".V150"), "150");
    sim.SIM_ClearCallLog();
    EXPECT_EQ(d->collectAll(), 6);  // group 1
    EXPECT_TRUE(reconnected(sim.callLog()));
    std::vector<std::size_t> expect(kChannels, 0);
    for (int c = 0; c < 200; ++c) expect[static_cast<std::size_t>(c)] = c == kBad ? 0 : 1;
    EXPECT_EQ(d->handedCounts(), expect);
    EXPECT_EQ(d->device->cleanup(), 0);
}

// One log line per bad channel and device, across cycles, a regrouping and
// a rebinding: a channel whose leaf id names no tag (its InitDevice line
// only), a deleted tag, and a channel of a host type not served; a failed
// type query is not logged. A channel bound again to its own path is not
// logged again, bound to another bad path it is. A new InitDevice logs them
// again.
TEST_F(FailedReads, EachBadChannelIsLoggedOncePerDevice)
{
    const std::vector<std::string> few = {pathOf(0), "PLC.DB10.Gone", pathOf(kBad), pathOf(1), pathOf(2)};
    const blobtest::BlobPlan plan = blobFor(few);
    std::vector<std::unique_ptr<simtest::HostDevice>> devices;
    for (const char* name : {"Dev1", "Dev2"}) {
        devices.push_back(makeDevice(name, few, &plan));
        devices.back()->host.setChannelType(3, static_cast<DATATYPE>(7));
        devices.back()->host.failTypeQueryOfChannel(4);
    }
    deleteFromProgram({kBad, kBad + 1});
    for (int round = 0; round < 2; ++round) {
        for (auto& d : devices) {
            for (int scan = 0; scan < 3; ++scan) EXPECT_EQ(d->collectAll(), 6);
            ASSERT_EQ(d->device->refAll(static_cast<int>(few.size())), 0);
        }
    }
    for (auto& d : devices) {
        // Only the good channel is handed back: the one whose type query
        // failed is not read.
        EXPECT_EQ(d->handedCounts(), (std::vector<std::size_t>{6, 0, 0, 0, 0}));
        // The type query works again: the channel joins the read.
        d->host.failTypeQueryOfChannel(-1);
        EXPECT_EQ(d->collectAll(), 6);
        EXPECT_EQ(d->handedCounts(), (std::vector<std::size_t>{7, 0, 0, 0, 1}));
    }
    for (const char* name : {"Dev1", "Dev2"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorLines(name, "channel 1"), 1u);
        EXPECT_EQ(errorLines(name, loggedPathOf(kBad)), 1u);
        EXPECT_EQ(errorLines(name, loggedPathOf(1)), 1u);
        EXPECT_EQ(errorLines(name, loggedPathOf(2)), 0u);
    }
    // Rebinding the deleted tag's channel (3 in the host's counting): a path
    // gone from the PLC's program, which the device's symbols still name.
    simtest::HostDevice& rebound = *devices[1];
    rebound.host.defineInt("R", 99);
    rebound.host.defineString("Same", pathOf(kBad));
    rebound.host.defineString("Other", pathOf(kBad + 1));
    EXPECT_EQ(rebound.device->command("SetChlTagString(3, Same, R)"), 0);
    for (int scan = 0; scan < 2; ++scan) EXPECT_EQ(rebound.collectAll(), 6);
    EXPECT_EQ(errorLines("Dev2", loggedPathOf(kBad)), 1u);
    EXPECT_EQ(rebound.device->command("SetChlTagString(3, Other, R)"), 0);
    for (int scan = 0; scan < 2; ++scan) EXPECT_EQ(rebound.collectAll(), 6);
    EXPECT_EQ(errorLines("Dev2", loggedPathOf(kBad + 1)), 1u);
    EXPECT_EQ(errorLines("Dev2", loggedPathOf(kBad)), 1u);
    EXPECT_EQ(rebound.host.variable("R").i, 0);
    // A new InitDevice: each is logged once more.
    simtest::HostDevice& d = *devices[0];
    EXPECT_EQ(d.device->init(blobtest::buildBlob(plan)), 0);
    ASSERT_EQ(d.device->refAll(static_cast<int>(few.size())), 0);
    for (int scan = 0; scan < 3; ++scan) EXPECT_EQ(d.collectAll(), 6);
    EXPECT_EQ(errorLines("Dev1", "channel 1"), 2u);
    EXPECT_EQ(errorLines("Dev1", loggedPathOf(kBad)), 2u);
    EXPECT_EQ(errorLines("Dev1", loggedPathOf(1)), 2u);
    for (auto& dev : devices) EXPECT_EQ(dev->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

// A failed type query ends the scan's hand-back (the host's contract): the
// channels after it wait for the next scan that hands them back: one in
// which the host asks for their kept values (flag 3), or their group's next
// read. There the channel whose query failed is held out until its query
// answers, so that a query that keeps failing does not keep the channels
// after it from the host; it is not logged.
TEST_F(FailedReads, AFailedTypeQueryEndsTheHandBack)
{
    auto d = makeDevice("Dev1", channels);
    for (int scan = 0; scan < 3; ++scan) ASSERT_EQ(d->collectAll(), 0);
    std::vector<std::size_t> expect(kChannels, 1);
    d->host.failTypeQueryOfChannel(kBad);
    EXPECT_EQ(d->collectAll(), 0);  // group 0
    EXPECT_EQ(d->collectAll(), 0);  // group 1: handed back up to channel 149
    for (int c = 0; c < kBad; ++c) ++expect[static_cast<std::size_t>(c)];
    EXPECT_EQ(d->handedCounts(), expect);

    d->host.failTypeQueryOfChannel(-1);
    // The next scan reads group 2; the host asks for the kept values of the
    // channels not handed back. The channel whose query failed is not asked
    // before its group's next read: only the channels after it are handed
    // back.
    std::vector<int> flags(kChannels, 1);
    for (int c = kBad; c < 200; ++c) flags[static_cast<std::size_t>(c)] = 3;
    EXPECT_EQ(d->device->collect(flags), 0);
    for (int c = kBad + 1; c < kChannels; ++c) ++expect[static_cast<std::size_t>(c)];
    EXPECT_EQ(d->handedCounts(), expect);
    EXPECT_EQ(d->host.channel(kBad + 1).d, kBad + 1);
    // The next cycle hands every channel back.
    flags.assign(kChannels, 1);
    for (int group = 0; group < 3; ++group) EXPECT_EQ(d->device->collect(flags), 0) << group;
    for (std::size_t& n : expect) ++n;
    EXPECT_EQ(d->handedCounts(), expect);

    // Failing again for two cycles: in the first the hand-back of group 1
    // ends at the channel; in the second the channel is held out of the read
    // and the channels after it are handed back.
    d->host.failTypeQueryOfChannel(kBad);
    for (int cycle = 1; cycle <= 2; ++cycle) {
        for (int group = 0; group < 3; ++group) {
            sim.SIM_ClearCallLog();
            EXPECT_EQ(d->device->collect(flags), 0) << group;
            if (group == 1)
                EXPECT_EQ(mixedReadRecords(sim.callLog()), std::vector<int>{cycle == 1 ? 100 : 99}) << cycle;
        }
        for (int c = 0; c < kChannels; ++c)
            if (c < kBad || c >= (cycle == 1 ? 200 : kBad + 1)) ++expect[static_cast<std::size_t>(c)];
        EXPECT_EQ(d->handedCounts(), expect) << cycle;
    }
    // The query answers: the channel joins its group's next read.
    d->host.failTypeQueryOfChannel(-1);
    for (int group = 0; group < 3; ++group) EXPECT_EQ(d->collectAll(), 0) << group;
    for (std::size_t& n : expect) ++n;
    EXPECT_EQ(d->handedCounts(), expect);
    EXPECT_EQ(d->host.channel(kBad).d, kBad);
    // Not logged: a failed query is no answer.
    EXPECT_EQ(errorLines("Dev1", loggedPathOf(kBad)), 0u);
    EXPECT_EQ(d->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

// A channel whose type query keeps failing, and which the host flags 3 on
// every scan, costs only itself: the scans of the groups after its own hand
// back all of their channels, also when the query fails again at its own
// group's read. Once the query answers, the channel is handed back from its
// group's next read on, in every scan.
TEST_F(FailedReads, AQueryThatKeepsFailingStarvesNoOtherGroup)
{
    constexpr int kStuck = 50;  // group 0: the other groups are read after it
    auto d = makeDevice("Dev1", channels);
    for (int scan = 0; scan < 3; ++scan) ASSERT_EQ(d->collectAll(), 0);
    std::vector<int> flags(kChannels, 1);
    flags[kStuck] = 3;
    d->host.failTypeQueryOfChannel(kStuck);
    for (int group = 0; group < 3; ++group) EXPECT_EQ(d->device->collect(flags), 0) << group;
    std::vector<std::size_t> expect = d->handedCounts();
    for (int cycle = 2; cycle <= 3; ++cycle) {
        for (int group = 0; group < 3; ++group) {
            SCOPED_TRACE("cycle " + std::to_string(cycle) + ", group " + std::to_string(group));
            EXPECT_EQ(d->device->collect(flags), 0);
            for (int c = group * 100; c < std::min(kChannels, group * 100 + 100); ++c)
                if (c != kStuck) ++expect[static_cast<std::size_t>(c)];
            EXPECT_EQ(d->handedCounts(), expect);
        }
    }
    // The query answers: from group 0's next read on, the channel is handed
    // back in every scan.
    d->host.failTypeQueryOfChannel(-1);
    for (int group = 0; group < 3; ++group) {
        SCOPED_TRACE("answered, group " + std::to_string(group));
        EXPECT_EQ(d->device->collect(flags), 0);
        for (int c = group * 100; c < std::min(kChannels, group * 100 + 100); ++c)
            ++expect[static_cast<std::size_t>(c)];
        if (group != 0) ++expect[kStuck];
        EXPECT_EQ(d->handedCounts(), expect);
    }
    EXPECT_EQ(d->host.channel(kStuck).d, kStuck);
    EXPECT_EQ(errorLines("Dev1", loggedPathOf(kStuck)), 0u);
    EXPECT_EQ(d->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

// A host type that changes while another group is read, seen when the host
// asks for the kept values (flag 3): those channels are not handed back, and
// are marked as at their own group's read. At its next read, the one of a
// type not served (logged once) is held out; the one that turned text reads
// as a channel built with the text type (the INT does not convert: one line).
TEST_F(FailedReads, ATypeChangeSeenOnAKeptValueTakesEffectAtItsGroupsNextRead)
{
    auto d = makeDevice("Dev1", channels);
    for (int scan = 0; scan < 3; ++scan) ASSERT_EQ(d->collectAll(), 0);
    std::vector<std::size_t> expect(kChannels, 1);
    d->host.setChannelType(kBad, static_cast<DATATYPE>(4));
    d->host.setChannelType(kBad + 1, DATATYPE_STRING);
    std::vector<int> flags(kChannels, 1);
    flags[kBad] = 3;
    flags[kBad + 1] = 3;
    EXPECT_EQ(d->device->collect(flags), 0);  // group 0
    for (int c = 0; c < 100; ++c) ++expect[static_cast<std::size_t>(c)];
    EXPECT_EQ(d->handedCounts(), expect);
    EXPECT_EQ(errorLines("Dev1", loggedPathOf(kBad)), 1u);
    EXPECT_EQ(errorLines("Dev1", loggedPathOf(kBad + 1)), 0u);

    flags.assign(kChannels, 1);
    for (int cycle = 0; cycle < 2; ++cycle) {
        sim.SIM_ClearCallLog();
        EXPECT_EQ(d->device->collect(flags), 6);  // group 1
        EXPECT_EQ(mixedReadRecords(sim.callLog()), std::vector<int>{99});
        EXPECT_EQ(d->device->collect(flags), 0);  // group 2
        EXPECT_EQ(d->device->collect(flags), 0);  // group 0
    }
    for (std::size_t& n : expect) n += 2;
    expect[kBad] = 1;
    expect[kBad + 1] = 1;
    EXPECT_EQ(d->handedCounts(), expect);
    for (const panel::HostValue& v : d->host.channelHistory(kBad + 1)) EXPECT_EQ(v.type, DATATYPE_DOUBLE);
    EXPECT_EQ(errorLines("Dev1", loggedPathOf(kBad)), 1u);
    EXPECT_EQ(errorLines("Dev1", loggedPathOf(kBad + 1)), 1u);
    EXPECT_EQ(d->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

}  // namespace
