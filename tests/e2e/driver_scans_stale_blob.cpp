// The run-time half of a device whose tree lost one channel's tag
// (plugin_writes_scan_blob.cpp saved it with the not-found leaf id): the
// driver, loaded as the panel loads it, starts the device against the
// simulated PLC that no longer has the tag and scans every other channel:
// every group of 100 is read and handed back on every cycle, the lost channel
// never.
#include <fstream>
#include <iterator>

#include "ScanFixture.h"

namespace {

std::string g_dir;

struct StaleCase {
    const char* name;
    int channels;
    int gone;
};

class DriverScansStaleBlob : public simtest::ScanFixture, public ::testing::WithParamInterface<StaleCase> {};

std::string textOf(const std::string& file)
{
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_P(DriverScansStaleBlob, ScansEveryChannelButTheLostOne)
{
    ASSERT_FALSE(g_dir.empty()) << "usage: e2e_driver_scans_stale_blob FOLDER";
    const StaleCase& c = GetParam();
    const simtest::Bytes blob = simtest::readFile(g_dir + "/" + c.name + ".blob");
    ASSERT_GT(blob.size(), 20u);
    simtest::writeFile(libPath, simImage);
    ASSERT_TRUE(sim.open(libPath));
    sim.SIM_Reset();
    ASSERT_EQ(sim.loadPlc(textOf(g_dir + "/" + c.name + ".plc")), "");

    simtest::HostDevice d;
    d.host.setChannelCount(c.channels, DATATYPE_INT);
    for (int i = 0; i < c.channels; ++i) d.channels.push_back("V" + std::to_string(i));
    d.device = std::make_unique<panel::PanelDevice>(simtest::driverLibrary(), "Yard1", &d.host);
    ASSERT_EQ(d.device->version(1), 3);
    ASSERT_EQ(d.device->init(blob), 0);
    EXPECT_TRUE(panel::logContains("channel " + std::to_string(c.gone) + ":"));
    ASSERT_EQ(d.device->refAll(c.channels), 0);

    const int groups = (c.channels + 99) / 100;
    for (std::size_t cycle = 1; cycle <= 3; ++cycle) {
        for (int g = 0; g < groups; ++g) EXPECT_EQ(d.collectAll(), 0) << "cycle " << cycle << ", group " << g;
        for (int i = 0; i < c.channels; ++i) {
            const std::size_t expect = i == c.gone ? 0 : cycle;
            ASSERT_EQ(d.host.channelHistory(i).size(), expect) << "cycle " << cycle << ", channel " << i;
        }
    }
    for (int i = 0; i < c.channels; ++i)
        if (i != c.gone) EXPECT_EQ(d.host.channel(i).i, i);
    EXPECT_EQ(d.device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

// The cases plugin_writes_scan_blob.cpp saves: through the device control's
// own calls, and (_dialog) through the selection dialog's logic.
INSTANTIATE_TEST_SUITE_P(Devices, DriverScansStaleBlob,
                         ::testing::Values(StaleCase{"stale3", 3, 1}, StaleCase{"stale150", 150, 120},
                                           StaleCase{"stale250", 250, 150}, StaleCase{"stale3_dialog", 3, 1},
                                           StaleCase{"stale150_dialog", 150, 120},
                                           StaleCase{"stale250_dialog", 250, 150}),
                         [](const ::testing::TestParamInfo<StaleCase>& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) g_dir = argv[1];
    return RUN_ALL_TESTS();
}
