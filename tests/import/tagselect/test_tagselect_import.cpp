// The import from the selection dialog's own logic (TagSeletListModel over
// the window-free tree grid), driven by the device control's import command
// against the simulated AGLink library: when the symbol files cannot be
// moved into place after the new tree was built, the device keeps its tree,
// its files and its channels, and OK still returns the channels; a device
// symbol file that is gone does not stop the import.
#include <gtest/gtest.h>

#include "DeviceTagAddress.h"
#include "ImportFixture.h"
#include "ImportPlatform.h"
#include "ImportScript.h"
#include "LangStrings.h"
#include "ModelSelectTag.h"
#include "SiemensS7PlusDeviceCtrl.h"
#include "TagBinaryMgr.h"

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
        control.reset(new SiemensS7Plus::SiemensS7PlusDeviceCtrl(library.Left(cut)));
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

}  // namespace
