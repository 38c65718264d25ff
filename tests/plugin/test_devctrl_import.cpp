// The tag import command through its seam: a headless selection facade, the
// import callback's frame (execute: parse, rebuild the tree, show it), the
// channels that the selection leaves, and the AGLink binding that lives for
// the whole command.
#include <gtest/gtest.h>

#include "DevEnvHost.h"
#include "DeviceTagAddress.h"
#include "LangStrings.h"
#include "TagDataTypeAndVariable.h"
#include "VirtualTreeWide.h"
#include "stCallBackImport.h"
#include "support/DevCtrlFixture.h"
#include "support/HeadlessSelectTag.h"
#include "test_tagstore_fixtures.h"

using namespace devctrlfx;

namespace {

// Each test gets a control with its tags loaded, plus a headless facade that stands in for the tag
// selection dialog.
class DevCtrlImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        PluginFolder::setChinese(true);
        control = makeControl(folder.dir());
        loadTags(*control);
        // The runner hands the facade to the control's callback and returns true; it captures this
        // fixture, so TearDown must clear it before the facade goes away.
        DEVICE::DeviceCtrl_Base::SetSelectTagRunner([this](const std::function<void(DEVICE::CDevSelectTag&)>& use) {
            use(facade);
            return true;
        });
    }
    void TearDown() override { DEVICE::DeviceCtrl_Base::SetSelectTagRunner(nullptr); }
    // Runs the tag import command through the custom UI entry point, the way a menu choice would.
    bool runCommand() { return control->ShowCustomUIW({LANG_STR_TAGIMPORT, 0}); }

    PluginFolder folder;
    Control control;
    HeadlessSelectTag facade;
};

// An import whose PLC is "S7_1500" and whose parser holds PLC.Tank.{Level, On}.
class ScriptedImport : public stCallBackImport_base {
public:
    // The value doImport returns, so a test can make execute fail.
    bool answer = true;
    std::shared_ptr<Fileparser> getFileParser() override
    {
        // The parser holds one structure type, Tank_T with a REAL Level and a BOOL On, and one
        // variable PLC.Tank of that type.
        auto parser = std::make_shared<fixtures::FakeParser>();
        parser->types =
            fixtures::Defs().add(fixtures::structOf("Tank_T", {{"Level", "REAL", ""}, {"On", "BOOL", ""}}, "")).defs();
        Tag::TagVariable tank;
        tank.name = "Tank";
        tank.fullPath = "PLC.Tank";
        tank.dataTypeName = "Tank_T";
        parser->variables = {tank};
        return parser;
    }
    void setDevProperty(const std::shared_ptr<DevicePropertyConfigWraper>&) override {}
    void setSymbolLoad(const std::shared_ptr<AGL_SymbolLoad>&) override {}
    void setBinaryMgr(const std::shared_ptr<TagBinaryMgr>&) override {}
    CString getSelectedPlcName() override { return W("S7_1500"); }
    bool doImport() override { return answer; }
};

TEST_F(DevCtrlImport, WithoutAFacadeTheCommandDoesNothing)
{
    DEVICE::DeviceCtrl_Base::SetSelectTagRunner(nullptr);
    ASSERT_TRUE(control->AddChannelByPath(W("PLC.DB1.Speed")));
    // With no runner installed, ImportTags reports false, yet the command itself returns true and
    // leaves the channels untouched.
    EXPECT_FALSE(control->ImportTags());
    EXPECT_TRUE(runCommand());
    EXPECT_EQ((std::vector<std::string>{"PLC.DB1.Speed"}), channelPaths(*control));
}

TEST_F(DevCtrlImport, OkReplacesTheChannelsWithTheSelectionAndTellsTheHost)
{
    DevEnv::DevEnvHost host(2);
    host.setChannels({W("PLC.DB1.Speed"), W("PLC.DB1.Count")});
    control->SetDevSetInterface(host.callback());
    ASSERT_TRUE(control->AddChannelByPath(W("PLC.DB1.Speed")));
    ASSERT_TRUE(control->AddChannelByPath(W("PLC.DB1.Count")));
    // The third pick names no leaf, so it is dropped; the other two keep their picked order.
    facade.pick = {W("PLC.DB2.Level"), W("PLC.DB1.Speed"), W("PLC.no.such")};
    host.announcements.clear();
    EXPECT_TRUE(control->ImportTags());
    EXPECT_EQ(1, facade.modalRuns);
    EXPECT_EQ(control->GetTagTreeWide(), facade.tree);
    // The dialog opens with the host's current channels already selected.
    EXPECT_EQ((std::vector<CString>{W("PLC.DB1.Speed"), W("PLC.DB1.Count")}), facade.preselected);
    EXPECT_EQ((std::vector<std::string>{"PLC.DB2.Level", "PLC.DB1.Speed"}), channelPaths(*control));
    ASSERT_EQ(1u, host.announcements.size());
    // The host is told of the new list once, and it holds only the valid picks.
    EXPECT_EQ((std::vector<CString>{W("PLC.DB2.Level"), W("PLC.DB1.Speed")}), host.announcements[0]);
    EXPECT_EQ(nullptr, facade.callback);  // the callback ends with the command
}

TEST_F(DevCtrlImport, CancelKeepsTheChannels)
{
    ASSERT_TRUE(control->AddChannelByPath(W("PLC.DB1.Speed")));
    facade.pick = {W("PLC.DB2.Level")};
    // Cancelling still counts as a completed command, so ImportTags returns true while the
    // channels stay as they were.
    facade.answerOk = false;
    EXPECT_TRUE(control->ImportTags());
    EXPECT_EQ((std::vector<std::string>{"PLC.DB1.Speed"}), channelPaths(*control));
}

TEST_F(DevCtrlImport, TheBindingAndTheSymbolFilesLiveForTheWholeCommand)
{
    bool seen = false;
    // This runs while the facade is shown, which checks the binding, the symbol files and the
    // properties in the middle of the command.
    facade.during = [&] {
        auto* callback = dynamic_cast<stCallBackImport*>(facade.callback);
        ASSERT_NE(nullptr, callback);
        EXPECT_NE(nullptr, callback->symbolLoad());
        EXPECT_NE(nullptr, callback->binaryMgr());
        EXPECT_EQ(control->PropertyStore(), callback->m_properties);
        EXPECT_EQ(&facade, callback->selectTag());
        seen = true;
    };
    EXPECT_TRUE(control->ImportTags());
    EXPECT_TRUE(seen);
}

TEST_F(DevCtrlImport, ExecuteRebuildsTheTreeAndShowsIt)
{
    ScriptedImport import;
    import.setDeviceCtrl(control.get());
    import.setSelectTag(&facade);
    const DEVICE::ITreeWide* before = control->GetTagTreeWide();
    const auto oldStore = control->TagStore();
    facade.SetTagTree(before);
    EXPECT_TRUE(import.execute());
    EXPECT_TRUE(import.lastResult());
    // The new tree lives in a new store; the facade holds the old one, whose
    // tree its rows still show until it has the new tree.
    EXPECT_EQ(oldStore, facade.store);
    EXPECT_NE(oldStore, control->TagStore());
    EXPECT_EQ(control->GetTagTreeWide(), facade.tree);
    EXPECT_EQ(2, facade.treeChanges);
    EXPECT_EQ("S7_1500", control->PlcName().get());
    // The imported node is found by "Tank.Level", without the PLC prefix, and the leaves of the
    // old tree are gone.
    EXPECT_NE(nullptr, control->FindTagNodeWide(W("Tank.Level")));
    EXPECT_EQ(nullptr, control->FindTagNodeWide(W("PLC.DB1.Speed")));
    // A failed import changes nothing.
    import.answer = false;
    const DEVICE::ITreeWide* now = control->GetTagTreeWide();
    EXPECT_FALSE(import.execute());
    EXPECT_FALSE(import.lastResult());
    // A failed execute leaves the tree that the successful import set.
    EXPECT_EQ(now, control->GetTagTreeWide());
}

// An import whose tree would be larger than the plug-in affords is refused
// before anything changes.
TEST_F(DevCtrlImport, AnImportBeyondTheNodeLimitChangesNothing)
{
    auto parser = std::make_shared<fixtures::FakeParser>();
    parser->types =
        fixtures::Defs()
            .add(fixtures::arrayOf("Big_T", "INT", {fixtures::dim(0, int32_t(VirtualTreeWide::MAX_NODES))}, ""))
            .defs();
    Tag::TagVariable big;
    big.name = "Big";
    big.fullPath = "PLC.Big";
    big.dataTypeName = "Big_T";
    parser->variables = {big};
    const DEVICE::ITreeWide* before = control->GetTagTreeWide();
    // The refusal happens before any change, so the old tree, its PLC.DB1.Speed leaf and the empty
    // PLC name all remain.
    EXPECT_FALSE(control->SetParsedTree(parser, W("S7_1500")));
    EXPECT_EQ(before, control->GetTagTreeWide());
    EXPECT_NE(nullptr, control->FindTagNodeWide(W("PLC.DB1.Speed")));
    EXPECT_EQ("", control->PlcName().get());
}

}  // namespace
