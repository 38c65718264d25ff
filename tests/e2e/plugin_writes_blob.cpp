// The plug-in half: a device control with a PLC's tag tree, four channels and
// changed properties saves its configuration blob into the folder given as
// the program's argument ("device.blob"), with the channel paths it holds
// ("channels.txt") and their leaf ids ("ids.txt"), for the driver's half
// (driver_reads_plugin_blob.cpp).
#include <fstream>
#include <gtest/gtest.h>

#include "DeviceTagAddress.h"
#include "IntfTagWide.h"
#include "support/DevCtrlFixture.h"

using namespace devctrlfx;

namespace {
std::string g_outDir;
}

TEST(PluginWritesBlob, SavesADeviceForThePanel)
{
    ASSERT_FALSE(g_outDir.empty()) << "usage: e2e_plugin_writes_blob FOLDER";
    PluginFolder folder;
    PluginFolder::setChinese(true);
    Control control = makeControl(folder.dir());
    loadTags(*control);
    const std::vector<std::string> channels = {"PLC.DB1.Speed", "PLC.DB1.Arr[2]", "PLC.DB2.Level", "PLC.DB1.Flag"};
    for (const std::string& path : channels) ASSERT_TRUE(control->AddChannelByPath(W(path)));
    using SiemensS7Plus::kPropertyKeys;
    control->PropertyStore()->setValue(CString(kPropertyKeys[0]), 1500);
    control->PropertyStore()->setValue(CString(kPropertyKeys[2]), 1);
    control->PropertyStore()->setValue(CString(kPropertyKeys[3]), W("192.168.10.20"));
    control->PropertyStore()->setValue(CString(kPropertyKeys[4]), 4102);
    control->PropertyStore()->setValue(CString(kPropertyKeys[5]), W("pw-é1"));
    control->PropertyStore()->setValue(CString(kPropertyKeys[6]), 1);

    const Bytes blob = blobOf(*control);
    std::ofstream(g_outDir + "/device.blob", std::ios::binary)
        .write(reinterpret_cast<const char*>(blob.data()), std::streamsize(blob.size()));
    std::ofstream paths(g_outDir + "/channels.txt");
    std::ofstream ids(g_outDir + "/ids.txt");
    const auto* tags = control->TagStore()->getIntfTagWide();
    for (const std::string& path : channelPaths(*control)) {
        paths << path << "\n";
        ids << tags->getTagID(W(path)) << "\n";
    }
    EXPECT_EQ(channels, channelPaths(*control));
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) g_outDir = argv[1];
    return RUN_ALL_TESTS();
}
