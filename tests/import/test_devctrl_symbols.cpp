// The configuration blob's symbol-file section against the simulated AGLink
// library: the device control holds the AGLink binding for the whole save, so
// the filtered file of the channels' symbols is made and carried (section 5)
// and nothing is rejected; a channel whose symbol the import lacks is
// rejected and the full file carried instead; without a symbol file that
// AGLink can check, the rejected name stays as it was.
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "DevSerialize.h"
#include "DeviceTagAddress.h"
#include "ImportFixture.h"
#include "S7PlusTagLoad.h"
#include "SiemensS7PlusDeviceCtrl.h"
#include "TagBinaryMgr.h"
#include "test_tagstore_fixtures.h"

using namespace importtest;

namespace {

// Simulated AGLink project: PLC_1 with DB D, whose members match D_T below, and DB F, which no
// channel uses and so must be absent from the filtered file.
const char* kProject = R"(AGLSIM-PROJECT 1
version 16
plc "PLC_1" { db "D" { Int a
                       Real b
                       Array[0..2] of Bool c }
              db "F" { Int z } }
)";

// PLC.D.{a, b, c[0..2]} and, with extra, PLC.E.x, which the project lacks.
std::shared_ptr<Fileparser> parserOf(bool extra)
{
    // The tree's top is PLC while AGLink knows the controller as PLC_1, the name given to
    // SetParsedTree. Channel paths are therefore written PLC.D.a, and the symbol paths checked
    // against AGLink are written PLC_1.D.a.
    fixtures::Defs d;
    d.add(fixtures::arrayOf("C_T", "BOOL", {fixtures::dim(0, 2)}, ""));
    d.add(fixtures::structOf("D_T", {{"a", "INT", ""}, {"b", "REAL", ""}, {"c", "C_T", ""}}, ""));
    d.add(fixtures::structOf("E_T", {{"x", "INT", ""}}, ""));
    std::vector<Tag::TagSubItem> plc = {{"D", "D_T", ""}};
    // E exists only in this parsed tree, not in kProject, so a channel below it has no symbol in
    // the import.
    if (extra) plc.push_back({"E", "E_T", ""});
    d.add(fixtures::structOf("PLC_T", plc, ""));
    return fixtures::plcParserOf(d);
}

class DevCtrlSymbols : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset the simulator both before and after each test so that no state from an earlier
        // test remains.
        SIM_Reset();
        namespace fs = std::filesystem;
        // The control is created on dir.base() and finds the simulated library there under the
        // AGLink name. The third test deletes this copy to take the library away.
        fs::copy_file(Utf8Of(SimLibraryPath()), dir.file(Utf8Of(CString(DEVICE::kAGLinkLibName))),
                      fs::copy_options::overwrite_existing);
        control.reset(new SiemensS7Plus::SiemensS7PlusDeviceCtrl(dir.base()));
        // The full symbol set of an import, as the import leaves it.
        ASSERT_TRUE(WriteText(dir.file("plant.ap16"), kProject));
        // The project is loaded through the simulator and saved as the full symbol file. The
        // filtered file is cut from this file, and this file is carried whole when a channel is
        // rejected.
        auto agl = LoadSim();
        S7PlusTagLoad loader(agl);
        ASSERT_EQ(0, loader.loadTiaProject(dir.wfile("plant.ap16").GetString(), false));
        ASSERT_EQ(0, loader.saveToFile(control->SymbolFiles()->getFilePath(TagBinaryMgr::kFull).GetString(), nullptr));
    }
    void TearDown() override
    {
        control.reset();
        SIM_Reset();
    }
    // Reads the container from offset 16, using the length stored at offset 8, and collects every
    // listed section id that is present. Ids that are missing are left out of the map, so s[id]
    // later yields an empty string for them.
    std::map<uint32_t, std::string> sections()
    {
        CByteArray blob;
        EXPECT_TRUE(control->GetDevDataBlob(blob));
        const uint32_t c = *reinterpret_cast<const uint32_t*>(blob.GetData() + 8);
        utils::memoryRef view(blob.GetData() + 16, c);
        DevDeserialize in;
        EXPECT_TRUE(in.fromBuffer(view));
        std::map<uint32_t, std::string> out;
        for (uint32_t id : {1u, 5u, 7u, 9u, 10u, 11u, 12u, 99u, 0xFFFEu, 0xFFFFu}) {
            utils::MemoryBuffer bytes;
            if (in.readSection(id, bytes))
                out[id] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        return out;
    }
    // The device's saved data: the blob, with section 9 replaced, and the
    // design-time container.
    void savedData(const std::string& rejected, CByteArray& blobOut, CByteArray& config)
    {
        // Assigning with operator[] creates section 9 if the blob had none, so an empty rejected
        // name is still written as a section.
        auto s = sections();
        s[9] = rejected;
        DevSerialize out;
        for (const auto& section : s) {
            utils::MemoryBuffer bytes;
            bytes.write(reinterpret_cast<const uint8_t*>(section.second.data()), section.second.size());
            out.writeSection(section.first, bytes);
        }
        const utils::MemoryBuffer& container = out.toBuffer();
        const uint32_t n = uint32_t(container.size());
        // The container is followed by four zero bytes. The whole buffer is zeroed before the
        // prefix and the container are copied in.
        blobOut.SetSize(int(16 + n + 4));
        BYTE* blob = blobOut.GetData();
        std::fill(blob, blob + blobOut.GetSize(), BYTE(0));
        // The third word, at offset 8, is the container length that sections() and LoadDevData
        // read. The first word repeats that length.
        const uint32_t prefix[4] = {n, 2, n, 0};
        std::memcpy(blob, prefix, sizeof(prefix));
        std::copy(container.data(), container.data() + n, blob + 16);
        // With false, the design-time container is written out. The reopened control reads it back
        // with true further down.
        EXPECT_TRUE(control->SerializeConfig(config, false));
    }
    std::string fileOf(int selector)
    {
        utils::MemoryBuffer bytes;
        control->SymbolFiles()->readFile(selector, bytes);
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    TempDir dir;
    std::unique_ptr<SiemensS7Plus::SiemensS7PlusDeviceCtrl, DEVICE::DevCtrlDeleter> control;
};

TEST_F(DevCtrlSymbols, TheFilteredFileOfTheChannelsIsCarried)
{
    control->SetParsedTree(parserOf(false), WideOf("PLC_1"));
    ASSERT_TRUE(control->AddChannelByPath(WideOf("PLC.D.a")));
    ASSERT_TRUE(control->AddChannelByPath(WideOf("PLC.D.c[1]")));
    auto s = sections();
    // This check passes whether section 9 is absent or empty, because sections() leaves out
    // missing ids and operator[] then yields an empty string.
    EXPECT_EQ("", s[9]);
    EXPECT_GT(s[5].size(), 1u);
    EXPECT_EQ(fileOf(TagBinaryMgr::kFiltered), s[5]);
    EXPECT_NE(fileOf(TagBinaryMgr::kFull), s[5]);
    EXPECT_EQ(std::string::npos, s[5].find("\"F\""));  // DB F has no channel
    // The filtered file holds the channels' symbols.
    std::vector<std::string> paths = {"PLC_1.D.a", "PLC_1.D.c[1]"};
    // A fresh binding is set on the symbol files, so checkTagPaths can ask AGLink to check the
    // filtered file against the PLC_1 paths.
    auto binding = LoadSim();
    control->SymbolFiles()->setSymbolLoad(binding);
    EXPECT_EQ(TagBinaryMgr::kOk, control->SymbolFiles()->checkTagPaths(TagBinaryMgr::kFiltered, paths).first);
}

TEST_F(DevCtrlSymbols, AChannelTheImportLacksIsRejectedAndTheFullFileCarried)
{
    control->SetParsedTree(parserOf(true), WideOf("PLC_1"));
    ASSERT_TRUE(control->AddChannelByPath(WideOf("PLC.D.b")));
    ASSERT_TRUE(control->AddChannelByPath(WideOf("PLC.E.x")));
    auto s = sections();
    // The rejected name is the DB path PLC.E, not the channel path PLC.E.x.
    EXPECT_EQ("PLC.E", s[9]);
    EXPECT_EQ(fileOf(TagBinaryMgr::kFull), s[5]);
    EXPECT_EQ("PLC.E", control->RejectedChannelName());
}

TEST_F(DevCtrlSymbols, ARejectedNameStaysWhenNoSymbolFileCanBeChecked)
{
    namespace fs = std::filesystem;
    control->SetParsedTree(parserOf(false), WideOf("PLC_1"));
    ASSERT_TRUE(control->AddChannelByPath(WideOf("PLC.D.a")));
    ASSERT_TRUE(control->AddChannelByPath(WideOf("PLC.D.b")));
    const std::string agLink = dir.file(Utf8Of(CString(DEVICE::kAGLinkLibName)));
    // Each case breaks symbol checking on the reopened control only after its data is loaded, just
    // before it saves again.
    const std::pair<const char*, std::function<void(SiemensS7Plus::SiemensS7PlusDeviceCtrl&)>> cases[] = {
        {"no AGLink library (5)", [&](SiemensS7Plus::SiemensS7PlusDeviceCtrl&) { fs::remove(agLink); }},
        {"a full file AGLink cannot load (6)",
         [&](SiemensS7Plus::SiemensS7PlusDeviceCtrl& c) {
             const std::string garbage = "not a symbol file";
             c.SymbolFiles()->writeFile(
                 TagBinaryMgr::kFull,
                 utils::memoryRef(reinterpret_cast<const uint8_t*>(garbage.data()), garbage.size()));
         }},
    };
    for (const auto& k : cases) {
        // Each case runs with no rejected name and with one. The name read back on load must come
        // through a save in which nothing can be checked unchanged.
        for (const std::string rejected : {"", "PLC.D.b"}) {
            SCOPED_TRACE(std::string(k.first) + ", rejected: " + rejected);
            // The library is copied back on every pass, because the first case deletes it.
            fs::copy_file(Utf8Of(SimLibraryPath()), agLink, fs::copy_options::overwrite_existing);
            CByteArray blob, config;
            savedData(rejected, blob, config);
            // The project reopened on this machine.
            std::unique_ptr<SiemensS7Plus::SiemensS7PlusDeviceCtrl, DEVICE::DevCtrlDeleter> reopened(
                new SiemensS7Plus::SiemensS7PlusDeviceCtrl(dir.base()));
            ASSERT_TRUE(reopened->LoadDevData(blob));
            ASSERT_TRUE(reopened->SerializeConfig(config, true));
            // Reloading both the blob and the design-time container restores the rejected name
            // exactly as section 9 held it.
            ASSERT_EQ(rejected, reopened->RejectedChannelName());
            k.second(*reopened);
            CByteArray again;
            ASSERT_TRUE(reopened->GetDevDataBlob(again));
            // Even though AGLink or the full file is unusable, the new save keeps the name and
            // neither clears nor changes it.
            EXPECT_EQ(rejected, reopened->RejectedChannelName());
        }
    }
}

}  // namespace
