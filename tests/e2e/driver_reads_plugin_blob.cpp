// The run-time half: the driver initialises a device from the blob that the
// plug-in saved (plugin_writes_blob.cpp) and finds the same seven property
// values and the same channels, each bound to the leaf the plug-in named.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "DevData.h"
#include "DevExports.h"
#include "PanelRtdb.h"
#include "siemensconvertlayer.h"

namespace {

// The folder given as argv[1], holding device.blob, channels.txt and ids.txt from the plug-in run.
std::string g_dir;

// A missing file yields an empty vector, which the size assertions then report.
std::vector<std::string> lines(const std::string& file)
{
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(DriverReadsPluginBlob, PropertiesAndChannelsAsThePluginSavedThem)
{
    ASSERT_FALSE(g_dir.empty()) << "usage: e2e_driver_reads_plugin_blob FOLDER";
    std::ifstream in(g_dir + "/device.blob", std::ios::binary);
    const std::vector<uint8_t> blob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(blob.size(), 20u);
    const std::vector<std::string> paths = lines(g_dir + "/channels.txt");
    const std::vector<std::string> ids = lines(g_dir + "/ids.txt");
    ASSERT_EQ(4u, paths.size());

    panel::PanelRtdb host;
    // Creates the device through the exported factory against an in-process host database, then
    // InitDevice parses the blob. CleanupDevice must run before DestroyDeviceCtrl.
    IDeviceCtrl* handle = CreateDeviceCtrl("Plugin1", &host);
    ASSERT_NE(nullptr, handle);
    auto* dev = dynamic_cast<SiemensConvertLayer*>(handle);
    ASSERT_NE(nullptr, dev);
    EXPECT_EQ(0, handle->InitDevice(blob.data(), static_cast<int>(blob.size())));

    auto prop = [dev](const char* key) { return dev->GetProperties()->getPropertyFromName(key); };
    EXPECT_EQ(1500, prop("通讯等待时间")->GetProValueInt());
    EXPECT_EQ(0, prop("机架号[Rack]")->GetProValueInt());
    EXPECT_EQ(1, prop("槽号[Slot]")->GetProValueInt());
    EXPECT_EQ("192.168.10.20", prop("IP地址")->GetProValueStr());
    EXPECT_EQ(4102, prop("端口号")->GetProValueInt());
    EXPECT_EQ("pw-é1", prop("PLC密码")->GetProValueStr());
    EXPECT_EQ(1, prop("HMI安全通信")->GetProValueInt());

    const stDevData& record = *dev->GetDevData();
    ASSERT_EQ(paths.size(), record.m_vecChannels.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_EQ(paths[i], record.m_vecChannels[i].getName());
        EXPECT_EQ(ids[i], std::to_string(record.m_vecChannels[i].m_nTagId));
        // Each channel's stored tag id must match the plug-in's ids.txt and the id the device
        // resolves for its path now.
        EXPECT_EQ(static_cast<int>(record.m_vecChannels[i].m_nTagId), dev->idOf(paths[i]));
    }
    handle->CleanupDevice();
    DestroyDeviceCtrl(handle);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest removes its own flags first, so argv[1] is the first non-test argument.
    if (argc > 1) g_dir = argv[1];
    return RUN_ALL_TESTS();
}
