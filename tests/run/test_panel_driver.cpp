// The driver library as the panel's run time loads it: dlopen, the three
// exports bound by name, and a device driven through IDeviceCtrl with blobs
// of every format. The test program carries the host's functions and exports
// them to the driver (nothing of the driver is linked in).
#include <gtest/gtest.h>

#include "BlobBuilder.h"
#include "PanelControl.h"
#include "PanelDriver.h"
#include "PanelRtdb.h"

namespace {

constexpr int kRefused = static_cast<int>(0x80000001u);

const panel::DriverLibrary& driver()
{
    static panel::DriverLibrary library(VARNEL_DRIVER_PATH);
    return library;
}

blobtest::BlobPlan plan(uint32_t format)
{
    blobtest::BlobPlan s;
    s.format = format;
    s.tags = blobtest::sampleTags();
    s.plcName = "S7_1500";
    s.channels = {"PLC.DB1.Speed", "PLC.DB1.Arr[2]", "PLC.DB1.Motors[2].Rpm"};
    return s;
}

// The channel names the device reports for channels 0..n-1 (it logs each
// one while answering a synchronous read, which fails unconnected).
std::vector<std::string> reportedNames(panel::PanelDevice& device, int n)
{
    panel::clearLog();
    std::vector<int> channels;
    for (int i = 0; i < n; ++i) channels.push_back(i);
    std::vector<stValue> values(static_cast<std::size_t>(n));
    EXPECT_EQ(device.readSync(channels, values), 1000);
    std::vector<std::string> names;
    for (const panel::LogLine& line : panel::logLines()) {
        if (line.function == "GetTagNameByChannelIndex") names.push_back(line.text);
    }
    return names;
}

}  // namespace

TEST(PanelDriver, LoadsAndBindsTheThreeExports)
{
    ASSERT_TRUE(driver().loaded()) << driver().error();
    EXPECT_EQ(driver().GetInterfaceVersion(1, nullptr), 1);
    EXPECT_EQ(driver().DestroyDeviceCtrl(nullptr), 1);
}

TEST(PanelDriver, DrivesADeviceWithBlobsOfEveryFormat)
{
    ASSERT_TRUE(driver().loaded()) << driver().error();
    panel::setDirectory("/panel-root");
    panel::PanelRtdb host;
    panel::PanelDevice device(driver(), "Panel1", &host);
    ASSERT_NE(device.device(), nullptr);
    EXPECT_EQ(device.version(1), 3);
    ASSERT_NE(device.device3(), nullptr);
    EXPECT_EQ(device.device3()->GetFuncCtrlHandle(), nullptr);
    EXPECT_EQ(device.collect({1, 1, 1}), -100);  // not initialised

    const std::vector<std::string> expected = {"index = 0, name = S7_1500.DB1.Speed",
                                               "index = 1, name = S7_1500.DB1.Arr[2]",
                                               "index = 2, name = S7_1500.DB1.Motors[2].Rpm"};
    for (uint32_t format : {20000u, 30000u, 40000u}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(device.init(blobtest::buildBlob(plan(format))), 0);
        EXPECT_EQ(device.refAll(4), -3);  // the device has three channels
        EXPECT_EQ(device.refAll(3), 0);
        EXPECT_EQ(reportedNames(device, 3), expected);
        EXPECT_EQ(device.collect({1, 1, 1}), -10001);  // the symbol file is a placeholder
    }
    blobtest::Bytes bad = blobtest::buildBlob(plan(30000));
    blobtest::putU32(bad, 8, static_cast<uint32_t>(bad.size()));
    EXPECT_EQ(device.init(bad), kRefused);
    EXPECT_EQ(reportedNames(device, 3), expected);  // the configuration stays

    EXPECT_EQ(device.cleanup(), 0);
    EXPECT_EQ(device.refAll(3), -1);
    EXPECT_EQ(device.destroy(), 0);
}

TEST(PanelDriver, ThePlcPasswordNeverReachesTheLog)
{
    ASSERT_TRUE(driver().loaded()) << driver().error();
    panel::setDirectory("/nonexistent-varnel-panel");
    panel::clearLog();
    panel::PanelRtdb host;
    host.defineInt("R", 0);
    {
        panel::PanelDevice device(driver(), "Panel1", &host);
        device.version(1);
        blobtest::BlobPlan s = plan(30000);
        s.props.password = "Pa55-w0rd!";
        s.symbolFile = {1, 2, 3};
        s.aglinkLib = {};
        ASSERT_EQ(device.init(blobtest::buildBlob(s)), 0);
        device.refAll(3);
        device.collect({1, 1, 1});
        device.command("GetRackSlot(R, R, R)");
        std::vector<stValue> values(1);
        device.readSync({0}, values);
        s.format = 20000;
        s.channels.push_back("PLC.DB1.Missing");
        EXPECT_EQ(device.init(blobtest::buildBlob(s)), kRefused);
    }
    for (const panel::LogLine& line : panel::logLines()) {
        EXPECT_EQ(line.text.find("Pa55-w0rd!"), std::string::npos) << line.text;
        EXPECT_EQ(line.device.find("Pa55-w0rd!"), std::string::npos);
    }
}

TEST(PanelDriver, SeveralDevicesAndDestroyWithoutCleanup)
{
    ASSERT_TRUE(driver().loaded()) << driver().error();
    panel::PanelRtdb host;
    IDeviceCtrl* a = driver().CreateDeviceCtrl("A", &host);
    IDeviceCtrl* b = driver().CreateDeviceCtrl("B", &host);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(driver().GetInterfaceVersion(1, a), 3);
    EXPECT_EQ(driver().GetInterfaceVersion(1, b), 3);
    blobtest::Bytes blob = blobtest::buildBlob(plan(30000));
    EXPECT_EQ(a->InitDevice(blob.data(), static_cast<int>(blob.size())), 0);
    EXPECT_EQ(b->InitDevice(blob.data(), 15), kRefused);
    EXPECT_EQ(a->DevIOCtrl("Unknown()"), -10001);
    EXPECT_EQ(b->DevIOCtrl("Unknown()"), -100);
    // The host must call CleanupDevice first; a device destroyed without it
    // still gives everything back (checked by LeakSanitizer).
    EXPECT_EQ(driver().DestroyDeviceCtrl(a), 0);
    EXPECT_EQ(b->CleanupDevice(), 0);
    EXPECT_EQ(driver().DestroyDeviceCtrl(b), 0);
}
