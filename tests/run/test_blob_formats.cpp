// Reading the configuration blob: every format, the seven properties, the
// file images, the PLC name and the channel list.
#include <algorithm>
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "BlobBuilder.h"
#include "DevData.h"
#include "DevExports.h"
#include "DeviceTagAddress.h"
#include "PanelControl.h"
#include "PanelRtdb.h"
#include "S7PlcNameHelper.h"
#include "siemensconvertlayer.h"

namespace {

using blobtest::BlobPlan;
using blobtest::Bytes;

const std::vector<std::string> kChannels = {"PLC.DB1.Speed", "PLC.DB1.Arr[2]", "PLC.DB1.Motors[2].Rpm", "PLC.DB1.Name"};

BlobPlan samplePlan(uint32_t format)
{
    BlobPlan plan;
    plan.format = format;
    plan.tags = blobtest::sampleTags();
    plan.plcName = "S7_1500";
    plan.channels = kChannels;
    plan.props.sendDelay = 1500;
    plan.props.rack = 0;
    plan.props.slot = 2;
    plan.props.ip = "192.168.10.20";
    plan.props.port = 4102;
    plan.props.password = "secret-pw";
    plan.props.secure = 1;
    plan.symbolFile = {1, 2, 3, 4, 5};
    plan.aglinkLib = {9, 8, 7};
    plan.libSsl = {0x55, 0x55};
    plan.libCrypto = {0x66};
    return plan;
}

struct BlobFixture : ::testing::Test {
    panel::PanelRtdb host;
    IDeviceCtrl* handle = nullptr;
    SiemensConvertLayer* dev = nullptr;

    void SetUp() override
    {
        handle = CreateDeviceCtrl("Dev1", &host);
        dev = dynamic_cast<SiemensConvertLayer*>(handle);
    }
    void TearDown() override
    {
        handle->CleanupDevice();
        DestroyDeviceCtrl(handle);
    }
    int init(const Bytes& blob) { return handle->InitDevice(blob.data(), static_cast<int>(blob.size())); }
    stDevData& record() { return *dev->GetDevData(); }
    std::vector<std::string> channelNames()
    {
        std::vector<std::string> names;
        for (const SChlInfo& c : record().m_vecChannels) names.push_back(c.getName());
        return names;
    }
    std::string prop(const char* key) { return dev->GetProperties()->getPropertyFromName(key)->GetProValueStr(); }
    int propInt(const char* key) { return dev->GetProperties()->getPropertyFromName(key)->GetProValueInt(); }
};

std::vector<std::string> withPlcName(const std::vector<std::string>& paths, const std::string& name)
{
    std::vector<std::string> out;
    for (std::string p : paths) {
        S7PlcNameHelper(name).toOriginalName(p);
        out.push_back(p);
    }
    return out;
}

}  // namespace

// Formats that carry their own tag tree: 20000 (section 100 + trailer names)
// and 30000 (section 0xFFFF + leaf ids in 0xFFFE); and 40000, whose trailer
// names resolve in the tree an earlier blob loaded.
TEST_F(BlobFixture, EveryFormatGivesWhatWasWritten)
{
    for (uint32_t format : {20000u, 30000u, 39999u, 29999u, 40000u, 50000u}) {
        SCOPED_TRACE(format);
        if (format >= 40000) {
            ASSERT_EQ(init(blobtest::buildBlob(samplePlan(30000))), 0);
        }
        BlobPlan plan = samplePlan(format);
        ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
        EXPECT_FALSE(dev->IsStopped());
        EXPECT_EQ(dev->GetPlcNameHelper().GetPlcName(), "S7_1500");
        EXPECT_EQ(channelNames(), withPlcName(kChannels, "S7_1500"));
        EXPECT_EQ(record().m_vecChannels[1].m_nOffsetId, -1);
        EXPECT_EQ(dev->idOf("S7_1500.DB1.Arr[2]"), static_cast<int>(record().m_vecChannels[1].m_nTagId));
        EXPECT_EQ(dev->idOf("PLC.DB1.Arr[2]"), static_cast<int>(record().m_vecChannels[1].m_nTagId));
        EXPECT_EQ(dev->idOf("S7_1500.DB1.Nothing"), -1);

        const std::vector<DWORD>& dw = record().m_vecDwProperty;
        ASSERT_EQ(dw.size(), 8u);
        EXPECT_EQ(dw[0], 1500u);
        EXPECT_EQ(dw[1], 0u);
        EXPECT_EQ(dw[2], 2u);
        EXPECT_EQ(dw[6], static_cast<DWORD>(inet_addr("192.168.10.20")));
        EXPECT_EQ(dw[6] & 0xFF, 192u);
        EXPECT_EQ(dw[7], 4102u);
        EXPECT_EQ(record().m_strPlcPassword, "secret-pw");
        EXPECT_TRUE(record().m_bSecure);
        EXPECT_EQ(prop(SiemensConvertLayer::kKeyIpAddress), "192.168.10.20");
        EXPECT_EQ(prop(SiemensConvertLayer::kKeySecure), "1 - 开启");
        EXPECT_EQ(record().m_vecSymbolFile, (std::vector<unsigned char>{1, 2, 3, 4, 5}));
        EXPECT_EQ(record().m_vecAGLinkLib, (std::vector<unsigned char>{9, 8, 7}));
        EXPECT_EQ(record().m_vecLibSsl, (std::vector<unsigned char>{0x55, 0x55}));
        EXPECT_EQ(record().m_vecLibCrypto, (std::vector<unsigned char>{0x66}));
        const std::string suffix = "/project/device/libAGLink40.so";
        ASSERT_GE(record().m_strAGLinkPath.size(), suffix.size());
        EXPECT_EQ(record().m_strAGLinkPath.substr(record().m_strAGLinkPath.size() - suffix.size()), suffix);
    }
}

TEST_F(BlobFixture, DefaultsWithoutPropertiesAndForRefusedValues)
{
    BlobPlan plan = samplePlan(30000);
    plan.withProperties = false;
    ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
    const std::vector<DWORD>& dw = record().m_vecDwProperty;
    EXPECT_EQ(dw[0], 800u);  // the run-time default, not the record's 200
    EXPECT_EQ(dw[1], 0u);
    EXPECT_EQ(dw[2], 0u);
    EXPECT_EQ(dw[6], 0u);  // "0.0.0.0"
    EXPECT_EQ(dw[7], 0u);  // not the record's 102
    EXPECT_EQ(record().m_strPlcPassword, "");
    EXPECT_FALSE(record().m_bSecure);
    EXPECT_EQ(prop(SiemensConvertLayer::kKeyIpAddress), "0.0.0.0");

    // Records under another property version are not applied.
    plan = samplePlan(30000);
    plan.props.version = 19999;
    ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
    EXPECT_EQ(record().m_vecDwProperty[0], 800u);
    EXPECT_EQ(record().m_strPlcPassword, "");

    // Values the properties' own checks refuse keep the defaults.
    plan = samplePlan(30000);
    plan.props.sendDelay = 0;  // below the minimum 1
    plan.props.secure = 2;     // no such item
    ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
    EXPECT_EQ(record().m_vecDwProperty[0], 800u);
    EXPECT_FALSE(record().m_bSecure);
    EXPECT_EQ(record().m_vecDwProperty[2], 2u);
}

TEST_F(BlobFixture, IpAddressText)
{
    struct {
        const char* ip;
        DWORD expected;
    } cases[] = {
        {"", 0u},
        {"192.168.0.1", static_cast<DWORD>(inet_addr("192.168.0.1"))},
        {"not an address", 0xFFFFFFFFu},
        {"255.255.255.255", 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ip);
        BlobPlan plan = samplePlan(30000);
        plan.props.ip = c.ip;
        ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
        EXPECT_EQ(record().m_vecDwProperty[6], c.expected);
    }
    EXPECT_EQ(record().m_vecDwProperty[6] & 0xFF, 255u);
}

TEST_F(BlobFixture, SecureOffLeavesTheOpenSslImages)
{
    BlobPlan plan = samplePlan(30000);
    ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
    plan.props.secure = 0;
    plan.libSsl = {1};
    plan.libCrypto = {2};
    plan.symbolFile.clear();
    plan.omit = {blobtest::SEC_AGLINKLIB};
    ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
    EXPECT_FALSE(record().m_bSecure);
    EXPECT_EQ(record().m_vecLibSsl, (std::vector<unsigned char>{0x55, 0x55}));  // as they were
    EXPECT_EQ(record().m_vecLibCrypto, (std::vector<unsigned char>{0x66}));
    EXPECT_TRUE(record().m_vecSymbolFile.empty());
    EXPECT_TRUE(record().m_vecAGLinkLib.empty());  // absent section: empty image
}

TEST_F(BlobFixture, PlcNameSection)
{
    const std::string chinese = "中文PLC";
    struct {
        uint32_t flag;
        bool withFlag;
    } cases[] = {{1, true}, {0, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        BlobPlan plan = samplePlan(30000);
        plan.plcName = chinese;
        plan.plcNameFlag = c.flag;
        if (!c.withFlag) {
            Bytes section = blobtest::plcNameSection(chinese, 0);
            section.resize(section.size() - 4);  // older writers wrote no flag
            plan.sections[blobtest::SEC_PLCNAME] = section;
        }
        ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
        EXPECT_EQ(dev->GetPlcNameHelper().GetPlcName(), chinese);
        EXPECT_EQ(channelNames()[0], chinese + ".DB1.Speed");
    }
    // Flag 1 keeps the bytes as stored, even when they are GB18030.
    BlobPlan plan = samplePlan(30000);
    plan.sections[blobtest::SEC_PLCNAME] = blobtest::plcNameSection(chinese, 0);
    blobtest::putU32(plan.sections[blobtest::SEC_PLCNAME], plan.sections[blobtest::SEC_PLCNAME].size() - 4, 1);
    ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
    EXPECT_NE(dev->GetPlcNameHelper().GetPlcName(), chinese);
    EXPECT_EQ(dev->GetPlcNameHelper().GetPlcName().size(), 7u);  // 2 x 2 GB18030 bytes + "PLC"
    // A blob without section 10 has no PLC name of its own.
    plan = samplePlan(30000);
    plan.withPlcName = false;
    ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
    EXPECT_EQ(dev->GetPlcNameHelper().GetPlcName(), "");
    EXPECT_EQ(channelNames()[0], "PLC.DB1.Speed");
}

TEST_F(BlobFixture, ChineseNamesInTheOldTypeList)
{
    BlobPlan plan = samplePlan(20000);
    plan.tags.add("数据块.温度", "REAL");
    plan.channels = {"PLC.数据块.温度", "PLC.DB1.Count"};
    ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
    EXPECT_EQ(channelNames(), (std::vector<std::string>{"S7_1500.数据块.温度", "S7_1500.DB1.Count"}));
    EXPECT_GE(dev->idOf("S7_1500.数据块.温度"), 0);
}

// Section 100 of an older writer with one byte that does not convert from
// GB18030 (the name "Tempz" with its "z" replaced by 0xFF). The byte is
// dropped as the converters drop it; only names that then clash refuse the
// blob.
TEST_F(BlobFixture, UnconvertibleBytesInTheOldTypeList)
{
    const auto strayByte = [](BlobPlan plan, const std::string& name) {
        Bytes list = blobtest::typeListSection(plan.tags);
        const std::string marked = name + "z";
        auto at = std::search(list.begin(), list.end(), marked.begin(), marked.end());
        EXPECT_NE(at, list.end());
        if (at != list.end()) at[static_cast<std::ptrdiff_t>(name.size())] = 0xFF;
        plan.sections[blobtest::SEC_TYPELIST] = list;
        return blobtest::buildBlob(plan);
    };
    BlobPlan plan = samplePlan(20000);
    plan.tags.add("DB1.Tempz", "REAL");
    plan.channels = {"PLC.DB1.Temp", "PLC.DB1.Count"};
    ASSERT_EQ(init(strayByte(plan, "Temp")), 0);
    EXPECT_EQ(channelNames(), (std::vector<std::string>{"S7_1500.DB1.Temp", "S7_1500.DB1.Count"}));
    EXPECT_EQ(dev->idOf("S7_1500.DB1.Temp"), static_cast<int>(record().m_vecChannels[0].m_nTagId));

    // "Countz" loses its last byte and becomes a second "Count".
    plan = samplePlan(20000);
    plan.tags.add("DB1.Countz", "INT");
    plan.props.sendDelay = 42;
    EXPECT_EQ(init(strayByte(plan, "Count")), static_cast<int>(0x80000001u));
    EXPECT_EQ(channelNames(), (std::vector<std::string>{"S7_1500.DB1.Temp", "S7_1500.DB1.Count"}));
    EXPECT_EQ(record().m_vecDwProperty[0], 1500u);
}

TEST_F(BlobFixture, Format30000ChannelSources)
{
    // Leaf ids {count 0, size 4}: no channels, a trailer present is ignored.
    BlobPlan plan = samplePlan(30000);
    plan.channels.clear();
    Bytes container = blobtest::container(blobtest::sectionsOf(plan));
    ASSERT_EQ(init(blobtest::wrap(container, {"PLC.DB1.Speed"})), 0);
    EXPECT_TRUE(channelNames().empty());
    EXPECT_EQ(blobtest::getU32(blobtest::sectionsOf(plan)[blobtest::SEC_CHANNELIDS], 4), 4u);

    // Without section 0xFFFF the trailer decides, in the tree already loaded.
    ASSERT_EQ(init(blobtest::buildBlob(samplePlan(30000))), 0);
    plan = samplePlan(30000);
    plan.omit = {blobtest::SEC_TAGSTORE, blobtest::SEC_CHANNELIDS};
    container = blobtest::container(blobtest::sectionsOf(plan));
    ASSERT_EQ(init(blobtest::wrap(container, {"S7_1500.DB1.Count", "PLC.DB1.Flag"})), 0);
    EXPECT_EQ(channelNames(), (std::vector<std::string>{"S7_1500.DB1.Count", "S7_1500.DB1.Flag"}));
}

// A channel whose leaf id names no leaf (0xFFFFFFFF, which the plug-in saves
// for a channel whose tag is gone, or an id at or beyond the leaf count) is no
// damage: the device starts, the channel keeps its place without a path, and
// one error line names its index.
TEST_F(BlobFixture, LeafIdsThatNameNoLeafKeepTheirChannels)
{
    const uint32_t leaves = 12;  // the sample tree: leaves 0..11
    const std::vector<uint32_t> kStray[] = {{0xFFFFFFFFu}, {leaves}, {0x7FFFFFFFu}};
    for (const std::vector<uint32_t>& stray : kStray) {
        SCOPED_TRACE(stray[0]);
        BlobPlan plan = samplePlan(30000);
        std::map<uint32_t, Bytes> sections = blobtest::sectionsOf(plan);
        Bytes& ids = sections[blobtest::SEC_CHANNELIDS];
        const uint32_t good = blobtest::getU32(ids, 8);
        ids.clear();
        for (uint32_t w : {4u, 4u, good, stray[0], good, stray[0]})
            for (int i = 0; i < 4; ++i) ids.push_back(static_cast<uint8_t>(w >> (8 * i)));
        panel::clearLog();
        ASSERT_EQ(init(blobtest::wrap(blobtest::container(sections), {})), 0);
        EXPECT_FALSE(dev->IsStopped());
        const std::string speed = "S7_1500.DB1.Speed";
        EXPECT_EQ(channelNames(), (std::vector<std::string>{speed, "", speed, ""}));
        EXPECT_EQ(record().m_vecChannels[1].m_nTagId, stray[0]);
        std::vector<std::string> errors;
        for (const panel::LogLine& line : panel::logLines())
            if (line.kind == 1 && line.device == "Dev1") errors.push_back(line.text);
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("channel 1:"), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("channel 3:"), std::string::npos) << errors[1];
    }
}

// Format 30000 without its tag store takes its channels from the trailer;
// when its channel table lists channels, a trailer that gives fewer (or
// none) would lose channels, and the blob is refused.
TEST_F(BlobFixture, Format30000TrailerMustGiveTheListedChannels)
{
    ASSERT_EQ(init(blobtest::buildBlob(samplePlan(30000))), 0);
    const std::vector<std::string> before = channelNames();
    BlobPlan plan = samplePlan(30000);
    plan.channels = {"PLC.DB1.Count", "PLC.DB1.Flag"};
    plan.props.sendDelay = 42;
    plan.omit = {blobtest::SEC_TAGSTORE};  // the channel table stays
    const Bytes container = blobtest::container(blobtest::sectionsOf(plan));
    const struct {
        std::vector<std::string> trailer;
        bool taken;
    } cases[] = {
        {{}, false},
        {{"PLC.DB1.Count"}, false},
        {{"PLC.DB1.Count", "PLC.DB1.Flag"}, true},
        {{"PLC.DB1.Count", "PLC.DB1.Flag", "PLC.DB1.Speed"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trailer.size());
        ASSERT_EQ(init(blobtest::buildBlob(samplePlan(30000))), 0);
        if (!c.taken) {
            EXPECT_EQ(init(blobtest::wrap(container, c.trailer)), static_cast<int>(0x80000001u));
            EXPECT_EQ(channelNames(), before);
            EXPECT_EQ(record().m_vecDwProperty[0], 1500u);
            continue;
        }
        ASSERT_EQ(init(blobtest::wrap(container, c.trailer)), 0);
        EXPECT_EQ(channelNames(), withPlcName(c.trailer, "S7_1500"));
        EXPECT_EQ(record().m_vecDwProperty[0], 42u);
    }
    // A channel table of no channels leaves the trailer free.
    plan.channels.clear();
    ASSERT_EQ(init(blobtest::wrap(blobtest::container(blobtest::sectionsOf(plan)), {})), 0);
    EXPECT_TRUE(channelNames().empty());
}

TEST_F(BlobFixture, WithoutFormatSectionTheBlobIsOfFormat20000)
{
    BlobPlan plan = samplePlan(20000);
    plan.withFormat = false;
    blobtest::Bytes blob = blobtest::buildBlob(plan);
    ASSERT_EQ(blobtest::sectionsOf(plan).count(blobtest::SEC_TYPELIST), 1u);
    ASSERT_EQ(init(blob), 0);
    EXPECT_EQ(channelNames(), withPlcName(kChannels, "S7_1500"));
}

TEST_F(BlobFixture, RefusedBlobChangesNothing)
{
    ASSERT_EQ(init(blobtest::buildBlob(samplePlan(30000))), 0);
    // The third trailer name is unknown: refused, and the channels of the
    // earlier blob stay (not half of the new ones, not none).
    BlobPlan plan = samplePlan(20000);
    plan.plcName = "Other";
    plan.props.sendDelay = 42;
    plan.channels = {"PLC.DB1.Speed", "PLC.DB1.Count", "PLC.DB1.Missing"};
    EXPECT_EQ(init(blobtest::buildBlob(plan)), static_cast<int>(0x80000001u));
    EXPECT_EQ(channelNames(), withPlcName(kChannels, "S7_1500"));
    EXPECT_EQ(record().m_vecDwProperty[0], 1500u);
    EXPECT_EQ(propInt(SiemensConvertLayer::kKeySendDelay), 1500);
    EXPECT_EQ(dev->GetPlcNameHelper().GetPlcName(), "S7_1500");
    EXPECT_EQ(record().m_vecSymbolFile.size(), 5u);
    EXPECT_FALSE(dev->IsStopped());
}

TEST_F(BlobFixture, ManyTags)
{
    BlobPlan plan;
    plan.tags.addArray("DB1.Big", "REAL", {{-5000, 4999}});
    for (int i = -5000; i < 5000; i += 7) plan.channels.push_back("PLC.DB1.Big[" + std::to_string(i) + "]");
    ASSERT_EQ(init(blobtest::buildBlob(plan)), 0);
    ASSERT_EQ(record().m_vecChannels.size(), plan.channels.size());
    EXPECT_EQ(record().m_vecChannels.front().getName(), "PLC.DB1.Big[-5000]");
    EXPECT_EQ(record().m_vecChannels.front().m_nTagId, 0u);
    EXPECT_EQ(record().m_vecChannels.back().getName(), plan.channels.back());
}
