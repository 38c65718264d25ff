// Blobs of older writers: format 20000 with the type list in section 100,
// format 40000, the PLC name in section 10 without its UTF-8 flag, and
// channels named in the trailer (GB18030, possibly beginning with the PLC's
// own name), read as the run-time driver reads them whatever the ANSI code
// page.
#include <gtest/gtest.h>

#include "DataTypeList.h"
#include "DevEnvHost.h"
#include "DeviceTagAddress.h"
#include "DeviceTagAddressImpl.h"
#include "IntfTagWide.h"
#include "LangStrings.h"
#include "WinStringConvert.h"
#include "support/DevCtrlFixture.h"

using namespace devctrlfx;

namespace {

const std::string kGbPlcName = "\xD5\xBE"
                               "1";  // "站1" in GB18030
const std::string kPlcName = "站1";

// Section 10: {1, name, flag words...}.
Bytes plcNameSection(const std::string& name, std::initializer_list<uint32_t> flag)
{
    Bytes out = u32s({1, uint32_t(name.size())});
    out.insert(out.end(), name.begin(), name.end());
    const Bytes tail = u32s(flag);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

class DevCtrlFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        PluginFolder::setChinese(true);
        control = makeControl(folder.dir());
        configure(*control, {"PLC.DB1.Speed", "PLC.DB2.Level"});
        sections = sectionsOf(blobOf(*control));
        utils::MemoryBuffer list;
        control->TagStore()->impl()->typeList()->serialize(&list);
        typeList = Bytes(list.data(), list.data() + list.size());
    }
    // The configuration as an older writer laid it down: format 20000 and
    // the type list in section 100, no tag store, no channel ids.
    std::map<uint32_t, Bytes> legacy() const
    {
        auto s = sections;
        s[99] = u32s({0x0800011B, 20000});
        s[100] = typeList;
        s.erase(0xFFFF);
        s.erase(0xFFFE);
        return s;
    }
    uint32_t leaves(SiemensS7Plus::SiemensS7PlusDeviceCtrl& c)
    {
        const auto* tags = c.TagStore()->getIntfTagWide();
        return tags ? tags->getLeafCount() : 0;
    }

    PluginFolder folder;
    Control control;
    std::map<uint32_t, Bytes> sections;
    Bytes typeList;
};

TEST_F(DevCtrlFormats, OlderFormatsLoadAsTheirWritersMeantThem)
{
    struct Case {
        const char* name;
        std::function<Bytes(std::map<uint32_t, Bytes>)> blob;
        bool tree;
        std::vector<std::string> channels;
        std::string plcName;
    };
    const uint32_t all = leaves(*control);
    const Case cases[] = {
        {"20000 with section 100", [](auto s) { return blobAround(containerOf(s)); }, true, {}, ""},
        {"no section 99: 20000",
         [](auto s) {
             s.erase(99);
             return blobAround(containerOf(s));
         },
         true,
         {},
         ""},
        {"40000: properties and PLC name only",
         [](auto s) {
             s[99] = u32s({0x0800011B, 40000});
             s[10] = plcNameSection("S7_1500", {1});
             return blobAround(containerOf(s));
         },
         false,
         {},
         "S7_1500"},
        {"section 10 with flag 0",
         [](auto s) {
             s[10] = plcNameSection(kGbPlcName, {0});
             return blobAround(containerOf(s));
         },
         true,
         {},
         kPlcName},
        {"section 10 without flag",
         [](auto s) {
             s[10] = plcNameSection(kGbPlcName, {});
             return blobAround(containerOf(s));
         },
         true,
         {},
         kPlcName},
        {"section 10 with flag 1",
         [](auto s) {
             s[10] = plcNameSection(kPlcName, {1});
             return blobAround(containerOf(s));
         },
         true,
         {},
         kPlcName},
        {"a valid trailer",
         [](auto s) {
             return blobWithTrailer(containerOf(s), {"PLC.DB2.Level", "PLC.DB1.Count"});
         },
         true,
         {"PLC.DB2.Level", "PLC.DB1.Count"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Control device = makeControl(folder.dir());
        ASSERT_TRUE(load(*device, c.blob(legacy())));
        EXPECT_EQ(c.tree ? all : 0u, leaves(*device));
        EXPECT_EQ(c.channels, channelPaths(*device));
        EXPECT_EQ(c.plcName, device->PlcName().get());
        EXPECT_EQ(4102, device->PropertyStore()->getPropertyFromProId(4)->GetProValueInt());
        // Written again in today's format, it reopens the same.
        Control again = makeControl(folder.dir());
        const Bytes saved = blobOf(*device);
        ASSERT_TRUE(load(*again, saved));
        EXPECT_EQ(c.channels, channelPaths(*again));
        EXPECT_EQ(c.plcName, again->PlcName().get());
        EXPECT_EQ(plcNameSection(c.plcName, {1}), sectionsOf(saved).at(10));
    }
}

// Trailer names are GB18030 and may begin with the PLC's own name, as the
// run-time driver reads them; one that names no tag keeps its place.
TEST_F(DevCtrlFormats, DevCtrlCodePageTrailerNamesAsTheDriverReadsThem)
{
    const UINT saved = GetAnsiCodePage();
    const auto* tags = control->TagStore()->getIntfTagWide();
    const uint32_t speed = tags->getTagID(W("PLC.DB1.Speed"));
    const uint32_t flag = tags->getTagID(W("PLC.DB1.Flag"));
    auto s = legacy();
    s[10] = plcNameSection(kGbPlcName, {0});
    const Bytes blob = blobWithTrailer(containerOf(s), {kGbPlcName + ".DB1.Speed", "PLC.DB1.Flag", "PLC.DB9.Gone"});
    for (UINT codePage : {936u, 1252u}) {
        SCOPED_TRACE(codePage);
        if (!SetAnsiCodePage(codePage) && GetAnsiCodePage() != codePage) continue;  // Windows: the system's page
        DevEnv::DevEnvHostV1 host;
        Control device = makeControl(folder.dir());
        device->SetDevSetInterface(host.callback());
        ASSERT_TRUE(load(*device, blob));
        EXPECT_EQ(kPlcName, device->PlcName().get());
        EXPECT_EQ((std::vector<std::string>{"PLC.DB1.Speed", "PLC.DB1.Flag", "PLC.DB9.Gone"}), channelPaths(*device));
        ASSERT_EQ(1u, host.reports.size());
        EXPECT_EQ("PLC.DB9.Gone", N(host.reports[0].item));
        EXPECT_EQ(N(LANG_STR_TAGINCOMPLETE), N(host.reports[0].message));
        const auto written = sectionsOf(blobOf(*device));
        EXPECT_EQ(plcNameSection(kPlcName, {1}), written.at(10));
        EXPECT_EQ(u32s({3, 4, speed, flag, 0xFFFFFFFF}), written.at(0xFFFE));
    }
    SetAnsiCodePage(saved);
}

// A trailer name of a structure keeps its place like one that names nothing:
// reported at the load, never announced, saved without a leaf id.
TEST_F(DevCtrlFormats, ATrailerNameOfAStructureIsReportedAndSavedWithoutALeaf)
{
    const Bytes blob = blobWithTrailer(containerOf(legacy()), {"PLC.DB1", "PLC.DB1.Count"});
    DevEnv::DevEnvHost host(2);
    Control device = makeControl(folder.dir());
    device->SetDevSetInterface(host.callback());
    ASSERT_TRUE(load(*device, blob));
    EXPECT_EQ((std::vector<std::string>{"PLC.DB1", "PLC.DB1.Count"}), channelPaths(*device));
    ASSERT_EQ(1u, host.reports.size());
    EXPECT_EQ("PLC.DB1", N(host.reports[0].item));
    EXPECT_EQ(N(LANG_STR_TAGINCOMPLETE), N(host.reports[0].message));
    ASSERT_EQ(1u, host.announcements.size());
    EXPECT_EQ(std::vector<CString>{W("PLC.DB1.Count")}, host.announcements[0]);
    // Saved without the host, whose own list holds only what it was told.
    device->SetDevSetInterface(nullptr);
    const uint32_t count = device->TagStore()->getIntfTagWide()->getTagID(W("PLC.DB1.Count"));
    EXPECT_EQ(u32s({2, 4, 0xFFFFFFFF, count}), sectionsOf(blobOf(*device)).at(0xFFFE));
}

}  // namespace
