// The device object through its life: exports, stop flag, InitDevice,
// ChannelRefChange, CleanupDevice and destruction.
#include <gtest/gtest.h>

#include "BlobBuilder.h"
#include "DevData.h"
#include "DevExports.h"
#include "PanelControl.h"
#include "PanelRtdb.h"
#include "S7PlcNameHelper.h"
#include "siemensconvertlayer.h"

namespace {

// These are the values InitDevice and ChannelRefChange return for unusable arguments (kBadArg),
// and the value GetParamType_Fun returns while the host database is blocked (kNoInterface).
constexpr int kBadArg = static_cast<int>(0x80000001u);
constexpr int kNoInterface = static_cast<int>(0x80000002u);

// The channel paths are written with the root "PLC". After InitDevice they show up under plcName,
// for example "S7_1500.DB1.Speed" in the ReadChannelSync log.
blobtest::BlobPlan samplePlan()
{
    blobtest::BlobPlan plan;
    plan.tags = blobtest::sampleTags();
    plan.plcName = "S7_1500";
    plan.channels = {"PLC.DB1.Speed", "PLC.DB1.Arr[2]", "PLC.DB1.Motors[2].Rpm"};
    return plan;
}

// A device made through the export, as the host makes it.
struct DeviceFixture : ::testing::Test {
    // The host database is handed to CreateDeviceCtrl. "IVar" is defined so that GetParamType_Fun
    // has a known integer variable to report.
    panel::PanelRtdb host;
    IDeviceCtrl* handle = nullptr;
    SiemensConvertLayer* dev = nullptr;

    // The device is made through the export. The cast to SiemensConvertLayer reaches the accessors
    // that the interface does not have. If the export hands back another type, ASSERT_NE ends the
    // test.
    void SetUp() override
    {
        panel::setDirectory("/panel");
        panel::clearLog();
        host.defineInt("IVar", 1);
        handle = CreateDeviceCtrl("Dev1", &host);
        dev = dynamic_cast<SiemensConvertLayer*>(handle);
        ASSERT_NE(dev, nullptr);
    }
    // TearDown calls CleanupDevice before DestroyDeviceCtrl. DestroyDeviceCtrl must answer 0 for a
    // device this driver created.
    void TearDown() override
    {
        if (handle) {
            handle->CleanupDevice();
            EXPECT_EQ(DestroyDeviceCtrl(handle), 0);
        }
    }
    int init(const blobtest::Bytes& blob) { return handle->InitDevice(blob.data(), static_cast<int>(blob.size())); }
    // This gives an empty list until an InitDevice has created the device data record.
    std::vector<std::string> channelNames() const
    {
        std::vector<std::string> names;
        if (dev->GetDevData())
            for (const SChlInfo& c : dev->GetDevData()->m_vecChannels) names.push_back(c.getName());
        return names;
    }
};

// An IDeviceCtrl of some other driver.
class ForeignDevice : public IDeviceCtrl3 {
public:
    int InitDevice(const unsigned char*, int) override { return 0; }
    int CleanupDevice() override { return 0; }
    int CollectDevData(const int*, int) override { return 0; }
    int DevIOCtrl(const char*) override { return 0; }
    int WriteChannel(int, DATATYPE, void*) override { return 0; }
    int UpdataCommunication(ICommunication*) override { return 0; }
    int ChannelRefChange(const int*, int) override { return 0; }
    int SetChannelAddress(int, int) override { return 0; }
    int ReadChannelSync(const std::vector<int>&, std::vector<stValue>&) override { return 0; }
    void* GetFuncCtrlHandle() override { return this; }
    void* GetPropCtrlHandle() override { return this; }
};

}  // namespace

TEST_F(DeviceFixture, ExportsAndCreation)
{
    // Called with a null handle, GetInterfaceVersion answers 1 and DestroyDeviceCtrl answers 1.
    EXPECT_EQ(GetInterfaceVersion(1, nullptr), 1);
    EXPECT_EQ(DestroyDeviceCtrl(nullptr), 1);
    ForeignDevice foreign;
    EXPECT_EQ(DestroyDeviceCtrl(static_cast<IDeviceCtrl3*>(&foreign)), 0);  // left alone
    EXPECT_EQ(GetInterfaceVersion(1, static_cast<IDeviceCtrl3*>(&foreign)), 3);

    VEXA_DATA& data = dev->GetVexaData();
    EXPECT_STREQ(data.strDevName, "Dev1");
    EXPECT_EQ(data.pRtdb, dev->GetDevRtdb());
    EXPECT_EQ(dev->GetDevRtdb()->GetVersion(), 1);
    EXPECT_EQ(data.pDevData, nullptr);
    EXPECT_EQ(data.pArchive, nullptr);
    EXPECT_EQ(data.pCommunication, nullptr);
    EXPECT_EQ(data.pfnGetParamType, &CDevCtrl::GetParamType_Fun);
    EXPECT_TRUE(dev->IsStopped());
    // Before any InitDevice there is no channel count, so it reads -1.
    EXPECT_EQ(dev->GetChannelCount(), -1);
    EXPECT_EQ(dev->GetPlcNameHelper().GetPlcName(), "");
    ASSERT_TRUE(dev->GetTagAddress());
}

// After GetInterfaceVersion is called with a host version of 0, GetParamType_Fun answers
// kNoInterface. A later call with version 1 lifts the block. Both calls answer 3.
TEST_F(DeviceFixture, HostVersionBelowOneBlocksTheHostDatabase)
{
    EXPECT_EQ(GetInterfaceVersion(0, handle), 3);
    DATATYPE t = DATATYPE_NONE;
    EXPECT_EQ(CDevCtrl::GetParamType_Fun(dev->GetVexaData(), "IVar", t), kNoInterface);
    EXPECT_EQ(GetInterfaceVersion(1, handle), 3);
    EXPECT_EQ(CDevCtrl::GetParamType_Fun(dev->GetVexaData(), "IVar", t), 0);
    EXPECT_EQ(t, DATATYPE_INT);
}

// While stopped, the data, write, reference, communication and command calls answer -100 and both
// control handles are null. SetChannelAddress answers 0 while stopped but -100 once an InitDevice
// has succeeded.
TEST_F(DeviceFixture, StoppedUntilAnInitDeviceSucceeds)
{
    int flags[3] = {1, 1, 1};
    double v = 1;
    auto expectStopped = [&]() {
        EXPECT_EQ(handle->CollectDevData(flags, 3), -100);
        EXPECT_EQ(handle->WriteChannel(0, DATATYPE_DOUBLE, &v), -100);
        EXPECT_EQ(handle->ChannelRefChange(flags, 3), -100);
        EXPECT_EQ(handle->UpdataCommunication(nullptr), -100);
        EXPECT_EQ(handle->DevIOCtrl("Anything(1)"), -100);
        EXPECT_EQ(handle->SetChannelAddress(0, 0), 0);
        EXPECT_EQ(dev->GetFuncCtrlHandle(), nullptr);
        EXPECT_EQ(dev->GetPropCtrlHandle(), nullptr);
    };
    expectStopped();
    blobtest::Bytes blob = blobtest::buildBlob(samplePlan());
    EXPECT_EQ(handle->InitDevice(nullptr, 10), kBadArg);
    EXPECT_EQ(handle->InitDevice(blob.data(), 0), kBadArg);
    EXPECT_EQ(handle->InitDevice(blob.data(), -5), kBadArg);
    blobtest::Bytes broken = blob;
    // Overwriting the 32-bit field at byte 8 with a huge value makes the blob unreadable, so
    // InitDevice refuses it the same way as a null pointer or a length of zero or less.
    blobtest::putU32(broken, 8, 0xFFFFFFF0u);
    EXPECT_EQ(init(broken), kBadArg);
    expectStopped();
    EXPECT_EQ(dev->GetDevData(), nullptr);  // a refused first blob leaves no record behind

    ASSERT_EQ(init(blob), 0);
    EXPECT_FALSE(dev->IsStopped());
    EXPECT_EQ(handle->SetChannelAddress(0, 0), -100);
    // The blob's symbol file is a one-byte placeholder: no connection.
    EXPECT_EQ(handle->CollectDevData(flags, 3), -10001);
    EXPECT_EQ(handle->CollectDevData(nullptr, 3), 0);
    EXPECT_EQ(handle->CollectDevData(flags, 0), 0);
    EXPECT_EQ(handle->WriteChannel(0, DATATYPE_DOUBLE, &v), -10001);
    EXPECT_EQ(handle->DevIOCtrl("Unknown(1)"), -10001);
    EXPECT_EQ(handle->UpdataCommunication(nullptr), -10001);

    blobtest::BlobPlan plan = samplePlan();
    // A second InitDevice on the same device is accepted. With this symbol file and library image,
    // UpdataCommunication answers -10002 instead of -10001.
    plan.symbolFile = {1, 2, 3};
    plan.aglinkLib = {0};
    ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
    EXPECT_EQ(handle->UpdataCommunication(nullptr), -10002);
}

// A flag counts as a reference only when it is greater than zero. That makes 250 referenced
// channels here: refs[10] = -1 is left out, and refs[250] = 2 is counted. They are grouped in
// blocks of at most 100 in index order: 0..100 without 10 gives 100, 101..200 gives 100, and
// 201..250 gives 50.
TEST_F(DeviceFixture, ChannelRefChangeGroupsReferencedChannels)
{
    blobtest::BlobPlan plan;
    plan.tags.addArray("DB1.Big", "INT", {{0, 299}});
    for (int i = 0; i < 300; ++i) plan.channels.push_back("PLC.DB1.Big[" + std::to_string(i) + "]");
    ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
    ASSERT_EQ(dev->GetDevData()->m_vecChannels.size(), 300u);

    std::vector<int> refs(300, 1);
    for (int i = 250; i < 300; ++i) refs[i] = 0;  // 250 referenced
    refs[10] = -1;
    refs[11] = 1;
    refs[250] = 2;
    ASSERT_EQ(handle->ChannelRefChange(refs.data(), 300), 0);
    const CArray<stBlock, const stBlock&>& blocks = dev->GetDevData()->m_arrBlocks;
    ASSERT_EQ(blocks.GetSize(), 3);
    EXPECT_EQ(blocks[0].m_setChannels.size(), 100u);
    EXPECT_EQ(blocks[1].m_setChannels.size(), 100u);
    EXPECT_EQ(blocks[2].m_setChannels.size(), 50u);
    EXPECT_EQ(blocks[0].m_setChannels.count(10), 0u);
    EXPECT_EQ(*blocks[0].m_setChannels.begin(), 0);
    EXPECT_EQ(*blocks[0].m_setChannels.rbegin(), 100);  // 10 left out, so 0..100
    EXPECT_EQ(*blocks[2].m_setChannels.rbegin(), 250);

    std::vector<int> tooMany(301, 1);
    // A count above the 300 channels is refused with -3 and the old blocks are kept. A null array
    // or a negative count gives kBadArg, while a count of zero succeeds and clears all blocks.
    EXPECT_EQ(handle->ChannelRefChange(tooMany.data(), 301), -3);
    EXPECT_EQ(dev->GetDevData()->m_arrBlocks.GetSize(), 3);  // old groups kept
    EXPECT_EQ(handle->ChannelRefChange(nullptr, 3), kBadArg);
    EXPECT_EQ(handle->ChannelRefChange(refs.data(), -1), kBadArg);
    EXPECT_EQ(handle->ChannelRefChange(refs.data(), 0), 0);
    EXPECT_EQ(dev->GetDevData()->m_arrBlocks.GetSize(), 0);
}

// The second blob's channels replace the first blob's, renamed from "PLC" to the new plcName. The
// old blocks are dropped, and a three-flag reference list now exceeds the single channel, so
// ChannelRefChange answers -3.
TEST_F(DeviceFixture, SecondInitDeviceReplacesTheChannels)
{
    ASSERT_EQ(init(blobtest::buildBlob(samplePlan())), 0);
    EXPECT_EQ(channelNames().size(), 3u);
    std::vector<int> refs{1, 1, 1};
    ASSERT_EQ(handle->ChannelRefChange(refs.data(), 3), 0);

    blobtest::BlobPlan other = samplePlan();
    other.plcName = "Line2";
    other.channels = {"PLC.DB1.Count"};
    ASSERT_EQ(init(blobtest::buildBlob(other)), 0);
    EXPECT_EQ(channelNames(), std::vector<std::string>{"Line2.DB1.Count"});
    EXPECT_EQ(dev->GetDevData()->m_arrBlocks.GetSize(), 0);  // groups of the old channels are gone
    EXPECT_EQ(handle->ChannelRefChange(refs.data(), 3), -3);
}

// CleanupDevice clears the record and the database pointers but does not set the stop flag again.
// Later calls therefore pass the stop check and fail on the missing record or connection: -10001,
// -1 or 65536, and 0x80000000 from GetParamType_Fun. A second CleanupDevice still answers 0.
TEST_F(DeviceFixture, CleanupReleasesEverythingAndLaterCallsAnswerErrors)
{
    ASSERT_EQ(init(blobtest::buildBlob(samplePlan())), 0);
    EXPECT_EQ(handle->CleanupDevice(), 0);
    VEXA_DATA& data = dev->GetVexaData();
    EXPECT_EQ(data.pDevData, nullptr);
    EXPECT_EQ(data.pRtdb, nullptr);
    EXPECT_EQ(dev->GetDevRtdb(), nullptr);
    EXPECT_FALSE(dev->IsStopped());  // the stop flag is not set again

    int flags[3] = {1, 1, 1};
    double v = 0;
    std::vector<stValue> values(1);
    EXPECT_EQ(handle->CollectDevData(flags, 3), -10001);
    EXPECT_EQ(handle->WriteChannel(0, DATATYPE_DOUBLE, &v), -10001);
    EXPECT_EQ(handle->ChannelRefChange(flags, 3), -1);
    EXPECT_EQ(handle->DevIOCtrl("SetRackSlot(0, 1, R)"), -1);  // no device data record
    EXPECT_EQ(handle->DevIOCtrl("Unknown(1)"), -10001);
    EXPECT_EQ(dev->ReadChannelSync({0}, values), 65536);
    EXPECT_EQ(GetInterfaceVersion(1, handle), 3);  // nothing to store it in
    DATATYPE t;
    EXPECT_EQ(CDevCtrl::GetParamType_Fun(data, "IVar", t), static_cast<int>(0x80000000u));
    EXPECT_EQ(handle->CleanupDevice(), 0);
}

// This creates, initialises, references and destroys three devices without calling CleanupDevice.
// The large symbol file makes any leftover image show up under LeakSanitizer.
TEST(DeviceLifecycle, DestroyWithoutCleanupReleasesTheRecord)
{
    // Run under LeakSanitizer: the record, its images and channels, the
    // archive and the wrapper must all be gone.
    panel::PanelRtdb host;
    blobtest::BlobPlan plan = samplePlan();
    plan.symbolFile.assign(4096, 7);
    blobtest::Bytes blob = blobtest::buildBlob(plan);
    for (int i = 0; i < 3; ++i) {
        IDeviceCtrl* d = CreateDeviceCtrl("Leaky", &host);
        ASSERT_EQ(d->InitDevice(blob.data(), static_cast<int>(blob.size())), 0);
        int refs[3] = {1, 1, 1};
        ASSERT_EQ(d->ChannelRefChange(refs, 3), 0);
        EXPECT_EQ(DestroyDeviceCtrl(d), 0);
    }
}

// ReadChannelSync answers 65536 with no record, with an empty index list, or with any index
// outside 0..2, such as 3 or -1. With valid indices it logs one kind-3 line per channel under its
// renamed path. It then answers 1000 because there is no connection, and logs that with kind 1.
TEST_F(DeviceFixture, ReadChannelSyncNamesChannelsButCannotReadUnconnected)
{
    std::vector<stValue> values(2);
    EXPECT_EQ(dev->ReadChannelSync({0}, values), 65536);  // no record yet
    ASSERT_EQ(init(blobtest::buildBlob(samplePlan())), 0);
    panel::clearLog();
    EXPECT_EQ(dev->ReadChannelSync({}, values), 65536);
    EXPECT_TRUE(panel::logContains("read channel sync return 65536"));
    EXPECT_EQ(dev->ReadChannelSync({0, 3}, values), 65536);
    EXPECT_EQ(dev->ReadChannelSync({0, -1}, values), 65536);
    panel::clearLog();
    EXPECT_EQ(dev->ReadChannelSync({0, 2}, values), 1000);
    std::vector<panel::LogLine> lines = panel::logLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].function, "GetTagNameByChannelIndex");
    EXPECT_EQ(lines[0].kind, 3);
    EXPECT_EQ(lines[0].device, "Dev1");
    EXPECT_EQ(lines[0].source, "../run/ConvertLayerSTD/siemensconvertlayer");
    EXPECT_EQ(lines[0].text, "index = 0, name = S7_1500.DB1.Speed");
    EXPECT_EQ(lines[1].text, "index = 2, name = S7_1500.DB1.Motors[2].Rpm");
    EXPECT_EQ(lines[2].function, "ReadChannelSync");
    EXPECT_EQ(lines[2].kind, 1);
    EXPECT_EQ(lines[2].text, "read channel sync error 1000");
}
