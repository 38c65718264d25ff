// Saved data the device control refuses loses nothing: the host hears of it,
// the refused bytes are handed back unchanged until the engineer changes the
// device, the saved data is read from its first byte, loaded properties go
// into the store the host already holds, channels whose tags are gone keep
// their places, and a tag store beyond the plug-in's node limit is refused.
#include <functional>
#include <gtest/gtest.h>

#include "DevEnvHost.h"
#include "DeviceTagAddress.h"
#include "DeviceTagAddressImpl.h"
#include "IntfTagWide.h"
#include "LangStrings.h"
#include "OwnerArchive.h"
#include "SvrExports.h"
#include "VirtualTreeWide.h"
#include "interface_wraper.h"
#include "support/DevCtrlFixture.h"
#include "support/WideFixtures.h"

using namespace devctrlfx;
using SiemensS7Plus::kPropertyKeys;

namespace {

// The run form of a store holding Root.PLC.Big, an array of `elements` Int:
// elements + 3 nodes with the root. Written by a store without the plug-in's
// views, which would refuse it beyond their limit.
Bytes bigStoreRunForm(uint64_t elements)
{
    using namespace typegen;
    // Bounds {0, elements-1} give the Int array exactly `elements` entries; for example, elements
    // = 4 gives indices 0 to 3. PLC holds the array, and the root type holds PLC.
    const std::vector<Tag::TagDataType> defs = {
        arrayDef("BigT", "Int", {{0, int32_t(elements - 1)}}),
        structDef("PLCT", {{"Big", "BigT"}}),
        structDef("S7PlusRoot", {{"PLC", "PLCT"}}),
    };
    DevTagAddressNS::DeviceTagAddressImpl store(nullptr);
    // initParsedTree returns 0 on success. EXPECT rather than ASSERT lets the function still
    // return the bytes that were written.
    EXPECT_EQ(0, store.initParsedTree(widefx::compile(defs, "S7PlusRoot")));
    utils::MemoryBuffer bytes;
    // Only the run form is written here; the node-limit test turns it into the set form itself.
    store.serializeRun(&bytes);
    return Bytes(bytes.data(), bytes.data() + bytes.size());
}

// One control with two configured channels supplies the good blob. fresh is a second control wired
// to the recording host, so the tests can read its reports.
class DevCtrlRefused : public ::testing::Test {
protected:
    void SetUp() override
    {
        PluginFolder::setChinese(true);
        control = makeControl(folder.dir());
        configure(*control, {"PLC.DB1.Speed", "PLC.DB2.Level"});
        good = blobOf(*control);
        // fresh is made after good is taken and never configured, so it starts from defaults with
        // no channels.
        fresh = makeControl(folder.dir());
        fresh->SetDevSetInterface(host.callback());
    }
    std::vector<std::string> reported()
    {
        // Each report becomes "item | message". The host's list is then cleared, so the next call
        // sees only later reports.
        std::vector<std::string> out;
        for (const auto& r : host.reports) out.push_back(N(r.item) + " | " + N(r.message));
        host.reports.clear();
        return out;
    }
    // A refused load is expected to report the damaged item with the first import error string; a
    // lost tag uses the incomplete-tag string instead.
    static std::string loadError(const std::string& item) { return item + " | " + N(LANG_STR_IMPORTERR[0]); }
    static std::string tagError(const std::string& item) { return item + " | " + N(LANG_STR_TAGINCOMPLETE); }

    PluginFolder folder;
    Control control;
    Control fresh;
    Bytes good;
    DevEnv::DevEnvHostV1 host;
};

// item is what the single report must name; damage turns the good blob into the refused bytes.
struct Damage {
    const char* item;
    std::function<Bytes(const Bytes&)> damage;
};

TEST_F(DevCtrlRefused, ARefusedBlobIsReportedAndHandedBackUntilTheDeviceChanges)
{
    // The word at offset 8 is the container length, and the container starts at byte 16, as the
    // SaveDevData check below uses them. The damage cases are built relative to this real length.
    const uint32_t c = u32(good, 8);
    // The cases are: the prefix cut to 15 bytes, one short of the 16-byte header; a container
    // length 5 past the data; the container's first word set to 12345; the offset-12 word set to 4
    // with the word after the container set to 1; and sections 1, 10 and 0xFFFF replaced with
    // bytes that cannot be read.
    const Damage cases[] = {
        {"prefix", [](const Bytes& b) { return Bytes(b.begin(), b.begin() + 15); }},
        {"container", [c](const Bytes& b) { return patched(b, 8, c + 5); }},
        {"container", [](const Bytes& b) { return patched(b, 16, 12345); }},
        {"trailer", [c](const Bytes& b) { return patched(patched(b, 12, 4), 16 + c, 1); }},
        {"section 1",
         [](const Bytes& b) {
             // Eight arbitrary bytes in place of the property block.
             return withSection(b, 1, Bytes{1, 2, 3, 4, 5, 6, 7, 8});
         }},
        {"section 10",
         [](const Bytes& b) {
             return withSection(b, 10, Bytes{1, 0, 0, 0, 99, 0, 0, 0, 'x'});
         }},
        {"section 0xFFFF", [](const Bytes& b) { return withSection(b, 0xFFFF, Bytes(40, 0xEE)); }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.item);
        // A new device for each case, so state kept from one refusal cannot carry into the next.
        Control device = makeControl(folder.dir());
        device->SetDevSetInterface(host.callback());
        const Bytes refused = d.damage(good);
        EXPECT_FALSE(load(*device, refused));
        // Exactly one report, naming the damaged item.
        EXPECT_EQ(std::vector<std::string>{loadError(d.item)}, reported());
        // Every writer hands the refused bytes back; the check repeats the report.
        CByteArray out;
        ASSERT_TRUE(device->GetDevDataBlob(out));
        // Reading the blob back gives the refused bytes, not the device's defaults.
        EXPECT_EQ(refused, bytesOf(out));
        CByteArray container;
        // SaveDevData can return only the container part, bytes 16 to 16 + length. For the 15-byte
        // prefix and the overlong length there is no such part, so it returns false.
        if (refused.size() >= 16 && 16 + uint64_t(u32(refused, 8)) <= refused.size()) {
            ASSERT_TRUE(device->SaveDevData(container));
            EXPECT_EQ(Bytes(refused.begin() + 16, refused.begin() + 16 + u32(refused, 8)), bytesOf(container));
        } else {
            EXPECT_FALSE(device->SaveDevData(container));
        }
        // The library files are written so that the -1 from the check is due to the kept refused
        // data. The same report is repeated, and after the property change below the check returns
        // 0.
        folder.writeLibraries();
        EXPECT_EQ(-1, device->CheckDevConfig());
        EXPECT_EQ(std::vector<std::string>{loadError(d.item)}, reported());
        // The engineer changes a property: the device's own state is saved again.
        const CString slot = W(shownName(2));
        // Setting the slot to 3 is a change of the device. From then on its own state is saved,
        // and that state loads into another control.
        ASSERT_TRUE(device->SetPropertyByNameW(slot, [&] {
            auto p = std::dynamic_pointer_cast<DEVICE::stPropertyWide>(device->GetPropertyByNameW(slot)->clone());
            p->SetProValueInt(3);
            return p;
        }()));
        EXPECT_FALSE(device->KeepsRefusedData());
        EXPECT_EQ(0, device->CheckDevConfig());
        EXPECT_TRUE(reported().empty());
        const Bytes saved = blobOf(*device);
        EXPECT_NE(refused, saved);
        EXPECT_TRUE(load(*makeControl(folder.dir()), saved));
    }
}

TEST_F(DevCtrlRefused, ARefusedDesignTimeContainerIsHandedBackUntilTheDeviceChanges)
{
    CByteArray config;
    // false writes the design-time container; true, used below, reads one.
    ASSERT_TRUE(control->SerializeConfig(config, false));
    Bytes damaged = bytesOf(config);
    auto s = sectionsOf(blobAround(damaged));
    // The container is opened into sections by id, and section 0xFFFF gets 64 bytes that cannot be
    // read.
    s[0xFFFF] = Bytes(64, 0x10);
    damaged = containerOf(s);
    const Bytes blobBefore = blobOf(*fresh);
    CByteArray in;
    toArray(damaged, in);
    EXPECT_FALSE(fresh->SerializeConfig(in, true));
    EXPECT_EQ(std::vector<std::string>{loadError("section 0xFFFF")}, reported());
    // The refused read leaves fresh's own blob untouched.
    EXPECT_EQ(blobBefore, blobOf(*fresh));  // the blob is the device's own
    CByteArray out;
    ASSERT_TRUE(fresh->SerializeConfig(out, false));
    // Until the device changes, writing the container hands back the refused one byte for byte.
    // DeviceChanged ends that.
    EXPECT_EQ(damaged, bytesOf(out));
    fresh->DeviceChanged();
    ASSERT_TRUE(fresh->SerializeConfig(out, false));
    EXPECT_NE(damaged, bytesOf(out));
}

using Wrapper = DEVICE::interface_wraper<SiemensS7Plus::SiemensS7PlusDeviceCtrl>;

SiemensS7Plus::SiemensS7PlusDeviceCtrl& deviceOf(const SvrDevRecord& record)
{
    // pDevCtrl holds the narrow interface view of the wrapper; wrapped() gives the control inside
    // it.
    return static_cast<Wrapper*>(static_cast<DEVICE::DevCtrlInterface*>(record.pDevCtrl))->wrapped();
}

Bytes archiveBytes(COwnerArchive& archive)
{
    // Switching to loading cuts the length to the bytes written, as the archive tests show. This
    // gives the saved data's size.
    archive.SvrChangeMode(COwnerArchive::LOADING);
    return Bytes(archive.GetBuffer().GetData(), archive.GetBuffer().GetData() + archive.SvrGetLength());
}

// What counts as a change of the device, through the exports: after a
// refused blob (a device without channels), and after a refused host-only
// container of an accepted device (its two channels).
TEST_F(DevCtrlRefused, OnlyChangesOfTheDeviceEndTheRefusedBytes)
{
    // The blob steps start from good with section 1 unreadable. The config steps start from good's
    // container with section 0xFFFF unreadable.
    const Bytes refused = withSection(good, 1, Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    CByteArray config;
    ASSERT_TRUE(control->SerializeConfig(config, false));
    auto sections = sectionsOf(blobAround(bytesOf(config)));
    sections[0xFFFF] = Bytes(64, 0x10);
    const Bytes refusedConfig = containerOf(sections);
    enum class Refused {
        Blob,
        Config
    };
    struct Step {
        const char* name;
        Refused refused;
        std::function<int(SvrDevRecord&)> run;
        int answer;
        bool changes;
    };
    auto setProperty = [](int id, const char* text) {
        // Sets one property by its shown name through the export, the way the host does.
        return [id, text](SvrDevRecord& r) {
            CStringArray names, values;
            names.Add(W(shownName(id)));
            values.Add(W(text));
            return SvrSetProperty(&r, &names, &values);
        };
    };
    auto deleteChannels = [](std::vector<int> list) {
        // An empty list deletes every channel. The steps show this: with two channels it is a
        // change, and with none it is not.
        return [list](SvrDevRecord& r) {
            CIntArray indices;
            for (int i : list) indices.Add(i);
            return SvrDeleteChlInfo(&r, &indices);
        };
    };
    auto addChannel = [](const char* path) {
        return [path](SvrDevRecord& r) {
            SChlInfo channel;
            channel.m_strFullName = W(path);
            return SvrSetChlInfo(&r, &channel);
        };
    };
    // No change: a property set to its own value, to a refused value or to the mask; listing
    // channels; an unknown or already present channel; deletes that hit no index. Change: a new
    // port or password, deleting a real channel or all channels, and adding a new channel.
    const Step steps[] = {
        {"port set to its own value", Refused::Blob, setProperty(4, "102"), 1, false},
        {"port refused", Refused::Blob, setProperty(4, "0"), 1, false},
        {"password mask", Refused::Blob, setProperty(5, "********"), 1, false},
        {"channels listed", Refused::Blob,
         [](SvrDevRecord& r) {
             CIntArray indices;
             CChlInfoArray out;
             return SvrGetChlInfo(&r, &indices, &out);
         },
         0, false},
        {"unknown channel from the host", Refused::Blob, addChannel("PLC.no.such"), 0, false},
        {"delete of an index the device does not have", Refused::Blob, deleteChannels({7}), 1, false},
        {"delete of a negative index", Refused::Blob, deleteChannels({-1}), 1, false},
        {"delete of an empty list without channels", Refused::Blob, deleteChannels({}), 1, false},
        {"port changed", Refused::Blob, setProperty(4, "103"), 1, true},
        {"password changed", Refused::Blob, setProperty(5, "secret"), 1, true},
        {"delete beyond the channels", Refused::Config, deleteChannels({2, 5}), 1, false},
        {"delete of negative indices", Refused::Config, deleteChannels({-3, -1}), 1, false},
        {"channel the device has from the host", Refused::Config, addChannel("PLC.DB1.Speed"), 3, false},
        {"channel deleted", Refused::Config, deleteChannels({-1, 1, 9}), 1, true},
        {"all channels deleted", Refused::Config, deleteChannels({}), 1, true},
        {"new channel from the host", Refused::Config, addChannel("PLC.DB1.Count"), 4, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const bool blob = step.refused == Refused::Blob;
        // A new archive per step holds the saved bytes: refused for blob steps, good for config
        // steps.
        COwnerArchive archive(COwnerArchive::STORING);
        const Bytes& saved = blob ? refused : good;
        archive.SvrWrite(saved.data(), int(saved.size()));
        SvrDevRecord record;
        record.pArchive = &archive;
        record.pHost = host.callback();
        // SvrInitDevSet reads the archive. With good bytes the device has its two channels and
        // then refuses the damaged container, so every step starts with refused data kept.
        ASSERT_EQ(1, SvrInitDevSet(&record));
        auto& device = deviceOf(record);
        if (!blob) {
            ASSERT_EQ(2u, device.GetChannelCount());
            CByteArray in;
            toArray(refusedConfig, in);
            ASSERT_FALSE(static_cast<DEVICE::DevCtrlInterface*>(record.pDevCtrl)->SerializeConfig(in, true));
        }
        ASSERT_TRUE(device.KeepsRefusedData());
        EXPECT_EQ(step.answer, step.run(record));
        // KeepsRefusedData stays true exactly for the steps that are not a change.
        EXPECT_EQ(!step.changes, device.KeepsRefusedData());
        // The next save hands the refused bytes back unchanged, or the device's own.
        if (blob) {
            ASSERT_EQ(1, SvrSaveDevData(&record));
            // The save writes into the record's archive; its bytes equal the refused ones unless
            // the step changed the device.
            EXPECT_EQ(!step.changes, archiveBytes(archive) == refused);
        } else {
            CByteArray out;
            ASSERT_TRUE(static_cast<DEVICE::DevCtrlInterface*>(record.pDevCtrl)->SerializeConfig(out, false));
            EXPECT_EQ(!step.changes, bytesOf(out) == refusedConfig);
        }
        // Each record is ended and the reports are cleared, so no step sees another step's state.
        SvrExitDevRun(&record);
        host.reports.clear();
    }
    // A channel the host adds from the tree is a change too.
    COwnerArchive archive(COwnerArchive::STORING);
    // This record has no host callback. loadTags gives the device a tag tree, so a channel path
    // can be resolved after the refused load.
    SvrDevRecord record;
    record.pArchive = &archive;
    ASSERT_EQ(1, SvrInitDevSet(&record));
    auto& device = deviceOf(record);
    loadTags(device);
    EXPECT_FALSE(load(device, refused));
    SChlInfo channel;
    channel.m_strFullName = W("PLC.DB1.Count");
    // Adding a channel from the tree answers 2 and ends the kept data.
    EXPECT_EQ(2, SvrSetChlInfo(&record, &channel));
    EXPECT_FALSE(device.KeepsRefusedData());
    SvrExitDevRun(&record);
}

TEST_F(DevCtrlRefused, SavedDataIsReadFromItsFirstByteAndUnreadableDataIsNeverOverwritten)
{
    // The host left the archive loading a few bytes in.
    COwnerArchive archive(COwnerArchive::STORING);
    archive.SvrWrite(good.data(), int(good.size()));
    archive.SvrChangeMode(COwnerArchive::LOADING);
    uint32_t skipped = 0;
    // Reading one 32-bit value leaves the archive at position 4.
    ASSERT_TRUE(archive.SvrReadValue(skipped));
    SvrDevRecord record;
    record.pArchive = &archive;
    // The device still reads from byte 0: its channels and blob equal those of the configured
    // control.
    ASSERT_EQ(1, SvrInitDevSet(&record));
    auto& device = deviceOf(record);
    EXPECT_FALSE(device.KeepsRefusedData());
    EXPECT_EQ(channelPaths(*control), channelPaths(device));
    EXPECT_EQ(good, blobOf(device));
    // Data that could not be read at all: the save leaves the archive alone.
    device.RefuseUnreadableData();
    archive.SvrRewind();
    ASSERT_TRUE(archive.SvrReadValue(skipped));
    ASSERT_EQ(1, SvrSaveDevData(&record));
    EXPECT_EQ(int(good.size()), archive.SvrGetLength());
    EXPECT_EQ(4, archive.GetPosition());
    EXPECT_TRUE(std::equal(good.begin(), good.end(), archive.GetBuffer().GetData()));
    CByteArray out;
    EXPECT_FALSE(device.SaveDevData(out));
    SvrExitDevRun(&record);
}

TEST_F(DevCtrlRefused, LoadedPropertiesGoIntoTheStoreTheHostHoldsAndMissingOnesKeepTheirValues)
{
    const auto held = fresh->PropertyStore();
    // port points into the held store and is taken before the load, to show that the load writes
    // into this same object.
    const auto port = held->getPropertyFromProId(4);
    // The address is changed beforehand to show that a property absent from the block keeps its
    // value.
    held->setValue(CString(kPropertyKeys[3]), W("10.1.1.1"));
    // A block holding the port only.
    auto partial = std::make_shared<DevicePropertyConfigWraper>();
    // A block of version 20000 holding only the port key, with value 4711.
    partial->insert(20000, std::make_shared<PropertyWraper<unsigned int>>(
                               std::make_shared<DEVICE::GeneralPropertyConfig<unsigned int>>(CString(kPropertyKeys[4]),
                                                                                             4711u, 1u, 0xFFFFFFFFu)));
    DevicePropertySerilize block;
    block.fromDeviceProperty(partial);
    utils::MemoryBuffer bytes = block.toBuffer();
    // The block replaces section 1 of the good blob. The load succeeds, the store object stays the
    // same, port reads 4711 and the address is still 10.1.1.1.
    ASSERT_TRUE(load(*fresh, withSection(good, 1, Bytes(bytes.data(), bytes.data() + bytes.size()))));
    EXPECT_EQ(held, fresh->PropertyStore());
    EXPECT_EQ(4711, port->GetProValueInt());
    EXPECT_EQ("10.1.1.1", N(held->getPropertyFromProId(3)->GetProValueStrW()));
}

TEST_F(DevCtrlRefused, ChannelsWhoseTagsAreGoneKeepTheirPlaces)
{
    const auto* tags = control->TagStore()->getIntfTagWide();
    const uint32_t speed = tags->getTagID(W("PLC.DB1.Speed"));
    const uint32_t flag = tags->getTagID(W("PLC.DB1.Flag"));
    const Bytes noneRejected = withSection(good, 9, Bytes());
    // Section 9 is emptied, and section 0xFFFE lists four channel ids after the words 4, 4. The
    // two middle ids, 0xFFFFFFFF and the leaf count, name no tag.
    const Bytes blob = withSection(noneRejected, 0xFFFE, u32s({4, 4, speed, 0xFFFFFFFF, tags->getLeafCount(), flag}));
    ASSERT_TRUE(load(*fresh, blob));
    // Channels 1 and 2 keep their places with empty paths, and each is reported once.
    EXPECT_EQ((std::vector<std::string>{"PLC.DB1.Speed", "", "", "PLC.DB1.Flag"}), channelPaths(*fresh));
    EXPECT_EQ((std::vector<std::string>{tagError("channel 1"), tagError("channel 2")}), reported());
    folder.writeLibraries();
    // The check fails and names only channel 1.
    EXPECT_EQ(-1, fresh->CheckDevConfig());
    EXPECT_EQ(std::vector<std::string>{tagError("channel 1")}, reported());
    // On save, channel 2's id is written as 0xFFFFFFFF, like channel 1.
    EXPECT_EQ(u32s({4, 4, speed, 0xFFFFFFFF, 0xFFFFFFFF, flag}), sectionsOf(blobOf(*fresh)).at(0xFFFE));
}

TEST_F(DevCtrlRefused, ATagStoreBeyondTheNodeLimitIsRefusedEverywhere)
{
    // 4.2 million elements declared in a blob of less than 1.5 KB.
    const Bytes blob = blobAround(
        containerOf({{99, u32s({0x0800011B, 30000})}, {0xFFFF, bigStoreRunForm(4200000)}, {0xFFFE, u32s({0, 4})}}));
    // The blob is small, so the refusal must come from the declared node count and not from the
    // blob's size.
    EXPECT_LT(blob.size(), 1536u);
    const auto* before = fresh->GetTagTreeWide();
    EXPECT_FALSE(load(*fresh, blob));
    EXPECT_EQ(std::vector<std::string>{loadError("section 0xFFFF")}, reported());
    // The refused load keeps the old tag tree, and the blob reads back as the refused bytes.
    EXPECT_EQ(before, fresh->GetTagTreeWide());
    EXPECT_EQ(blob, blobOf(*fresh));
    // The design-time container.
    CByteArray config;
    ASSERT_TRUE(control->SerializeConfig(config, false));
    auto s = sectionsOf(blobAround(bytesOf(config)));
    DevTagAddressNS::DeviceTagAddressImpl store(nullptr);
    // The store has elements + 3 nodes, so MAX_NODES - 2 elements give MAX_NODES + 1 nodes.
    const Bytes form = bigStoreRunForm(VirtualTreeWide::MAX_NODES - 2);  // one node beyond the limit
    utils::memoryRef view(form.data(), form.size());
    // The run form is read into a bare store and written out as the set form. That form goes into
    // section 0xFFFF of the design-time container.
    ASSERT_EQ(0, store.deserializeRun(&view));
    utils::MemoryBuffer set;
    store.serializeSet(&set);
    s[0xFFFF] = Bytes(set.data(), set.data() + set.size());
    toArray(containerOf(s), config);
    EXPECT_FALSE(fresh->SerializeConfig(config, true));
    EXPECT_EQ(std::vector<std::string>{loadError("section 0xFFFF")}, reported());
    // The refused container leaves the tag tree pointer as it was.
    EXPECT_EQ(before, fresh->GetTagTreeWide());
}

}  // namespace
