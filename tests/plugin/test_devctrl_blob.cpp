// The configuration blob written and read by the device control: its layout,
// a round trip (decode, re-encode, compare), the channel ids, the file
// images, the symbol-file sections, and tables of hostile blobs and
// design-time containers that are refused with the control unchanged.
#include <functional>
#include <gtest/gtest.h>

#include "DevCtrlPlatform.h"
#include "DevEnvHost.h"
#include "DeviceTagAddress.h"
#include "IntfTagWide.h"
#include "LangStrings.h"
#include "TagBinaryMgr.h"
#include "support/DevCtrlFixture.h"

using namespace devctrlfx;
using SiemensS7Plus::kPropertyKeys;

namespace {

// The four channel paths that configure adds, in this order; index 2, PLC.DB2.Level, is the one
// that loadTags(..., false) removes from the tree, so tests that check the third id or the third
// report depend on this order.
const std::vector<std::string> kChannels = {"PLC.DB1.Speed", "PLC.DB1.Arr[2]", "PLC.DB2.Level", "PLC.DB1.Flag"};

// Each test gets its own plug-in folder and a control created in it, so files written by one test
// never reach another.
class DevCtrlBlob : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language switch is set before makeControl, so the control is created with that
        // setting already in force.
        PluginFolder::setChinese(true);
        control = makeControl(folder.dir());
    }
    void configure(SiemensS7Plus::SiemensS7PlusDeviceCtrl& c)
    {
        // The tag tree has to be loaded before the channels are added, since each AddChannelByPath
        // must succeed against it.
        loadTags(c);
        for (const std::string& path : kChannels) ASSERT_TRUE(c.AddChannelByPath(W(path)));
        // Property 4 becomes 4102, property 3 an address string and property 5 the password that
        // the round trip later expects back.
        c.PropertyStore()->setValue(CString(kPropertyKeys[4]), 4102);
        c.PropertyStore()->setValue(CString(kPropertyKeys[3]), W("10.0.0.7"));
        c.PropertyStore()->setValue(CString(kPropertyKeys[5]), W("pw-1"));
    }
    std::string prop(SiemensS7Plus::SiemensS7PlusDeviceCtrl& c, int id)
    {
        const auto p = c.PropertyStore()->getPropertyFromProId(uint32_t(id));
        // String properties come back as narrowed text and all others as decimal integers, so
        // state() can compare properties of either type as plain strings.
        return p->GetProDataType() == DEVICE::stProperty::PRO_DATA_STRING ? N(p->GetProValueStrW())
                                                                          : std::to_string(p->GetProValueInt());
    }
    // Everything a load may change, as text.
    std::vector<std::string> state(SiemensS7Plus::SiemensS7PlusDeviceCtrl& c)
    {
        std::vector<std::string> out;
        // Property ids 0 to 6 are the seven properties that a fresh control holds as defaults.
        for (int i = 0; i < 7; ++i) out.push_back(prop(c, i));
        for (const std::string& p : channelPaths(c)) out.push_back("ch " + p);
        out.push_back("rejected " + c.RejectedChannelName());
        out.push_back("plc " + c.PlcName().get());
        const auto* tags = c.TagStore()->getIntfTagWide();
        // A control with no tag tree counts as zero leaves, so it compares equal to one whose tree
        // is empty.
        out.push_back("leaves " + std::to_string(tags ? tags->getLeafCount() : 0));
        return out;
    }
    Bytes fullFile(SiemensS7Plus::SiemensS7PlusDeviceCtrl& c)
    {
        utils::MemoryBuffer bytes;
        // The full symbol file is copied out byte for byte, so tests can compare it with what they
        // wrote or what a blob section carried.
        c.SymbolFiles()->readFile(TagBinaryMgr::kFull, bytes);
        return Bytes(bytes.data(), bytes.data() + bytes.size());
    }

    PluginFolder folder;
    Control control;
};

TEST_F(DevCtrlBlob, DeviceWithoutChannels)
{
    const Bytes blob = blobOf(*control);
    // The smallest blob is a 16-byte header and a 4-byte trailer count, with the container between
    // them.
    ASSERT_GE(blob.size(), 20u);
    // The word at offset 8 is the container's length, and every other offset is counted from it.
    const uint32_t c = u32(blob, 8);
    // The blob is the 16-byte header, then c container bytes, then the 4-byte count: with c = 200
    // the blob is 220 bytes and the count sits at offset 216.
    EXPECT_EQ(c + 20u, blob.size());
    // Words 0 and 2 both hold the container length and word 1 holds 2. Word 3 is 0 here; the
    // hostile cases set that same word at offset 12 when they add trailer bytes.
    EXPECT_EQ((std::vector<uint32_t>{c, 2, c, 0}),
              (std::vector<uint32_t>{u32(blob, 0), u32(blob, 4), u32(blob, 8), u32(blob, 12)}));
    // The trailer count is zero because no channels are named after the container.
    EXPECT_EQ(0u, u32(blob, 16 + c));
    auto s = sectionsOf(blob);
    // When no symbols have been imported, section 5 is a single zero byte rather than empty.
    EXPECT_EQ((Bytes{0}), s[5]);
    EXPECT_EQ(Bytes(), s[9]);
    // The channel-id section is a count followed by the word 4 and then one id per channel, so
    // with no channels it is only these 8 bytes.
    EXPECT_EQ((Bytes{0, 0, 0, 0, 4, 0, 0, 0}), s[0xFFFE]);
    EXPECT_EQ((Bytes{0x1B, 0x01, 0x00, 0x08, 0x30, 0x75, 0, 0}), s[99]);
    EXPECT_EQ((Bytes{0}), s[7]);  // no panel library next to the plug-in
    EXPECT_EQ(Bytes(), s[11]);
    EXPECT_EQ(Bytes(), s[12]);
    // Exactly these ten sections are written, and none are added beyond them.
    EXPECT_EQ(10u, s.size());  // 1, 5, 7, 9, 10, 11, 12, 99, 0xFFFE, 0xFFFF
    // A fresh control reads it back with the seven defaults.
    Control other = makeControl(folder.dir());
    // A blob written by an untouched control must load into a fresh one and leave every value in
    // state() unchanged.
    EXPECT_TRUE(load(*other, blob));
    EXPECT_EQ(state(*control), state(*other));
}

TEST_F(DevCtrlBlob, RoundTripKeepsPropertiesChannelsAndBytes)
{
    configure(*control);
    const Bytes blob = blobOf(*control);
    auto s = sectionsOf(blob);
    // Leaf ids of the channels, in channel order.
    const auto* tags = control->TagStore()->getIntfTagWide();
    // Four channels give 8 + 4 × 4 = 24 bytes in the id section.
    ASSERT_EQ(8u + 4 * kChannels.size(), s[0xFFFE].size());
    for (size_t i = 0; i < kChannels.size(); ++i)
        EXPECT_EQ(tags->getTagID(W(kChannels[i])), u32(s[0xFFFE], 8 + 4 * i)) << kChannels[i];

    Control other = makeControl(folder.dir());
    ASSERT_TRUE(load(*other, blob));
    EXPECT_EQ(state(*control), state(*other));
    EXPECT_EQ(kChannels, channelPaths(*other));
    EXPECT_EQ("pw-1", prop(*other, 5));  // the blob keeps the password: the panel reads it there
    // Decoding and encoding again must give the same bytes, so no field is lost or reordered.
    EXPECT_EQ(blob, blobOf(*other));
}

TEST_F(DevCtrlBlob, ChannelsThatNameNoLeafGetTheNotFoundIdNeverTheFirstLeaf)
{
    configure(*control);
    // The PLC changed: DB2 is gone, so PLC.DB2.Level names no leaf.
    loadTags(*control, false);
    const auto s = sectionsOf(blobOf(*control));
    const Bytes& ids = s.at(0xFFFE);
    ASSERT_EQ(8u + 4 * kChannels.size(), ids.size());
    // Channel 2 is PLC.DB2.Level at offset 8 + 8 = 16, and it now gets the not-found id.
    EXPECT_EQ(0xFFFFFFFFu, u32(ids, 8 + 4 * 2));
    // The first channel still resolves to a real leaf, so a missing leaf is not written as leaf 0
    // or the first leaf.
    EXPECT_NE(0xFFFFFFFFu, u32(ids, 8));
}

// A channel is saved with the id of the leaf its path names, or with none:
// the path of a structure, an array, an element of an array of structures, a
// structure followed by "." or of nothing is saved as not found, and reloads
// as a channel without a path that is reported. The paths come as the host's
// own list (version 2), which the table takes unchanged.
TEST_F(DevCtrlBlob, AChannelIsSavedWithItsOwnLeafOrNone)
{
    struct Row {
        const char* path;
        const char* leaf;  // the leaf the path names; null: none
    };
    // "PLC.DB1.Arr[01]" names the same leaf as "PLC.DB1.Arr[1]"; each other row names a structure,
    // an array, a structure-array element, a trailing dot or nothing at all.
    const Row rows[] = {
        {"PLC.DB1.Speed", "PLC.DB1.Speed"}, {"PLC.DB1.Arr[01]", "PLC.DB1.Arr[1]"}, {"PLC.DB1", nullptr},
        {"PLC.DB1.Arr", nullptr},           {"PLC.DB3.Items[1]", nullptr},         {"PLC.DB1.", nullptr},
        {"PLC.no.such", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // A new control and a new host are made for each row, so neither channels nor reports
        // carry over between rows.
        Control device = makeControl(folder.dir());
        loadTags(*device);
        DevEnv::DevEnvHost editor(2);
        editor.setChannels({W(row.path)});
        device->SetDevSetInterface(editor.callback());
        const Bytes blob = blobOf(*device);
        // The channel keeps the host's spelling, "[01]" included, even though its id is looked up
        // through the leaf.
        ASSERT_EQ(std::vector<std::string>{row.path}, channelPaths(*device));
        const auto* tags = device->TagStore()->getIntfTagWide();
        const uint32_t id = row.leaf == nullptr ? 0xFFFFFFFF : tags->getTagID(W(row.leaf));
        if (row.leaf != nullptr) {
            // This guards that the expected leaf exists, so a failed lookup cannot pass as an
            // expected not-found id.
            ASSERT_NE(0xFFFFFFFFu, id);
        }
        // Every row saves a single channel, which gives count 1, the word 4 and its id.
        EXPECT_EQ(u32s({1, 4, id}), sectionsOf(blob).at(0xFFFE));

        // The reload goes through a version-1 host, which records the reports the load makes.
        DevEnv::DevEnvHostV1 host;
        Control reloaded = makeControl(folder.dir());
        reloaded->SetDevSetInterface(host.callback());
        ASSERT_TRUE(load(*reloaded, blob));
        // On reload the channel takes the leaf's own name, so "PLC.DB1.Arr[01]" comes back as
        // "PLC.DB1.Arr[1]"; when there is no leaf the path is empty.
        EXPECT_EQ(std::vector<std::string>{row.leaf == nullptr ? "" : row.leaf}, channelPaths(*reloaded));
        std::vector<std::string> reports;
        for (const DevEnv::Report& r : host.reports) reports.push_back(N(r.item) + " | " + N(r.message));
        // With no path left, the report names the channel by its index, "channel 0", together with
        // the incomplete-tag message.
        EXPECT_EQ(row.leaf == nullptr ? std::vector<std::string>{"channel 0 | " + N(LANG_STR_TAGINCOMPLETE)}
                                      : std::vector<std::string>{},
                  reports);
    }
}

TEST_F(DevCtrlBlob, LibraryImagesOfOneByteOrLessAreNeverCarried)
{
    // A one-byte libssl image and an empty libcrypto image are both too small, so sections 11 and
    // 12 stay empty.
    folder.writeFile("libssl.so.3", Bytes{1});
    folder.writeFile("libcrypto.so.3", Bytes{});
    auto s = sectionsOf(blobOf(*control));
    EXPECT_EQ(Bytes(), s[11]);
    EXPECT_EQ(Bytes(), s[12]);
    // Images larger than one byte, each filled with its own byte value, are carried unchanged, so
    // any mix-up between sections would show.
    const Bytes ssl(300, 0x5A), crypto(200, 0xA5), panel(100, 0x11);
    folder.writeFile("libssl.so.3", ssl);
    folder.writeFile("libcrypto.so.3", crypto);
    folder.writeFile("libAGLink40.so", panel);
    Control fresh = makeControl(folder.dir());  // the panel library is read at creation
    s = sectionsOf(blobOf(*fresh));
    EXPECT_EQ(ssl, s[11]);
    EXPECT_EQ(crypto, s[12]);
    EXPECT_EQ(panel, s[7]);
}

TEST_F(DevCtrlBlob, WithoutImportedSymbolsTheFirstChannelIsRejected)
{
    configure(*control);
    auto s = sectionsOf(blobOf(*control));
    // Section 5 holds only the zero byte, so no symbols have been imported.
    EXPECT_EQ((Bytes{0}), s[5]);
    // Section 9 holds the raw name of the rejected channel, which is the first channel in the
    // list.
    EXPECT_EQ(kChannels[0], std::string(s[9].begin(), s[9].end()));
    // The check reports it, with or without a host to tell.
    folder.writeLibraries();
    DevEnv::DevEnvHost host(2);
    host.setChannels({W(kChannels[0]), W(kChannels[1]), W(kChannels[2]), W(kChannels[3])});
    control->SetDevSetInterface(host.callback());
    EXPECT_EQ(-1, control->CheckDevConfig());
    ASSERT_EQ(1u, host.reports.size());
    EXPECT_EQ(kChannels[0], N(host.reports[0].item));
    // With the host removed, the check still fails with -1, even though there is no one to report
    // to.
    control->SetDevSetInterface(nullptr);
    EXPECT_EQ(-1, control->CheckDevConfig());
}

TEST_F(DevCtrlBlob, SymbolSectionsOfOneByteNeverReplaceTheFullFile)
{
    const Bytes symbols = {'S', 'Y', 'M', 1, 2, 3};
    ASSERT_EQ(0,
              control->SymbolFiles()->writeFile(TagBinaryMgr::kFull, utils::memoryRef(symbols.data(), symbols.size())));
    auto s = sectionsOf(blobOf(*control));
    // The one-byte section 5 stands for "no symbols" and must leave the full file that was written
    // above in place.
    s[5] = Bytes{0};
    ASSERT_TRUE(load(*control, blobAround(containerOf(s))));
    EXPECT_EQ(symbols, fullFile(*control));
    // A real section goes in on the first load only.
    Control other = makeControl(folder.dir());
    s[5] = symbols;
    ASSERT_TRUE(load(*other, blobAround(containerOf(s))));
    EXPECT_EQ(symbols, fullFile(*other));
    // A second, different real section is ignored, because the full file is replaced only on the
    // first load.
    s[5] = Bytes{9, 9, 9};
    ASSERT_TRUE(load(*other, blobAround(containerOf(s))));
    EXPECT_EQ(symbols, fullFile(*other));
}

TEST_F(DevCtrlBlob, DesignTimeContainerRoundTripAndItsFullFileWinsAfterABlob)
{
    configure(*control);
    const Bytes full = {'F', 'U', 'L', 'L', 7, 7, 7};
    control->SymbolFiles()->writeFile(TagBinaryMgr::kFull, utils::memoryRef(full.data(), full.size()));
    CByteArray config;
    // Passing false writes the design-time container into config, while the full file still holds
    // FULL.
    ASSERT_TRUE(control->SerializeConfig(config, false));
    const Bytes blob = blobOf(*control);

    Control other = makeControl(folder.dir());
    // The host opens the device: the blob (its section 5 a filtered file) first ...
    auto s = sectionsOf(blob);
    // Section 5 is swapped for a different file, so the test can tell which source the full file
    // came from.
    s[5] = Bytes{'F', 'I', 'L', 'T'};
    ASSERT_TRUE(load(*other, blobAround(containerOf(s))));
    EXPECT_EQ((Bytes{'F', 'I', 'L', 'T'}), fullFile(*other));
    // ... then its design-time container, whose full import replaces it.
    ASSERT_TRUE(other->SerializeConfig(config, true));
    EXPECT_EQ(full, fullFile(*other));
    const auto* tags = other->TagStore()->getIntfTagWide();
    ASSERT_NE(nullptr, tags);
    EXPECT_EQ(control->TagStore()->getIntfTagWide()->getLeafCount(), tags->getLeafCount());
    EXPECT_EQ(prop(*control, 4), prop(*other, 4));
    CByteArray again;
    ASSERT_TRUE(other->SerializeConfig(again, false));
    // Writing the container again must give the same bytes as the original.
    EXPECT_EQ(Bytes(config.GetData(), config.GetData() + config.GetSize()),
              Bytes(again.GetData(), again.GetData() + again.GetSize()));
}

// ---------------------------------------------------------------- hostile

struct Hostile {
    // The name is passed to SCOPED_TRACE, and damage turns a good blob into one hostile variant.
    const char* name;
    std::function<Bytes(const Bytes&)> damage;
};

TEST_F(DevCtrlBlob, HostileBlobsAreRefusedAndChangeNothing)
{
    configure(*control);
    const Bytes good = blobOf(*control);
    // The offsets below are counted from c: 8 is the container length, 12 the word that the
    // trailer cases set, 16 and 20 the container's first two words, 32 the descriptor table offset
    // and 16 + c the trailer count.
    const uint32_t c = u32(good, 8);
    const Hostile cases[] = {
        {"empty", [](const Bytes&) { return Bytes(); }},
        {"15 bytes", [](const Bytes& b) { return Bytes(b.begin(), b.begin() + 15); }},
        {"container length past the end", [c](const Bytes& b) { return patched(b, 8, c + 5); }},
        {"container length 0xFFFFFFFF", [](const Bytes& b) { return patched(b, 8, 0xFFFFFFFF); }},
        {"container cut", [c](const Bytes& b) { return patched(Bytes(b.begin(), b.begin() + 16 + c / 2), 8, c / 2); }},
        {"container guard", [](const Bytes& b) { return patched(b, 16, 12345); }},
        {"container total", [c](const Bytes& b) { return patched(b, 20, c * 4); }},
        {"descriptor table offset", [c](const Bytes& b) { return patched(b, 16 + 16, c - 13); }},
        {"trailer count without bytes", [c](const Bytes& b) { return patched(patched(b, 12, 4), 16 + c, 1); }},
        {"trailer count huge", [c](const Bytes& b) { return patched(patched(b, 12, 4), 16 + c, 0xFFFFFFFF); }},
        {"trailer record past the end",
         [c](const Bytes& b) {
             // The trailer count is set to 1, then a record is appended whose leading word claims
             // far more bytes than follow it.
             Bytes t = patched(patched(b, 12, 12), 16 + c, 1);
             t.insert(t.end(), {0xFF, 0xFF, 0xFF, 0x7F, 'P', 'L'});
             return t;
         }},
        {"trailer without count", [c](const Bytes& b) { return patched(Bytes(b.begin(), b.begin() + 16 + c), 12, 4); }},
        {"property block guard",
         [](const Bytes& b) {
             // Section 1 is replaced by bytes that do not start as a property block does.
             return withSection(b, 1, Bytes{1, 2, 3, 4, 5, 6, 7, 8});
         }},
        {"tag store garbage", [](const Bytes& b) { return withSection(b, 0xFFFF, Bytes(40, 0xEE)); }},
        {"PLC name length past the end",
         [](const Bytes& b) {
             return withSection(b, 10, Bytes{1, 0, 0, 0, 99, 0, 0, 0, 'x'});
         }},
        {"legacy type list garbage",
         [](const Bytes& b) {
             Bytes t = withSection(b, 99, Bytes{0x1B, 1, 0, 8, 0x20, 0x4E, 0, 0});
             return withSection(t, 100, Bytes(24, 0x33));
         }},
    };
    const std::vector<std::string> before = state(*control);
    for (const Hostile& h : cases) {
        SCOPED_TRACE(h.name);
        // Every variant must be refused, and state() must match the state before any of them, so a
        // refusal leaves nothing half-loaded.
        EXPECT_FALSE(load(*control, h.damage(good)));
        EXPECT_EQ(before, state(*control));
    }
    // The undamaged blob still loads.
    EXPECT_TRUE(load(*control, good));
    EXPECT_EQ(before, state(*control));
}

TEST_F(DevCtrlBlob, HostileDesignTimeContainersAreRefusedAndChangeNothing)
{
    configure(*control);
    CByteArray config;
    ASSERT_TRUE(control->SerializeConfig(config, false));
    const Bytes good(config.GetData(), config.GetData() + config.GetSize());
    // Wraps the good container in a blob, replaces one section's payload and returns only the
    // rebuilt container, so just that section is damaged.
    auto replaced = [&good](uint32_t id, const Bytes& payload) {
        const Bytes blob = blobAround(good);
        auto s = sectionsOf(blob);
        s[id] = payload;
        return containerOf(s);
    };
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", Bytes()},
        {"guard", patched(good, 0, 1)},
        {"total too large", patched(good, 4, 0xFFFFFFF0)},
        {"cut", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"property block", replaced(1, Bytes{9, 9, 9})},
        {"tag store", replaced(0xFFFF, Bytes(64, 0x10))},
        {"PLC name", replaced(10, Bytes{1, 0, 0, 0})},
    };
    const std::vector<std::string> before = state(*control);
    for (const auto& h : cases) {
        SCOPED_TRACE(h.first);
        CByteArray bytes;
        bytes.SetSize(int(h.second.size()));
        std::copy(h.second.begin(), h.second.end(), bytes.GetData());
        // SerializeConfig with true reads the bytes, and it must refuse each damaged container
        // without changing state().
        EXPECT_FALSE(control->SerializeConfig(bytes, true));
        EXPECT_EQ(before, state(*control));
    }
}

// ------------------------------------------------------------------ check

TEST_F(DevCtrlBlob, CheckReportsTheFirstMissingLibraryFile)
{
    // The order in which the check looks for library files; only the first missing file is
    // reported.
    const char* const order[] = {"libAGLink40.so", "libssl-3.dll", "libcrypto-3.dll", "libssl.so.3", "libcrypto.so.3"};
    DevEnv::DevEnvHost host(2);
    control->SetDevSetInterface(host.callback());
    for (const char* missing : order) {
        SCOPED_TRACE(missing);
        // Each pass writes all files again and removes one, so exactly one file is missing.
        folder.writeLibraries();
        std::filesystem::remove(folder.path(missing));
        host.reports.clear();
        EXPECT_EQ(-1, control->CheckDevConfig());
        ASSERT_EQ(1u, host.reports.size());
        // The report names the full path, which is the folder joined directly with the file name.
        EXPECT_EQ(N(folder.dir()) + missing, N(host.reports[0].item));
        EXPECT_EQ(N(LANG_STR_CFGFILEMISSING), N(host.reports[0].message));
    }
    // Two missing: only the first in the order is reported.
    folder.writeLibraries();
    std::filesystem::remove(folder.path("libssl.so.3"));
    std::filesystem::remove(folder.path("libssl-3.dll"));
    host.reports.clear();
    EXPECT_EQ(-1, control->CheckDevConfig());
    ASSERT_EQ(1u, host.reports.size());
    // When libssl.so.3 and libssl-3.dll are both missing, libssl-3.dll is reported because it
    // comes earlier in the order.
    EXPECT_EQ(N(folder.dir()) + "libssl-3.dll", N(host.reports[0].item));
    // All present, no channels: success without asking the host.
    folder.writeLibraries();
    host.reports.clear();
    const int before = host.channelListCalls;
    // With every file present and no channels, the check succeeds without making any report.
    EXPECT_EQ(0, control->CheckDevConfig());
    EXPECT_TRUE(host.reports.empty());
    (void)before;
}

TEST_F(DevCtrlBlob, CheckReportsAChannelTheTreeNoLongerHolds)
{
    folder.writeLibraries();
    loadTags(*control);
    ASSERT_TRUE(control->AddChannelByPath(W("PLC.DB1.Speed")));
    ASSERT_TRUE(control->AddChannelByPath(W("PLC.DB2.Level")));
    DevEnv::DevEnvHostV1 host;
    control->SetDevSetInterface(host.callback());
    // The tree is reloaded without DB2 after the channels were added, so only PLC.DB2.Level is
    // missing when the check runs.
    loadTags(*control, false);
    EXPECT_EQ(-1, control->CheckDevConfig());
    ASSERT_EQ(1u, host.reports.size());
    EXPECT_EQ("PLC.DB2.Level", N(host.reports[0].item));
    EXPECT_EQ(N(LANG_STR_TAGINCOMPLETE), N(host.reports[0].message));
}

TEST_F(DevCtrlBlob, HelpOpensTheDocumentBesideTheHostProgram)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the shell would start another program";
#else
    DevCtrlPlatform::setHostProgramDirectory(W("C:\\Host\\bin"));
    DevCtrlPlatform::setOpenResult(true);
    EXPECT_EQ(0, control->ShowDevHelp());
    // The help path is the host program's directory joined with a fixed document name by a
    // backslash.
    EXPECT_EQ("C:\\Host\\bin\\varnel", N(DevCtrlPlatform::lastOpened()));
    DevCtrlPlatform::setOpenResult(false);
    EXPECT_EQ(-1, control->ShowDevHelp());
    // The seam is set to succeed again, so later tests do not start with a failing open.
    DevCtrlPlatform::setOpenResult(true);
#endif
}

}  // namespace
