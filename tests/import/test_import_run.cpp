// The tag import run end to end, headless: the device control's import
// command, the selection facade pressing the import button, the two import
// dialogs played from a script (ScriptedImportView) against the simulated
// AGLink library: online uploads with retries, passwords and a secure-only
// PLC; projects directly, through a copy, beside an existing copy name, in
// dotted, long and non-ANSI folders; PLCs chosen among case twins; cancelled
// and failed runs that change nothing.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

#include "DeviceTagAddress.h"
#include "ImportFixture.h"
#include "ImportPlatform.h"
#include "ImportScript.h"
#include "IntfTagWide.h"
#include "LangStrings.h"
#include "ProjectCopy.h"
#include "SiemensS7PlusDeviceCtrl.h"
#include "TagBinaryMgr.h"
#include "WinStringConvert.h"
#include "stCallBackImport.h"
#include "support/HeadlessSelectTag.h"
#include "test_tagstore_fixtures.h"

using namespace importtest;
namespace fs = std::filesystem;

namespace {

// The online PLC the fixture's default address reaches. Its password is the one
// setPassword("secret") supplies in the passing runs, and x carries a start value.
const char* kPlc = R"(AGLSIM-PLC 1
plc "PLC_1" { address 192.168.0.10 slot 1 password "secret"
  db "D" { Int x = 7
           Real y } }
)";
// A PLC that takes secure communication only. ASecureOnlyPlcAsksForSecureCommunication switches
// the device address to it.
const char* kSecurePlc = R"(AGLSIM-PLC 1
plc "Secure" { address 10.0.0.7 secure required db "S" { Int x } }
)";

std::string projectText(int version, const std::string& db)
{
    return "AGLSIM-PROJECT 1\nversion " + std::to_string(version) + "\nplc \"Line\" { db \"" + db +
           "\" { Int a\n Real b } }\n";
}

// Case twins: "Plc_C" at the top, "PLC_C" in a folder.
const char* kTwins = R"(AGLSIM-PROJECT 1
version 17
plc "Plc_C" { db "D" { Bool y } }
folder "Twins" { plc "PLC_C" { db "D" { Word z } } }
)";

using Control = std::unique_ptr<SiemensS7Plus::SiemensS7PlusDeviceCtrl, DEVICE::DevCtrlDeleter>;

// Each test starts with a fresh simulator holding both PLCs, a new device control set to the first
// PLC's address, and the headless facade standing in for the tag selection dialog.
class ImportRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        SIM_Reset();
        LoadPlc(kPlc);
        LoadPlc(kSecurePlc);
        control.reset(makeControl());
        setAddress("192.168.0.10", 102, 0, 1);
        // Whatever the control runs with a selection object gets the facade instead. The facade's
        // fields script that step: pressImport presses the import button, and answerOk stays false
        // until a test that expects a commit sets it.
        DEVICE::DeviceCtrl_Base::SetSelectTagRunner([this](const std::function<void(DEVICE::CDevSelectTag&)>& use) {
            use(facade);
            return true;
        });
        facade.pressImport = true;
        facade.answerOk = false;
    }
    void TearDown() override
    {
        // The runner is cleared before the control goes, so no lambda capturing this fixture
        // outlives it.
        DEVICE::DeviceCtrl_Base::SetSelectTagRunner(nullptr);
        control.reset();
        SIM_Reset();
    }
    // The plug-in's folder is the simulator's, so that the import's binding
    // and this test share one simulator (a copy would be a second library).
    static CString pluginDir()
    {
        // Cuts the library path after its last slash or backslash, keeping the separator:
        // ".../bin/lib.so" gives ".../bin/". A path with no separator gives an empty folder.
        const CString library = SimLibraryPath();
        int cut = library.GetLength();
        while (cut > 0 && library[cut - 1] != '/' && library[cut - 1] != '\\') --cut;
        return library.Left(cut);
    }
    SiemensS7Plus::SiemensS7PlusDeviceCtrl* makeControl()
    {
        return new SiemensS7Plus::SiemensS7PlusDeviceCtrl(pluginDir());
    }
    void setPassword(const std::string& password)
    {
        control->PropertyStore()->setValue(CString(SiemensS7Plus::kPropertyKeys[SiemensS7Plus::PROP_PASSWORD]),
                                           WideOf(password));
    }
    void setAddress(const std::string& ip, int port, int rack, int slot)
    {
        using SiemensS7Plus::kPropertyKeys;
        auto& props = *control->PropertyStore();
        props.setValue(CString(kPropertyKeys[SiemensS7Plus::PROP_IP]), WideOf(ip));
        props.setValue(CString(kPropertyKeys[SiemensS7Plus::PROP_PORT]), port);
        props.setValue(CString(kPropertyKeys[SiemensS7Plus::PROP_RACK]), rack);
        props.setValue(CString(kPropertyKeys[SiemensS7Plus::PROP_SLOT]), slot);
        // Every address field is stored under its property key. Port, rack, slot and send delay
        // are stored as numbers, the address as text.
        props.setValue(CString(kPropertyKeys[SiemensS7Plus::PROP_SEND_DELAY]), 1);
    }
    // Runs the import command with the script; the view's records.
    std::shared_ptr<ScriptedImportView> run(const std::string& script)
    {
        auto view = std::make_shared<ScriptedImportView>(script);
        ScopedImportView scoped(view);
        // The control's custom UI is invoked with the tag import string, which starts the whole
        // run against the installed view.
        EXPECT_TRUE(control->ShowCustomUIW({LANG_STR_TAGIMPORT, 0}));
        // The streamed front() is evaluated only when the expectation fails, that is, when the
        // list has an entry.
        EXPECT_TRUE(view->scriptErrors.empty()) << view->scriptErrors.front();
        // Every scripted step must have been consumed, so a run that stops earlier or later than
        // the script expects fails here.
        EXPECT_EQ(view->remainingSteps(), 0u);
        return view;
    }
    // A missing store counts as no tag. Otherwise the wide store's id for the path is compared
    // with the no-leaf sentinel.
    bool hasTag(const std::string& path)
    {
        const DevTagAddressNS::IntfTagWide* tags = control->TagStore()->getIntfTagWide();
        return tags != nullptr && tags->getTagID(WideOf(path)) != DEVICE::kNoLeafId;
    }
    std::string fullFile()
    {
        utils::MemoryBuffer bytes;
        // The full symbol file's bytes, compared before and after a run to tell whether the import
        // wrote new symbols.
        control->SymbolFiles()->readFile(TagBinaryMgr::kFull, bytes);
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // The device's state that a failed or cancelled run must leave alone.
    struct Snapshot {
        const DEVICE::ITreeWide* tree;
        std::vector<CString> channels;
        std::string full;
        std::vector<std::string> files;
    };
    Snapshot snapshot()
    {
        // dir.names() lists the temporary folder, so a project copy left behind would change the
        // snapshot.
        Snapshot s{control->GetTagTreeWide(), {}, fullFile(), dir.names()};
        for (unsigned i = 0; i < control->GetChannelCount(); ++i)
            s.channels.push_back(control->GetChannelPath(static_cast<int>(i)));
        return s;
    }
    void expectUnchanged(const Snapshot& before)
    {
        const Snapshot now = snapshot();
        EXPECT_EQ(now.tree, before.tree);
        EXPECT_EQ(now.channels, before.channels);
        EXPECT_EQ(now.full, before.full);
        EXPECT_EQ(now.files, before.files);
    }
    // An imported device with one channel, from the online PLC.
    void importOnline()
    {
        facade.answerOk = true;
        facade.pick = {WideOf("PLC.D.x")};
        setPassword("secret");
        const auto view = run("online\nok\n");
        ASSERT_TRUE(view->messages.empty());
        ASSERT_TRUE(hasTag("PLC.D.x"));
        ASSERT_EQ(control->GetChannelCount(), 1u);
        facade.answerOk = false;
        facade.pick.clear();
    }

    // Members are destroyed in reverse order: the facade, then the control, then the temporary
    // folder.
    TempDir dir;
    Control control;
    devctrlfx::HeadlessSelectTag facade;
};

TEST_F(ImportRun, OnlineUploadRetriesTheConnectRefusesAWrongPasswordAndCommits)
{
    const std::string before = fullFile();
    facade.answerOk = true;
    facade.pick = {WideOf("PLC.D.x"), WideOf("PLC.D.y")};
    setPassword("wrong");
    const auto refused = run("online\ncancel\n");
    // A wrong password ends with message 9054 shown with the error icon. No channel, symbol file
    // or connection survives the run.
    EXPECT_EQ(refused->messageIds(), std::vector<UINT>{9054});
    EXPECT_EQ(refused->messages[0].type, ImportUi::kIconError);
    // the error list: one line "YYYY-MM-DD hh:mm:ss: text\r\n"
    const CString& errors = refused->errorList;
    // "YYYY-MM-DD hh:mm:ss" takes 19 characters and ": " two more, so the text starts at 21. Index
    // 4 is the date's first dash, 13 the time's first colon, 19 the colon after the seconds, and
    // the line ends with the 2-character "\r\n".
    EXPECT_EQ(errors.Find(LANG_STR_CONNERR[4]), 21);
    EXPECT_EQ(errors.GetLength(), 21 + LANG_STR_CONNERR[4].GetLength() + 2);
    EXPECT_EQ(errors[4], '-');
    EXPECT_EQ(errors[13], ':');
    EXPECT_EQ(errors[19], ':');
    EXPECT_EQ(control->GetChannelCount(), 0u);
    EXPECT_EQ(fullFile(), before);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_CONNECTIONS), 0);  // the connection went with the run
    setPassword("secret");
    SIM_InjectError("AGL_PLCConnectEx", -2, -720892);  // the PLC answers the third connect
    // Counted from before the run, so only this run's connects are compared.
    const int connects = SIM_GetCallCount("AGL_PLCConnectEx");
    const auto view = run("online\nchoose 0\nok\n");
    EXPECT_TRUE(view->messages.empty());
    EXPECT_EQ(SIM_GetCallCount("AGL_PLCConnectEx"), connects + 3);
    EXPECT_EQ(view->tagImportRuns, 1);
    // The online PLC list has exactly one entry, shown by its PLC name.
    ASSERT_EQ(view->plcLists.size(), 1u);
    EXPECT_EQ(view->plcLists[0].names, std::vector<CString>{_T("PLC_1")});
    // the dialog opened with the device's address
    ASSERT_EQ(view->ipShown.size(), 1u);
    // All four octets are filled, and the last one matches the configured address.
    EXPECT_EQ(view->ipShown[0].filled, 4);
    EXPECT_EQ(view->ipShown[0].bytes[3], 10);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_CONNECTIONS), 0);
    EXPECT_TRUE(hasTag("PLC.D.x"));
    // The committed tree is the very object handed to the facade, and the two picked paths became
    // two channels.
    EXPECT_EQ(control->GetTagTreeWide(), facade.tree);
    EXPECT_EQ(control->GetChannelCount(), 2u);
    EXPECT_NE(fullFile(), before);
    EXPECT_FALSE(control->SymbolFiles()->hasStagedSymbols());
}

TEST_F(ImportRun, ASecureOnlyPlcAsksForSecureCommunication)
{
    importOnline();
    const Snapshot before = snapshot();
    // The snapshot is taken after a real import, so expectUnchanged has a populated device to
    // compare against.
    setAddress("10.0.0.7", 102, 0, 1);
    const auto view = run("online\ncancel\n");
    // Message 9058 is the only one shown, and the facade's import answer stays false.
    EXPECT_EQ(view->messageIds(), std::vector<UINT>{9058});
    EXPECT_FALSE(facade.importAnswer);
    expectUnchanged(before);
}

TEST_F(ImportRun, BadParametersAreRefusedBeforeAnythingConnects)
{
    struct Case {
        const char* step;
    };
    // Each case sets one malformed or out-of-range field, then tries both the online load and the
    // project load. Both must be refused with 9051.
    const Case cases[] = {
        {"ip 192.168..10"},  // a blank field is no address
        {"ip ..."},         {"port 65536"}, {"port "}, {"rack  0"}, {"slot 1x"}, {"delay 99999999999"}, {"rack -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const auto view = run(std::string(c.step) + "\nonline\nload-project\ncancel\n");
        EXPECT_EQ(view->messageIds(), (std::vector<UINT>{9051, 9051}));
        // Call counts build up over the loop, so zero here means no case ever reached a connect or
        // a project load.
        EXPECT_EQ(SIM_GetCallCount("AGL_PLCConnectEx"), 0);
        EXPECT_EQ(SIM_GetCallCount("AGL_Symbolic_LoadTIAProjectSymbolsWithFilter"), 0);
    }
    // the largest port is taken
    const auto view = run("port 65535\nonline\ncancel\n");
    EXPECT_EQ(view->messageIds(), std::vector<UINT>{9053});
}

TEST_F(ImportRun, AnInvalidStoredAddressLeavesTheControlEmpty)
{
    setAddress("300.1.2.3", 102, 0, 1);
    const auto view = run("online\ncancel\n");
    ASSERT_EQ(view->ipShown.size(), 1u);
    // An octet above 255 leaves the dialog's address blank (no filled octets), and the load is
    // refused with 9051.
    EXPECT_EQ(view->ipShown[0].filled, 0);
    EXPECT_EQ(view->messageIds(), std::vector<UINT>{9051});
}

TEST_F(ImportRun, ProjectsUpToVersion18LoadDirectlyAndNewerOnesThroughACopy)
{
    ASSERT_TRUE(WriteText(dir.file("v16.ap16"), projectText(16, "Sixteen")));
    ASSERT_TRUE(WriteText(dir.file("v19.ap19"), projectText(19, "Nineteen")));
    const std::vector<std::string> files = dir.names();
    // The call log feeds CallsOf. Both projects, the direct one and the one loaded through a copy,
    // must reach the filtered load exactly once each.
    SIM_EnableCallLog(1);
    run("project " + dir.file("v16.ap16") + "\nload-project\nok\n");
    EXPECT_TRUE(hasTag("PLC.Sixteen.a"));
    run("browse " + dir.file("v19.ap19") + "\nload-project\nok\n");
    EXPECT_TRUE(hasTag("PLC.Nineteen.b"));
    const auto loads = CallsOf("AGL_Symbolic_LoadTIAProjectSymbolsWithFilter");
    ASSERT_EQ(loads.size(), 2u);
    // The folder listing matches the one taken before the runs, so the temporary copy of the
    // version 19 project was removed.
    EXPECT_EQ(dir.names(), files);  // the copy is gone
}

TEST_F(ImportRun, AnExistingAp18BesideTheProjectIsLeftAlone)
{
    const std::string other = projectText(18, "Other");
    ASSERT_TRUE(WriteText(dir.file("plant.ap18"), other));
    ASSERT_TRUE(WriteText(dir.file("plant.ap19"), projectText(19, "Nineteen")));
    ASSERT_TRUE(WriteText(dir.file("plant (2).ap18"), "not ours either"));
    const std::vector<std::string> files = dir.names();
    // plant.ap18 and "plant (2).ap18" already exist, so the copy must take another name. Finding
    // the Nineteen block but not the Other one shows the load used the copy of plant.ap19.
    run("project " + dir.file("plant.ap19") + "\nload-project\nok\n");
    EXPECT_TRUE(hasTag("PLC.Nineteen.a"));
    EXPECT_FALSE(hasTag("PLC.Other.a"));
    EXPECT_EQ(dir.names(), files);
    // The existing .ap18 keeps its exact content.
    std::ifstream in(dir.file("plant.ap18"));
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, other);
}

TEST_F(ImportRun, OnlyTheLastComponentsExtensionCounts)
{
    // a dotted folder with digits: loaded as it is, nothing copied
    fs::create_directories(fs::u8path(dir.file("Proj.x/Line19")));
    ASSERT_TRUE(WriteText(dir.file("Proj.x/Line19/Plant.ap16"), projectText(16, "Dotted")));
    ASSERT_TRUE(WriteText(dir.file("Proj.x/Line18"), "a neighbour"));
    run("project " + dir.file("Proj.x/Line19/Plant.ap16") + "\nload-project\nok\n");
    EXPECT_TRUE(hasTag("PLC.Dotted.a"));
    // "x.ap19_old" is no project: refused, and its neighbour .ap18 untouched
    ASSERT_TRUE(WriteText(dir.file("x.ap19_old"), projectText(19, "Old")));
    ASSERT_TRUE(WriteText(dir.file("x.ap18"), "keep"));
    const Snapshot before = snapshot();
    // An extension such as ap19_old is not a project extension, so the load is refused with 9057
    // and nothing is copied.
    const auto view = run("project " + dir.file("x.ap19_old") + "\nload-project\ncancel\n");
    EXPECT_EQ(view->messageIds(), std::vector<UINT>{9057});
    expectUnchanged(before);
    // Its neighbour still holds its 4 bytes, "keep".
    EXPECT_EQ(fs::file_size(fs::u8path(dir.file("x.ap18"))), 4u);
}

// NewerVersionDigits gives -1 for a path that is loaded as it is, and a positive digit count for
// one that needs a copy. CandidateName with counter 1 swaps the version for 18 with no suffix.
TEST(ProjectCopyRule, NamesTheCopyFromTheLastComponentOnly)
{
    struct Case {
        const char* path;
        const char* copy;  // "" = loaded as it is
    };
    // Only the last component's extension counts. It is matched in any letter case and keeps that
    // case, leading zeros and overlong digit runs still count as newer, and .ap18 or a bare .ap
    // does not.
    const Case cases[] = {
        {R"(D:\p\Plant.ap19)", R"(D:\p\Plant.ap18)"},
        {R"(D:\Proj.x\Line19\Plant)", ""},
        {R"(D:\Proj.ap19\Plant.ap16)", ""},
        {R"(D:\p\x.ap19_old)", ""},
        {R"(D:\p\x.ap18)", ""},
        {R"(D:\p\x.ap)", ""},
        {R"(D:\p\x.AP20)", R"(D:\p\x.AP18)"},
        {R"(D:\p\x.ap0019)", R"(D:\p\x.ap18)"},
        {R"(D:\p\x.ap99999999999999999999)", R"(D:\p\x.ap18)"},
        {R"(\\server\share.v2\Line 1.ap21)", R"(\\server\share.v2\Line 1.ap18)"},
        {"/home/u/项目.19/工程.ap19", "/home/u/项目.19/工程.ap18"},
        {"x.ap19", "x.ap18"},
        {".ap19", ".ap18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const CString path = WideOf(c.path);
        const int digits = ProjectCopy::NewerVersionDigits(path);
        if (*c.copy == 0) {
            EXPECT_EQ(digits, -1);
            continue;
        }
        ASSERT_GT(digits, 0);
        EXPECT_EQ(Utf8Of(ProjectCopy::CandidateName(path, digits, 1)), c.copy);
    }
    // A counter of 3 puts " (3)" before the extension: D:\p\Plant (3).ap18.
    const CString path = WideOf(R"(D:\p\Plant.ap19)");
    EXPECT_EQ(Utf8Of(ProjectCopy::CandidateName(path, ProjectCopy::NewerVersionDigits(path), 3)),
              R"(D:\p\Plant (3).ap18)");
}

TEST_F(ImportRun, LongAndNonAnsiFoldersWork)
{
    std::string folder = "工程 Ünïcødé";
    // Twelve nested folders under a non-ANSI name; the assertion below makes sure the project path
    // exceeds 260 characters.
    for (int i = 0; i < 12; ++i) folder += "/long folder name " + std::to_string(i);
    fs::create_directories(fs::u8path(dir.file(folder)));
    const std::string project = dir.file(folder + "/项目.ap19");
    ASSERT_GT(project.size(), 260u);
    ASSERT_TRUE(WriteText(project, projectText(19, "Wide")));
    run("project " + project + "\nload-project\nok\n");
    EXPECT_TRUE(hasTag("PLC.Wide.a"));
    // the copy is gone (through the import's own file functions: the C++
    // library of the Windows build does not take such long paths)
    EXPECT_GT(ImportPlatform::FileLength(WideOf(project)), 0);
    EXPECT_EQ(ImportPlatform::FileLength(WideOf(dir.file(folder + "/项目.ap18"))), -1);
}

TEST_F(ImportRun, TheChosenTwinIsImportedNotTheFirstOneOfItsName)
{
    ASSERT_TRUE(WriteText(dir.file("twins.ap17"), kTwins));
    // With "groups off", the two twins are listed flat, and "choose 1" picks the one inside the
    // Twins folder.
    const auto view = run("project " + dir.file("twins.ap17") + "\ngroups off\nload-project\nchoose 1\nok\n");
    ASSERT_EQ(view->plcLists.size(), 1u);
    EXPECT_EQ(view->plcLists[0].names, (std::vector<CString>{_T("Plc_C"), _T("PLC_C")}));
    EXPECT_TRUE(view->plcLists[0].checkEnabled);  // the first is not nested
    EXPECT_TRUE(view->messages.empty());
    // The imported path carries the folder and the twin's own name. The other twin's member y must
    // not appear under PLC.
    EXPECT_TRUE(hasTag("Twins.PLC_C.D.z"));
    EXPECT_FALSE(hasTag("PLC.D.y"));
}

TEST_F(ImportRun, SyncKeepsTheProjectsPlcName)
{
    ASSERT_TRUE(WriteText(dir.file("twins.ap17"), kTwins));
    // With "sync on", the chosen PLC's project name Plc_C replaces PLC at the front of its tag
    // paths.
    const auto view = run("project " + dir.file("twins.ap17") + "\nload-project\nchoose 0\nsync on\nok\n");
    EXPECT_TRUE(view->messages.empty());
    EXPECT_TRUE(hasTag("Plc_C.D.y"));
}

TEST(SelectPlcDialog, AChoiceOutsideTheListIsRefusedWith7006)
{
    // The dialog is tried alone; the scripted view only collects the messages it shows.
    auto view = std::make_shared<ScriptedImportView>("");
    ScopedImportView scoped(view);
    DlgSelectPlc dialog(nullptr);
    dialog.OnOpen();
    EXPECT_TRUE(dialog.m_names.empty());
    EXPECT_EQ(dialog.m_nSelected, -1);
    // The second name is empty. Index 1 is refused like -1 and the index past the end, so an empty
    // entry counts as no choice.
    dialog.m_names = {_T("A"), CString()};
    for (int index : {-1, 1, 2}) EXPECT_FALSE(dialog.OnOK(index));
    EXPECT_EQ(view->messageIds(), (std::vector<UINT>{7006, 7006, 7006}));
    EXPECT_EQ(view->messages[0].type, ImportUi::kIconError);
    EXPECT_EQ(dialog.getPlcIndex(), -1);
    EXPECT_TRUE(dialog.OnOK(0));
    EXPECT_EQ(dialog.getPlcIndex(), 0);
    EXPECT_EQ(dialog.getPlcName(), CString(_T("A")));
}

TEST_F(ImportRun, CancellingThePlcSelectionChangesNothing)
{
    importOnline();
    const Snapshot before = snapshot();
    // "close" on the PLC dialog ends the run with warning 7005 and leaves the device and the
    // staged symbols as they were.
    const auto view = run("online\nclose\n");
    EXPECT_EQ(view->messageIds(), std::vector<UINT>{7005});
    EXPECT_EQ(view->messages[0].type, ImportUi::kIconWarning);
    EXPECT_FALSE(facade.importAnswer);
    expectUnchanged(before);
    EXPECT_FALSE(control->SymbolFiles()->hasStagedSymbols());
}

TEST_F(ImportRun, AFailedParseOrSaveChangesNothing)
{
    importOnline();
    struct Case {
        const char* function;
        UINT message;
    };
    const Case cases[] = {
        {"AGL_Symbolic_GetChild", 9002},                 // the parse
        {"AGL_Symbolic_SaveAGLinkSymbolsToFile", 9001},  // staging the full symbol set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        const Snapshot before = snapshot();
        // The function named in the case is made to fail with -1. The script holds only "online"
        // because the run must stop before the PLC dialog.
        SIM_InjectError(c.function, 0, -1);
        const auto view = run("online\n");
        // Cleared before the checks, so a failing expectation cannot carry the injected error into
        // the next case.
        SIM_ClearInjectedErrors();
        EXPECT_EQ(view->messageIds(), std::vector<UINT>{c.message});
        EXPECT_EQ(view->selectPlcRuns, 0);
        EXPECT_FALSE(facade.importAnswer);
        expectUnchanged(before);
        EXPECT_FALSE(control->SymbolFiles()->hasStagedSymbols());
    }
}

TEST(ProjectCopyFiles, TheCopyGoesAlsoWhenTheLoadThrowsAndAFailedCopyLoadsTheProject)
{
    TempDir dir;
    ASSERT_TRUE(WriteText(dir.file("p.ap19"), "project"));
    try {
        // The copy p.ap18 exists only while the object lives: its 7 bytes are the "project" text.
        // Leaving the scope by the exception must still remove it.
        const ProjectCopy copy(dir.wfile("p.ap19"));
        EXPECT_TRUE(copy.madeCopy());
        EXPECT_EQ(copy.loadPath(), dir.wfile("p.ap18"));
        EXPECT_EQ(ImportPlatform::FileLength(dir.wfile("p.ap18")), 7);
        throw std::runtime_error("the load failed");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(dir.names(), std::vector<std::string>{"p.ap19"});
    // no project: no copy, the given path is loaded (and refused by the loader)
    const ProjectCopy missing(dir.wfile("q.ap19"));
    EXPECT_FALSE(missing.madeCopy());
    EXPECT_EQ(missing.loadPath(), dir.wfile("q.ap19"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"p.ap19"});
}

TEST_F(ImportRun, CancellingTheImportDialogIsSilent)
{
    importOnline();
    const Snapshot before = snapshot();
    // Cancelling the first dialog shows no message and never opens the PLC dialog.
    const auto view = run("cancel\n");
    EXPECT_TRUE(view->messages.empty());
    EXPECT_EQ(view->selectPlcRuns, 0);
    expectUnchanged(before);
}

TEST_F(ImportRun, WithoutTheLibraryTheRunStopsWith9000)
{
    // dir.base() holds no library, so the run stops with 9000 before the import dialog is ever
    // shown.
    control.reset(new SiemensS7Plus::SiemensS7PlusDeviceCtrl(dir.base()));
    const auto view = run("");
    EXPECT_EQ(view->messageIds(), std::vector<UINT>{9000});
    EXPECT_EQ(view->tagImportRuns, 0);
}

// An import whose parser result the tag store refuses, or that throws when
// the tree is to be built from it.
class RebuildFails : public stCallBackImport {
public:
    std::shared_ptr<Fileparser> getFileParser() override { return std::make_shared<fixtures::FakeParser>(); }
};
class RebuildThrows : public stCallBackImport {
public:
    std::shared_ptr<Fileparser> getFileParser() override { throw std::bad_alloc(); }
};

// The parameter picks the throwing callback when true, the refusing one when false.
class FailedRebuild : public ImportRun, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedRebuild, Reports9002AndKeepsTreeFilesAndChannels)
{
    fixtures::Defs d;
    d.add(fixtures::structOf("DB1_T", {{"Speed", "REAL", ""}}, ""));
    d.add(fixtures::structOf("PLC_T", {{"DB1", "DB1_T", ""}}, ""));
    auto parser = fixtures::plcParserOf(d);
    // The device starts with a tree for a PLC named Kept and one channel, which the failed rebuild
    // must leave in place.
    ASSERT_TRUE(control->SetParsedTree(parser, WideOf("Kept")));
    ASSERT_TRUE(control->AddChannelByPath(WideOf("PLC.DB1.Speed")));
    // the run as the control starts it, with symbol files of its own
    TempDir filesDir;
    // The run gets symbol files of its own, in a second folder, with known earlier content in the
    // full file.
    auto files = std::make_shared<TagBinaryMgr>(filesDir.base());
    ASSERT_EQ(files->createFiles(), 0);
    ASSERT_TRUE(WriteText(Utf8Of(files->getFilePath(TagBinaryMgr::kFull)), "earlier symbols"));
    // The binding loads the simulator library by path, so the callback talks to the same simulator
    // the test resets.
    auto binding = std::make_shared<AGL_SymbolLoad>(SimLibraryPath().GetString());
    files->setSymbolLoad(binding);
    RebuildFails refuses;
    RebuildThrows throws;
    stCallBackImport& callback = GetParam() ? static_cast<stCallBackImport&>(throws) : refuses;
    // The callback is wired the way the control wires it before a run: control, facade, binding,
    // files and properties.
    callback.setDeviceCtrl(control.get());
    callback.setSelectTag(&facade);
    callback.setSymbolLoad(binding);
    callback.setBinaryMgr(files);
    callback.setDevProperty(control->PropertyStore());
    const Snapshot before = snapshot();
    setPassword("secret");
    auto view = std::make_shared<ScriptedImportView>("online\nok\n");
    {
        ScopedImportView scoped(view);
        // Either way execute returns false: a refused tree and a thrown bad_alloc both end as
        // message 9002.
        EXPECT_FALSE(callback.execute());  // and never throws
    }
    EXPECT_FALSE(callback.lastResult());  // the control keeps its channels
    EXPECT_EQ(view->messageIds(), std::vector<UINT>{9002});
    EXPECT_EQ(view->remainingSteps(), 0u);
    expectUnchanged(before);
    utils::MemoryBuffer full;
    ASSERT_EQ(files->readFile(TagBinaryMgr::kFull, full), 0);
    // The full file still holds its earlier content, and nothing is left staged.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(full.data()), full.size()), "earlier symbols");
    EXPECT_FALSE(files->hasStagedSymbols());
    EXPECT_EQ(control->PlcName().get(), "Kept");
}

INSTANTIATE_TEST_SUITE_P(RefusedOrThrowing, FailedRebuild, ::testing::Bool());

// A view that records the PLC's connections while dialog 102 is open, or
// throws where a step is asked to.
class ProbingView : public ScriptedImportView {
public:
    using ScriptedImportView::ScriptedImportView;
    bool throwInImportDialog = false;
    bool throwInPlcDialog = false;
    // Stays -1 when dialog 102 never opens.
    int connectionsDuringPlcChoice = -1;
    INT_PTR runTagImport(SiemensS7PlusTagImportDlg& dialog) override
    {
        if (throwInImportDialog) throw std::bad_alloc();
        return ScriptedImportView::runTagImport(dialog);
    }
    INT_PTR runSelectPlc(DlgSelectPlc& dialog) override
    {
        // Recorded before any throw, so it reflects the open connections at the moment the dialog
        // would show.
        connectionsDuringPlcChoice = SIM_GetOpenHandleCount(SIM_HANDLES_CONNECTIONS);
        if (throwInPlcDialog) throw std::runtime_error("dialog 102");
        return ScriptedImportView::runSelectPlc(dialog);
    }
};

TEST_F(ImportRun, TheUploadsConnectionLastsUntilTheRunEnds)
{
    setPassword("secret");
    auto view = std::make_shared<ProbingView>("online\nok\n");
    {
        ScopedImportView scoped(view);
        EXPECT_TRUE(control->ShowCustomUIW({LANG_STR_TAGIMPORT, 0}));
    }
    EXPECT_TRUE(view->messages.empty());
    // One connection stays open while the PLC is chosen. Once the run ends, no connection or
    // device is left.
    EXPECT_EQ(view->connectionsDuringPlcChoice, 1);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_CONNECTIONS), 0);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_DEVICES), 0);
}

// An exception is a failure like any other: 9050 before the parse, 9002 from
// the parse on; whatever was staged goes, nothing else changes.
TEST_F(ImportRun, AnExceptionInTheRunReportsItsMessageAndChangesNothing)
{
    importOnline();
    setPassword("secret");
    struct Case {
        bool inImportDialog;
        UINT message;
    };
    for (const Case c : {Case{true, 9050}, Case{false, 9002}}) {
        SCOPED_TRACE(c.message);
        const Snapshot before = snapshot();
        // Throwing in the import dialog needs no script, because the dialog throws before any
        // step. Throwing in the PLC dialog needs "online" to reach it.
        auto view = std::make_shared<ProbingView>(c.inImportDialog ? "" : "online\n");
        view->throwInImportDialog = c.inImportDialog;
        view->throwInPlcDialog = !c.inImportDialog;
        {
            ScopedImportView scoped(view);
            EXPECT_TRUE(control->ShowCustomUIW({LANG_STR_TAGIMPORT, 0}));
        }
        EXPECT_EQ(view->messageIds(), std::vector<UINT>{c.message});
        EXPECT_FALSE(facade.importAnswer);
        expectUnchanged(before);
        EXPECT_FALSE(control->SymbolFiles()->hasStagedSymbols());
        EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_CONNECTIONS), 0);
    }
}

// The connection failures of Load Online and Load Project: the message, and
// no connection or device left open once the run ends.
TEST_F(ImportRun, ConnectionFailuresLeaveNothingOpen)
{
    setPassword("secret");
    struct Case {
        const char* function;  // failing from its first call; null: none
        const char* script;
        UINT message;
    };
    // Three cases make a library function fail with a sequence error. The last one gives the
    // project step an empty path, which must end in 9056.
    const Case cases[] = {
        {"AGL_SetParas", "online\ncancel\n", 9052},
        {"AGL_GetParas", "online\ncancel\n", 9052},
        {"AGL_Symbolic_LoadAGLinkSymbolsFromPLC", "online\ncancel\n", 9055},
        {nullptr, "project \nload-project\ncancel\n", 9056},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.function != nullptr) SIM_InjectError(c.function, 0, AGL40_E_SEQUENCE);
        const auto view = run(c.script);
        SIM_ClearInjectedErrors();
        EXPECT_EQ(view->messageIds(), std::vector<UINT>{c.message});
        EXPECT_EQ(view->selectPlcRuns, 0);
        EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_CONNECTIONS), 0);
        EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_DEVICES), 0);
        // Device level 0 is expected after every case, along with no open connection or device.
        EXPECT_EQ(SIM_GetDeviceLevel(0), 0);
    }
}
}  // namespace
