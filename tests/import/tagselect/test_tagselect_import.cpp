// The import from the selection dialog's own logic (TagSeletListModel over
// the window-free tree grid), driven by the device control's import command
// against the simulated AGLink library: when the symbol files cannot be
// moved into place after the new tree was built, the device keeps its tree,
// its files and its channels, and OK still returns the channels; a device
// symbol file that is gone does not stop the import; a channel that the
// dialog cannot show or lets nobody uncheck keeps its place when the dialog's
// result becomes the channel list; and only a dialog that changed the device
// ends refused saved data.
#include <gtest/gtest.h>

#include "DevEnvHost.h"
#include "DeviceTagAddress.h"
#include "ImportFixture.h"
#include "ImportPlatform.h"
#include "ImportScript.h"
#include "LangStrings.h"
#include "ModelSelectTag.h"
#include "SiemensS7PlusDeviceCtrl.h"
#include "TagBinaryMgr.h"
#include "support/DevCtrlFixture.h"

using namespace importtest;
using DEVICE::TagSeletListModel;
using tagselectfx::ModelSelectTag;

namespace {

const char* kPlc = R"(AGLSIM-PLC 1
plc "PLC_1" { address 192.168.0.10 slot 1
  db "D" { Int x = 7
           Real y } }
)";

std::string contentOf(const CString& path)
{
    std::vector<uint8_t> bytes;
    if (!ImportPlatform::ReadWholeFile(path, bytes)) return "(none)";
    return std::string(bytes.begin(), bytes.end());
}

using Control = std::unique_ptr<SiemensS7Plus::SiemensS7PlusDeviceCtrl, DEVICE::DevCtrlDeleter>;

class SelectImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        SIM_Reset();
        LoadPlc(kPlc);
        // The plug-in's folder is the simulator's: one simulator for the
        // import's binding and this test.
        const CString library = SimLibraryPath();
        int cut = library.GetLength();
        while (cut > 0 && library[cut - 1] != '/' && library[cut - 1] != '\\') --cut;
        folder = library.Left(cut);
        control.reset(new SiemensS7Plus::SiemensS7PlusDeviceCtrl(folder));
        using SiemensS7Plus::kPropertyKeys;
        auto& props = *control->PropertyStore();
        props.setValue(CString(kPropertyKeys[SiemensS7Plus::PROP_IP]), WideOf("192.168.0.10"));
        props.setValue(CString(kPropertyKeys[SiemensS7Plus::PROP_SLOT]), 1);
        props.setValue(CString(kPropertyKeys[SiemensS7Plus::PROP_SEND_DELAY]), 1);
        DEVICE::DeviceCtrl_Base::SetSelectTagRunner([this](const std::function<void(DEVICE::CDevSelectTag&)>& use) {
            use(facade);
            return true;
        });
    }
    void TearDown() override
    {
        ImportPlatform::SetMoveHook(nullptr);
        DEVICE::DeviceCtrl_Base::SetSelectTagRunner(nullptr);
        control.reset();
        SIM_Reset();
    }
    std::shared_ptr<ScriptedImportView> run(const std::string& script)
    {
        auto view = std::make_shared<ScriptedImportView>(script);
        ScopedImportView scoped(view);
        EXPECT_TRUE(control->ShowCustomUIW({LANG_STR_TAGIMPORT, 0}));
        EXPECT_EQ(view->remainingSteps(), 0u);
        return view;
    }

    CString folder;
    Control control;
    ModelSelectTag facade;
    bool imported = false;
};

TEST_F(SelectImport, AFailedMoveOfTheSymbolFilesKeepsTreeFilesAndChannels)
{
    // An imported device whose channel PLC.D.x was checked in the dialog.
    facade.script = [this](TagSeletListModel& model) {
        imported = model.Import();
        EXPECT_TRUE(model.CheckPath(WideOf("PLC.D.x"), 1));
    };
    ASSERT_TRUE(run("online\nok\n")->messages.empty());
    ASSERT_TRUE(imported);
    ASSERT_EQ(control->GetChannelCount(), 1u);
    const DEVICE::ITreeWide* tree = control->GetTagTreeWide();
    const CString full = control->SymbolFiles()->getFilePath(TagBinaryMgr::kFull);
    const CString filtered = control->SymbolFiles()->getFilePath(TagBinaryMgr::kFiltered);
    ASSERT_EQ(ImportPlatform::WriteWholeFile(filtered, reinterpret_cast<const uint8_t*>("channels"), 8), 0);
    const std::string fullBefore = contentOf(full);
    ASSERT_GT(fullBefore.size(), 1u);

    // Again, and the staged full symbol file cannot be moved into place (on
    // Windows another program holding the file open is enough).
    int refused = 0;
    ImportPlatform::SetMoveHook([&](const CString& from, const CString& to) {
        const bool refuse = to == full && from != full + _T(".old");
        refused += refuse ? 1 : 0;
        return !refuse;
    });
    facade.script = [this](TagSeletListModel& model) { imported = model.Import(); };
    const auto view = run("online\nok\n");
    ImportPlatform::SetMoveHook(nullptr);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(view->messageIds(), std::vector<UINT>{9001});
    EXPECT_FALSE(imported);
    EXPECT_EQ(control->GetTagTreeWide(), tree);
    ASSERT_EQ(control->GetChannelCount(), 1u);  // OK returned the channel
    EXPECT_EQ(Utf8Of(control->GetChannelPath(0)), "PLC.D.x");
    EXPECT_EQ(contentOf(full), fullBefore);
    EXPECT_EQ(contentOf(filtered), "channels");
    for (const CString& path : {full, filtered})
        for (const XCHAR* suffix : {_T(".new"), _T(".old")}) EXPECT_EQ(ImportPlatform::FileLength(path + suffix), -1);
    EXPECT_FALSE(control->SymbolFiles()->hasStagedSymbols());
}

// A device file that a clean-up tool removed does not block the import: the
// new files are in place and nothing is left beside them.
TEST_F(SelectImport, AnImportSucceedsWhenADeviceSymbolFileIsGone)
{
    const CString full = control->SymbolFiles()->getFilePath(TagBinaryMgr::kFull);
    const CString filtered = control->SymbolFiles()->getFilePath(TagBinaryMgr::kFiltered);
    for (const CString& gone : {full, filtered}) {
        SCOPED_TRACE(Utf8Of(gone));
        ASSERT_EQ(ImportPlatform::WriteWholeFile(filtered, reinterpret_cast<const uint8_t*>("channels"), 8), 0);
        ASSERT_TRUE(ImportPlatform::RemoveFile(gone));
        facade.script = [this](TagSeletListModel& model) { imported = model.Import(); };
        EXPECT_TRUE(run("online\nok\n")->messages.empty());
        EXPECT_TRUE(imported);
        EXPECT_GT(ImportPlatform::FileLength(full), 0);
        EXPECT_EQ(ImportPlatform::FileLength(filtered), 0);
        EXPECT_NE(control->FindTagNodeWide(WideOf("PLC.D.y")), nullptr);
        for (const CString& path : {full, filtered})
            for (const XCHAR* suffix : {_T(".new"), _T(".old")})
                EXPECT_EQ(ImportPlatform::FileLength(path + suffix), -1);
        EXPECT_FALSE(control->SymbolFiles()->hasStagedSymbols());
    }
}

const char* kPlcXyz = R"(AGLSIM-PLC 1
plc "PLC_1" { address 192.168.0.10 slot 1
  db "D" { Int x
           Int y
           Int z }
  db "E" { } }
)";

// The PLC after y was deleted from its program.
const char* kPlcXz = R"(AGLSIM-PLC 1
plc "PLC_1" { address 192.168.0.10 slot 1
  db "D" { Int x
           Int z }
  db "E" { } }
)";

// The selection dialog rebuilds the channel list from what it returns; a
// channel it could not show (no node in the tree) or lock the engineer out
// of keeps its entry at its index, saved with the not-found leaf id, and is
// reported once with 7001 (its path, or "channel <n>" without one).
class SelectKeepsChannels : public SelectImport {
protected:
    void SetUp() override
    {
        SelectImport::SetUp();
        control->SetDevSetInterface(host.callback());  // reports, and no channel list of its own
    }
    // Imports the PLC through the dialog and checks these paths; OK.
    void importChecking(const char* plc, const std::vector<std::string>& paths)
    {
        LoadPlc(plc);
        facade.cancel = false;
        facade.script = [this, paths](TagSeletListModel& model) {
            imported = model.Import();
            for (const std::string& path : paths) EXPECT_TRUE(model.CheckPath(WideOf(path), 1)) << path;
        };
        ASSERT_TRUE(run("online\nok\n")->messages.empty());
        ASSERT_TRUE(imported);
    }
    // The items of the 7001 reports since the last clear.
    std::vector<std::string> incompleteReports() const
    {
        std::vector<std::string> items;
        for (const DevEnv::Report& r : host.reports)
            if (r.message == LANG_STR_TAGINCOMPLETE) items.push_back(Utf8Of(r.item));
        return items;
    }
    // The leaf ids the blob saves for the channels.
    static std::vector<uint32_t> savedIds(SiemensS7Plus::SiemensS7PlusDeviceCtrl& device)
    {
        const devctrlfx::Bytes section = devctrlfx::sectionsOf(devctrlfx::blobOf(device))[0xFFFE];
        std::vector<uint32_t> ids;
        if (section.size() < 8) return ids;
        for (size_t at = 8; at + 4 <= section.size(); at += 4) ids.push_back(devctrlfx::u32(section, at));
        return ids;
    }

    DevEnv::DevEnvHostV1 host;
};

const std::vector<std::string> kXyz = {"PLC.D.x", "PLC.D.y", "PLC.D.z"};

// OK, and Cancel, after an import whose PLC no longer has y.
TEST_F(SelectKeepsChannels, AChannelWhoseTagAnImportLostKeepsItsIndex)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "OK");
        importChecking(kPlcXyz, kXyz);
        ASSERT_EQ(devctrlfx::channelPaths(*control), kXyz);
        host.reports.clear();
        LoadPlc(kPlcXz);
        facade.cancel = cancel;
        facade.script = [this](TagSeletListModel& model) { imported = model.Import(); };
        ASSERT_TRUE(run("online\nok\n")->messages.empty());
        ASSERT_TRUE(imported);
        EXPECT_EQ(control->FindTagNodeWide(WideOf("PLC.D.y")), nullptr);
        EXPECT_EQ(devctrlfx::channelPaths(*control), kXyz);
        EXPECT_EQ(incompleteReports(), std::vector<std::string>{"PLC.D.y"});
        const std::vector<uint32_t> ids = savedIds(*control);
        ASSERT_EQ(ids.size(), 3u);
        EXPECT_NE(ids[0], DEVICE::kNoLeafId);
        EXPECT_EQ(ids[1], DEVICE::kNoLeafId);
        EXPECT_NE(ids[2], DEVICE::kNoLeafId);
        // The engineer unchecks a channel the dialog shows: it goes, as always.
        facade.cancel = false;
        facade.script = [](TagSeletListModel& model) { EXPECT_TRUE(model.CheckPath(WideOf("PLC.D.x"), 0)); };
        host.reports.clear();
        run("");
        EXPECT_EQ(devctrlfx::channelPaths(*control), (std::vector<std::string>{"PLC.D.z", "PLC.D.y"}));
        EXPECT_EQ(incompleteReports(), std::vector<std::string>{"PLC.D.y"});
    }
}

// OK after a load that kept channel 1 without a tag (saved as 0xFFFFFFFF).
TEST_F(SelectKeepsChannels, AChannelALoadKeptWithoutATagKeepsItsIndex)
{
    importChecking(kPlcXyz, kXyz);
    const devctrlfx::Bytes blob = devctrlfx::blobOf(*control);
    const std::vector<uint32_t> ids = savedIds(*control);
    ASSERT_EQ(ids.size(), 3u);
    const devctrlfx::Bytes stale =
        devctrlfx::withSection(blob, 0xFFFE, devctrlfx::u32s({3, 4, ids[0], DEVICE::kNoLeafId, ids[2]}));
    control.reset(new SiemensS7Plus::SiemensS7PlusDeviceCtrl(folder));
    control->SetDevSetInterface(host.callback());
    host.reports.clear();
    ASSERT_TRUE(devctrlfx::load(*control, stale));
    ASSERT_EQ(incompleteReports(), std::vector<std::string>{"channel 1"});
    ASSERT_EQ(devctrlfx::channelPaths(*control), (std::vector<std::string>{"PLC.D.x", "", "PLC.D.z"}));

    host.reports.clear();
    facade.script = nullptr;
    run("");
    EXPECT_EQ(devctrlfx::channelPaths(*control), (std::vector<std::string>{"PLC.D.x", "", "PLC.D.z"}));
    EXPECT_EQ(incompleteReports(), std::vector<std::string>{"channel 1"});
    EXPECT_EQ(savedIds(*control), (std::vector<uint32_t>{ids[0], DEVICE::kNoLeafId, ids[2]}));
}

// A channel on a row the dialog locks (a data block without members) cannot
// be unchecked by the engineer: it stays where it was.
TEST_F(SelectKeepsChannels, AChannelOnALockedRowKeepsItsIndex)
{
    importChecking(kPlcXyz, {"PLC.D.x"});
    ASSERT_TRUE(control->AddChannelByPath(WideOf("PLC.E")));
    ASSERT_EQ(devctrlfx::channelPaths(*control), (std::vector<std::string>{"PLC.D.x", "PLC.E"}));
    host.reports.clear();
    facade.script = [](TagSeletListModel& model) {
        EXPECT_FALSE(model.CheckPath(WideOf("PLC.E"), 0));  // locked
        EXPECT_TRUE(model.CheckPath(WideOf("PLC.D.z"), 1));
    };
    run("");
    EXPECT_EQ(devctrlfx::channelPaths(*control), (std::vector<std::string>{"PLC.D.x", "PLC.E", "PLC.D.z"}));
    EXPECT_EQ(incompleteReports(), std::vector<std::string>{"PLC.E"});
    const std::vector<uint32_t> ids = savedIds(*control);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[1], DEVICE::kNoLeafId);
}

// Refused saved data stays until the selection dialog changes the device:
// an import of its run succeeded (the control holds another tag store), or
// the ordered list of channel paths differs (the save keeps the order). A
// dialog closed without a change, OK or Cancel, leaves the refused bytes to
// the next save, byte for byte.
enum class Start {
    RefusedBlob,      // a blob the control refuses: an empty control
    RefusedConfig,    // an accepted blob with PLC.D.x, PLC.D.y and a tree; its host-only container damaged
    RefusedConfigYX,  // the same with the channels saved as PLC.D.y, PLC.D.x
};

struct DialogCase {
    const char* name;
    Start start;
    // Each press of the import button and whether it succeeds (a failing one
    // cannot move the new symbol files into place).
    std::vector<bool> imports;
    std::vector<std::pair<std::string, int>> checks;  // then these paths checked (1) or unchecked (0)
    bool cancel;
    std::vector<std::string> channels;  // after the dialog
    bool ends;                          // the refused bytes end
};

void PrintTo(const DialogCase& c, std::ostream* out)
{
    *out << c.name;
}

const DialogCase kDialogCases[] = {
    {"BlobOkNothingChecked", Start::RefusedBlob, {}, {}, false, {}, false},
    {"BlobCancel", Start::RefusedBlob, {}, {}, true, {}, false},
    {"BlobFailedImportThenOk", Start::RefusedBlob, {false}, {}, false, {}, false},
    {"BlobImportThenCancel", Start::RefusedBlob, {true}, {}, true, {}, true},
    {"BlobImportThenFailedImportThenCancel", Start::RefusedBlob, {true, false}, {}, true, {}, true},
    {"ConfigOkNothingChanged", Start::RefusedConfig, {}, {}, false, {"PLC.D.x", "PLC.D.y"}, false},
    {"ConfigOneUncheckedAnotherChecked",
     Start::RefusedConfig,
     {},
     {{"PLC.D.x", 0}, {"PLC.D.z", 1}},
     false,
     {"PLC.D.y", "PLC.D.z"},
     true},
    {"ConfigOneMoreChecked",
     Start::RefusedConfig,
     {},
     {{"PLC.D.z", 1}},
     false,
     {"PLC.D.x", "PLC.D.y", "PLC.D.z"},
     true},
    {"ConfigCheckedAndUncheckedAgain",
     Start::RefusedConfig,
     {},
     {{"PLC.D.z", 1}, {"PLC.D.z", 0}},
     false,
     {"PLC.D.x", "PLC.D.y"},
     false},
    {"ConfigCheckedThenCancel", Start::RefusedConfig, {}, {{"PLC.D.z", 1}}, true, {"PLC.D.x", "PLC.D.y"}, false},
    // The same PLC imported again: the tree and the symbol files were replaced.
    {"ConfigImportThenCancel", Start::RefusedConfig, {true}, {}, true, {"PLC.D.x", "PLC.D.y"}, true},
    // The dialog hands the channels back in the tree's order.
    {"ConfigOtherOrderOkNothingChecked", Start::RefusedConfigYX, {}, {}, false, {"PLC.D.x", "PLC.D.y"}, true},
};

devctrlfx::Bytes configOf(SiemensS7Plus::SiemensS7PlusDeviceCtrl& device)
{
    CByteArray out;
    EXPECT_TRUE(device.SerializeConfig(out, false));
    return devctrlfx::bytesOf(out);
}

bool loadConfig(SiemensS7Plus::SiemensS7PlusDeviceCtrl& device, const devctrlfx::Bytes& bytes)
{
    CByteArray in;
    devctrlfx::toArray(bytes, in);
    return device.SerializeConfig(in, true);
}

class DialogChange : public SelectKeepsChannels, public ::testing::WithParamInterface<DialogCase> {
protected:
    // The control of the start, with its refused bytes in `refused`.
    void start(Start kind)
    {
        blob = kind == Start::RefusedBlob;
        if (blob) {
            refused = devctrlfx::blobAround(devctrlfx::containerOf({{1, devctrlfx::u32s({1, 2})}}));
            ASSERT_FALSE(devctrlfx::load(*control, refused));
            ASSERT_TRUE(devctrlfx::channelPaths(*control).empty());
            return;
        }
        importChecking(kPlcXyz, {"PLC.D.x", "PLC.D.y"});
        std::vector<std::string> order = {"PLC.D.x", "PLC.D.y"};
        if (kind == Start::RefusedConfigYX) {
            order = {"PLC.D.y", "PLC.D.x"};
            control->DeleteAllChannels();
            for (const std::string& path : order) ASSERT_TRUE(control->AddChannelByPath(WideOf(path)));
        }
        const devctrlfx::Bytes accepted = devctrlfx::blobOf(*control);
        auto sections = devctrlfx::sectionsOf(devctrlfx::blobAround(configOf(*control)));
        sections[0xFFFF] = devctrlfx::Bytes(64, 0x10);
        refused = devctrlfx::containerOf(sections);
        // The dialog's model keeps pointers into the first control's tree.
        source = std::move(control);
        control.reset(new SiemensS7Plus::SiemensS7PlusDeviceCtrl(folder));
        control->SetDevSetInterface(host.callback());
        ASSERT_TRUE(devctrlfx::load(*control, accepted));
        ASSERT_FALSE(loadConfig(*control, refused));
        ASSERT_EQ(devctrlfx::channelPaths(*control), order);
    }
    devctrlfx::Bytes nextSave() { return blob ? devctrlfx::blobOf(*control) : configOf(*control); }
    // The next import cannot move its full symbol file into place.
    void refuseMovingSymbolFiles()
    {
        const CString full = control->SymbolFiles()->getFilePath(TagBinaryMgr::kFull);
        ImportPlatform::SetMoveHook(
            [full](const CString& from, const CString& to) { return to != full || from == full + _T(".old"); });
    }

    bool blob = false;
    devctrlfx::Bytes refused;
    Control source;
};

TEST_P(DialogChange, OnlyADialogThatChangedTheDeviceEndsRefusedBytes)
{
    const DialogCase& c = GetParam();
    start(c.start);
    ASSERT_TRUE(control->KeepsRefusedData());
    ASSERT_EQ(nextSave(), refused);
    std::vector<bool> results;
    facade.cancel = c.cancel;
    facade.script = [&](TagSeletListModel& model) {
        for (const bool succeeds : c.imports) {
            if (!succeeds) refuseMovingSymbolFiles();
            results.push_back(model.Import());
            ImportPlatform::SetMoveHook(nullptr);
        }
        for (const auto& [path, state] : c.checks) EXPECT_TRUE(model.CheckPath(WideOf(path), state)) << path;
    };
    std::string steps;
    std::vector<UINT> messages;
    for (const bool succeeds : c.imports) {
        steps += "online\nok\n";
        if (!succeeds) messages.push_back(9001);
    }
    EXPECT_EQ(run(steps)->messageIds(), messages);
    EXPECT_EQ(results, c.imports);
    EXPECT_EQ(devctrlfx::channelPaths(*control), c.channels);
    EXPECT_EQ(control->KeepsRefusedData(), !c.ends);
    EXPECT_EQ(nextSave() == refused, !c.ends);
}

INSTANTIATE_TEST_SUITE_P(SelectionDialog, DialogChange, ::testing::ValuesIn(kDialogCases),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
