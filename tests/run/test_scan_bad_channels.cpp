// A channel whose access cannot be built (its tag is gone from the tag tree,
// or the PLC's symbol file does not hold it) costs that channel only: it is
// left out of its group, never handed back, logged once, and the scan goes
// on with every other channel and every other group. Writes, the synchronous
// read and the rebinding commands refuse it.
#include <algorithm>
#include <functional>

#include "ScanFixture.h"

using simtest::ScanFixture;

namespace {

const char* const kGone = "PLC.DB2.Gone";  // no leaf of the tag tree: leaf id 0xFFFFFFFF

// How a channel comes to have no access.
struct BadChannel {
    const char* name;
    const char* path;         // the channel's configured tag
    bool missingFromSymbols;  // the device's symbol file lacks the tag
};

const BadChannel kBadChannels[] = {
    {"tag gone from the tree", kGone, false},
    {"tag missing from the symbol file", "PLC.DB2.Small", true},
};

class BadChannels : public ScanFixture {
protected:
    void SetUp() override
    {
        ScanFixture::SetUp();
        plc.dbs = {simtest::scanDb()};
        installSimulator();
    }

    // A device of channels whose symbol file lacks the tags of the paths
    // given in missing (paths "PLC.DB2.<member>").
    std::unique_ptr<simtest::HostDevice> deviceWithout(const std::vector<std::string>& channels,
                                                       const std::vector<std::string>& missing)
    {
        blobtest::SimPlcPlan fewer = plc;
        std::vector<blobtest::SimMember>& members = fewer.dbs[0].members;
        for (const std::string& path : missing) {
            const std::string member = path.substr(std::string("PLC.DB2.").size());
            members.erase(std::remove_if(members.begin(), members.end(),
                                         [&](const blobtest::SimMember& m) { return m.name == member; }),
                          members.end());
        }
        blobtest::BlobPlan plan = blobFor(channels);
        plan.symbolFile = blobtest::symbolFile(fewer);
        return makeDevice("Dev1", channels, &plan);
    }
    std::unique_ptr<simtest::HostDevice> deviceWith(const BadChannel& bad)
    {
        const std::vector<std::string> channels = {"PLC.DB2.Up", bad.path, "PLC.DB2.Down"};
        const std::vector<std::string> missing = {bad.path};
        return deviceWithout(channels, bad.missingFromSymbols ? missing : std::vector<std::string>());
    }

    // Error lines of the device that name text.
    static std::size_t errorLines(const std::string& text)
    {
        std::size_t n = 0;
        for (const panel::LogLine& line : panel::logLines())
            if (line.kind == 1 && line.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

class EachBadChannel : public BadChannels, public ::testing::WithParamInterface<BadChannel> {};

TEST_P(EachBadChannel, CostsOnlyThatChannel)
{
    const BadChannel& bad = GetParam();
    auto d = deviceWith(bad);
    // A channel whose leaf id names no tag has its one line from InitDevice.
    const std::string logged = bad.missingFromSymbols ? "[PLC_1.DB2.Small]" : "channel 1";
    for (int scan = 1; scan <= 3; ++scan) EXPECT_EQ(d->collectAll(), 0) << "scan " << scan;
    EXPECT_EQ(d->handedCounts(), (std::vector<std::size_t>{3, 0, 3}));
    EXPECT_EQ(d->host.channel(0).d, 2.5);
    EXPECT_EQ(d->host.channel(2).d, -2.5);
    // Flagged 3 (hand the kept value back), it is still not handed back.
    EXPECT_EQ(d->device->collect({1, 3, 1}), 0);
    EXPECT_EQ(d->handedCounts(), (std::vector<std::size_t>{4, 0, 4}));
    // Regrouping builds the accesses again; the channel is not logged again.
    ASSERT_EQ(d->device->refAll(3), 0);
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->handedCounts(), (std::vector<std::size_t>{5, 0, 5}));
    EXPECT_EQ(errorLines(logged), 1u);
    EXPECT_EQ(d->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

// What the other entry points answer for the channel: a write is refused
// without an AGLink call, a synchronous read as for a channel without a path,
// a rebinding with the codes of a channel that names no usable tag.
TEST_P(EachBadChannel, OtherEntryPointsRefuseIt)
{
    const BadChannel& bad = GetParam();
    auto d = deviceWith(bad);
    d->host.defineInt("R", 99);
    d->host.defineString("Tag", "PLC.DB2.Up");
    std::vector<stValue> values(2, stValue(DATATYPE_DOUBLE));
    // Connected, the group not read yet: the synchronous read finds out by
    // building its own accesses.
    EXPECT_EQ(d->device->collect({0, 0, 0}), 0);
    EXPECT_EQ(d->device->readSync({0, 1}, values), 65536);
    EXPECT_EQ(d->device->readSync({0, 2}, values), 0);
    EXPECT_EQ(d->collectAll(), 0);

    // Rebinding channel 2 onto a good tag: without a configured path no new
    // path can be formed (300002); a configured tag that the symbols lack has
    // no value class to match (200002). Its own path again names no node
    // (300002) either way.
    const int ontoGoodTag = bad.missingFromSymbols ? 200002 : 300002;
    struct Row {
        const char* what;
        std::function<int()> call;
        int answer;
    };
    const Row rows[] = {
        {"WriteChannel",
         [&] {
             double v = 7;
             return d->device->write(1, DATATYPE_DOUBLE, &v);
         },
         1},
        {"ReadChannelSync",
         [&] {
             return d->device->readSync({0, 1}, values);
         },
         65536},
        {"SetChlTagString", [&] { return d->device->command("SetChlTagString(2, Tag, R)"); }, ontoGoodTag},
        {"SetChlTagStrsEx", [&] { return d->device->command("SetChlTagStrsEx(1, 3, DB2, DB2, ., R)"); }, 300002},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        sim.SIM_ClearCallLog();
        EXPECT_EQ(row.call(), row.answer);
        if (std::string(row.what) == "WriteChannel") EXPECT_EQ(sim.callLog(), "");
    }
    EXPECT_EQ(d->host.variable("R").i, 300002);
    // Nothing was rebound: the scan goes on as before.
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->handedCounts(), (std::vector<std::size_t>{2, 0, 2}));
    EXPECT_EQ(d->device->cleanup(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachBadChannel, ::testing::ValuesIn(kBadChannels),
                         [](const ::testing::TestParamInfo<BadChannel>& info) {
                             return info.param.missingFromSymbols ? "MissingFromSymbolFile" : "GoneFromTree";
                         });

// 250 channels in three groups, channel 150 (group 1) missing from the symbol
// file: every scan answers 0 and every group is refreshed on every cycle.
TEST_F(BadChannels, EveryGroupIsRefreshedOnEveryCycle)
{
    blobtest::SimDb db;
    db.name = "DB3";
    std::vector<std::string> channels;
    for (int i = 0; i < 250; ++i) {
        const std::string member = "V" + std::to_string(i);
        db.members.push_back(blobtest::SimMember::elem(member, "Int", "INT", std::to_string(i)));
        channels.push_back("PLC.DB3." + member);
    }
    plc.dbs.push_back(db);
    loadPlc();
    blobtest::SimPlcPlan fewer = plc;
    fewer.dbs[1].members.erase(fewer.dbs[1].members.begin() + 150);
    blobtest::BlobPlan plan = blobFor(channels);
    plan.symbolFile = blobtest::symbolFile(fewer);
    auto d = makeDevice("Dev1", channels, &plan);
    for (std::size_t cycle = 1; cycle <= 3; ++cycle) {
        for (int group = 0; group < 3; ++group) EXPECT_EQ(d->collectAll(), 0) << "cycle " << cycle;
        std::vector<std::size_t> expect(250, cycle);
        expect[150] = 0;
        EXPECT_EQ(d->handedCounts(), expect) << "cycle " << cycle;
    }
    EXPECT_EQ(d->host.channel(249).d, 249);
    EXPECT_EQ(errorLines("[PLC_1.DB3.V150]"), 1u);
    EXPECT_EQ(d->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

}  // namespace
