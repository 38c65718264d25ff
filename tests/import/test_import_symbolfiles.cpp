// The symbol holder's loads and saves (projects .ap14 to .ap18, symbol
// files, filtered saves) and the device's two temporary symbol files:
// exclusive names, staged imports, filtered save, path check, raw copies.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "ImportPlatform.h"
#include "S7PlusTagLoad.h"
#include "TagBinaryMgr.h"

using namespace importtest;

namespace {

const char* kProject = R"(AGLSIM-PROJECT 1
version 16
folder "Group" {
  plc "PLC_1" { db "D" { Int a
                         Real b
                         Array[0..2] of Bool c } }
}
)";

long long lengthOf(const CString& path)
{
    std::ifstream f(Utf8Of(path), std::ios::binary | std::ios::ate);
    return f ? static_cast<long long>(f.tellg()) : -1;
}

std::string contentOf(const CString& path)
{
    std::ifstream f(Utf8Of(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class SymbolFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        SIM_Reset();
        agl = LoadSim();
        ASSERT_TRUE(WriteText(dir.file("plant.ap16"), kProject));
        loader = std::make_shared<S7PlusTagLoad>(agl);
        const CString project = dir.wfile("plant.ap16");
        ASSERT_EQ(loader->loadTiaProject(project.GetString(), false), 0);
    }
    void TearDown() override { SIM_Reset(); }

    TempDir dir;
    std::shared_ptr<AGL_SymbolLoad> agl;
    std::shared_ptr<S7PlusTagLoad> loader;
};

TEST_F(SymbolFiles, ProjectVersionsAndGroupFolders)
{
    for (int version = 14; version <= 19; ++version) {
        SCOPED_TRACE(version);
        const std::string name = "p.ap" + std::to_string(version);
        ASSERT_TRUE(WriteText(dir.file(name), kProject));
        S7PlusTagLoad l(agl);
        const CString path = dir.wfile(name);
        EXPECT_EQ(l.loadTiaProject(path.GetString(), false), version <= 18 ? 0 : AGL40_E_PROJECT_VERSION);
        EXPECT_EQ(l.getHandle() != 0, version <= 18);
    }
    S7PlusTagLoad flat(agl);
    const CString path = dir.wfile("plant.ap16");
    ASSERT_EQ(flat.loadTiaProject(path.GetString(), true), 0);
    int node = 0;
    int pos = 0;
    EXPECT_EQ(agl->GetFunctions().AGL_Symbolic_GetNodeByPath(flat.getHandle(), "PLC_1.D.a", &node, &pos), 0);
    const auto loads = CallsOf("AGL_Symbolic_LoadTIAProjectSymbolsWithFilter");
    ASSERT_FALSE(loads.empty());
    EXPECT_NE(loads.back().find("null, 2, &, &) = 0"), std::string::npos) << loads.back();
    S7PlusTagLoad none(agl);
    EXPECT_EQ(none.loadTiaProject(nullptr, false), -1);
    EXPECT_EQ(none.loadFromFile(nullptr), -1);
    const CString missing = dir.wfile("missing.sym");
    EXPECT_EQ(none.loadFromFile(missing.GetString()), AGL40_E_FILE_OPEN);
    // The next load frees the handle that was held.
    const int before = SIM_GetOpenHandleCount(SIM_HANDLES_SYMBOLTABLES);
    ASSERT_EQ(flat.loadTiaProject(path.GetString(), false), 0);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_SYMBOLTABLES), before);
}

TEST_F(SymbolFiles, NamesAreTakenExclusivelyAndFilesGoWithTheManager)
{
    CString filtered;
    CString full;
    {
        TagBinaryMgr mgr(dir.base(), [] { return 0xFFFFFFFFu; });  // printed as a signed number
        // The first pair is half taken: its partner appeared meanwhile.
        ASSERT_TRUE(WriteText(dir.file("-1_2"), "x"));
        ASSERT_EQ(mgr.createFiles(), 0);
        filtered = mgr.getFilePath(TagBinaryMgr::kFiltered);
        full = mgr.getFilePath(TagBinaryMgr::kFull);
        EXPECT_EQ(filtered, dir.base() + _T("0_1"));
        EXPECT_EQ(full, dir.base() + _T("0_2"));
        EXPECT_EQ(lengthOf(filtered), 0);
        EXPECT_EQ(lengthOf(full), 0);
        EXPECT_TRUE(mgr.isFullFileEmpty());
        EXPECT_EQ(mgr.getFilePath(2), CString());
        EXPECT_EQ(lengthOf(dir.wfile("-1_1")), -1);  // no stray half of the taken pair
    }
    EXPECT_EQ(lengthOf(filtered), -1);
    EXPECT_EQ(lengthOf(full), -1);
    EXPECT_EQ(dir.names(), std::vector<std::string>({"-1_2", "plant.ap16"}));
}

TEST_F(SymbolFiles, AThousandTakenNamesLeaveTheManagerWithoutFiles)
{
    for (int i = 0; i < TagBinaryMgr::kNameTries; ++i)
        ASSERT_TRUE(WriteText(dir.file(std::to_string(5000 + i) + "_1"), ""));
    TagBinaryMgr mgr(dir.base(), [] { return 5000u; });
    EXPECT_EQ(mgr.createFiles(), 1);
    EXPECT_TRUE(mgr.getFilePath(0).IsEmpty());
    EXPECT_TRUE(mgr.getFilePath(1).IsEmpty());
    mgr.setSymbolLoad(agl);
    utils::MemoryBuffer buffer;
    EXPECT_EQ(mgr.readFile(0, buffer), TagBinaryMgr::kNoFile);
    EXPECT_EQ(mgr.writeFile(1, buffer), TagBinaryMgr::kNoFile);
    EXPECT_EQ(mgr.replaceFile(1, buffer), TagBinaryMgr::kNoFile);
    EXPECT_EQ(mgr.saveSymbols(loader), TagBinaryMgr::kNoFile);
    EXPECT_EQ(mgr.saveFiltered({"PLC_1.D.a"}), TagBinaryMgr::kNoFile);
    EXPECT_EQ(mgr.checkTagPaths(1, {"PLC_1.D.a"}), std::make_pair(TagBinaryMgr::kNoFile, 0));
    // A folder that takes no files at all.
    TagBinaryMgr nowhere(dir.base() + _T("no-such-folder/"));
    EXPECT_EQ(nowhere.createFiles(), 1);
}

TEST_F(SymbolFiles, AnImportIsStagedUntilItSucceeds)
{
    TagBinaryMgr mgr(dir.base());
    ASSERT_EQ(mgr.createFiles(), 0);
    mgr.setSymbolLoad(agl);
    const CString full = mgr.getFilePath(1);
    const CString filtered = mgr.getFilePath(0);
    ASSERT_TRUE(WriteText(Utf8Of(full), "previous import"));
    ASSERT_TRUE(WriteText(Utf8Of(filtered), "previous channels"));

    // Saved, then cancelled: the device's files stay as they were.
    ASSERT_EQ(mgr.saveSymbols(loader), 0);
    EXPECT_TRUE(mgr.hasStagedSymbols());
    EXPECT_EQ(contentOf(full), "previous import");
    EXPECT_EQ(contentOf(filtered), "previous channels");
    mgr.discardSymbols();
    EXPECT_EQ(contentOf(full), "previous import");
    EXPECT_EQ(mgr.commitSymbols(), TagBinaryMgr::kNoFile);

    // A failed save changes nothing either.
    SIM_InjectError("AGL_Symbolic_SaveAGLinkSymbolsToFile", 1, AGL40_E_FILE_WRITE);
    EXPECT_EQ(mgr.saveSymbols(loader), TagBinaryMgr::kSaveFailed);
    EXPECT_FALSE(mgr.hasStagedSymbols());
    EXPECT_EQ(contentOf(full), "previous import");

    // Saved and committed: the full file replaced, the filtered one emptied.
    ASSERT_EQ(mgr.saveSymbols(loader), 0);
    ASSERT_EQ(mgr.commitSymbols(), 0);
    EXPECT_GT(lengthOf(full), 0);
    EXPECT_EQ(lengthOf(filtered), 0);
    EXPECT_FALSE(mgr.isFullFileEmpty());
    std::shared_ptr<S7PlusTagLoad> none;
    EXPECT_EQ(mgr.saveSymbols(none), TagBinaryMgr::kNoFile);
    EXPECT_EQ(dir.names().size(), 3u);  // project, _1, _2: nothing staged is left
}

// A commit moves the old files aside and the staged ones in; whichever move
// fails (refused, or a staged file that is not there), both old files are
// back and nothing staged or set aside is left.
TEST_F(SymbolFiles, ACommitWhoseMoveFailsPutsBothOldFilesBack)
{
    TagBinaryMgr mgr(dir.base());
    ASSERT_EQ(mgr.createFiles(), 0);
    const CString full = mgr.getFilePath(TagBinaryMgr::kFull);
    const CString filtered = mgr.getFilePath(TagBinaryMgr::kFiltered);
    struct Failure {
        CString from, to;  // the move refused
        CString removed;   // or the staged file removed before the commit
    };
    // The moves in order: each old file aside, each staged file in.
    const Failure failures[] = {{full, full + _T(".old"), {}}, {filtered, filtered + _T(".old"), {}},
                                {full + _T(".new"), full, {}}, {filtered + _T(".new"), filtered, {}},
                                {{}, {}, full + _T(".new")},   {{}, {}, filtered + _T(".new")}};
    for (const Failure& failing : failures) {
        SCOPED_TRACE(Utf8Of(failing.from + failing.removed));
        ASSERT_TRUE(WriteText(Utf8Of(full), "previous import"));
        ASSERT_TRUE(WriteText(Utf8Of(filtered), "previous channels"));
        ASSERT_EQ(mgr.saveSymbols(loader), 0);
        if (!failing.removed.IsEmpty()) ASSERT_TRUE(ImportPlatform::RemoveFile(failing.removed));
        ImportPlatform::SetMoveHook(
            [&](const CString& from, const CString& to) { return !(from == failing.from && to == failing.to); });
        EXPECT_EQ(mgr.commitSymbols(), TagBinaryMgr::kSaveFailed);
        ImportPlatform::SetMoveHook(nullptr);
        EXPECT_FALSE(mgr.hasStagedSymbols());
        EXPECT_EQ(contentOf(full), "previous import");
        EXPECT_EQ(contentOf(filtered), "previous channels");
        EXPECT_EQ(dir.names().size(), 3u);  // project, _1, _2
    }
}

// A device file that is not there (removed by a clean-up tool) counts as set
// aside: the staged files move in and the import succeeds. A later move that
// fails then has nothing of it to put back: the other old file returns, the
// missing one stays missing.
TEST_F(SymbolFiles, ACommitTakesADeviceFileThatIsGoneAsSetAside)
{
    TagBinaryMgr mgr(dir.base());
    ASSERT_EQ(mgr.createFiles(), 0);
    const CString full = mgr.getFilePath(TagBinaryMgr::kFull);
    const CString filtered = mgr.getFilePath(TagBinaryMgr::kFiltered);
    for (const CString& gone : {full, filtered}) {
        SCOPED_TRACE(Utf8Of(gone));
        const CString other = gone == full ? filtered : full;
        const std::string otherBefore = gone == full ? "previous channels" : "previous import";
        // Committed.
        ASSERT_TRUE(WriteText(Utf8Of(full), "previous import"));
        ASSERT_TRUE(WriteText(Utf8Of(filtered), "previous channels"));
        ASSERT_EQ(mgr.saveSymbols(loader), 0);
        const std::string staged = contentOf(full + _T(".new"));
        ASSERT_FALSE(staged.empty());
        ASSERT_TRUE(ImportPlatform::RemoveFile(gone));
        EXPECT_EQ(mgr.commitSymbols(), 0);
        EXPECT_FALSE(mgr.hasStagedSymbols());
        EXPECT_EQ(contentOf(full), staged);
        EXPECT_EQ(lengthOf(filtered), 0);
        EXPECT_FALSE(mgr.isFullFileEmpty());
        EXPECT_EQ(dir.names().size(), 3u);  // project, _1, _2: no .old, no .new

        // A later move fails: the other file back, the missing one still missing.
        for (const CString& refused : {full, filtered}) {
            SCOPED_TRACE(Utf8Of(refused));
            ASSERT_TRUE(WriteText(Utf8Of(full), "previous import"));
            ASSERT_TRUE(WriteText(Utf8Of(filtered), "previous channels"));
            ASSERT_EQ(mgr.saveSymbols(loader), 0);
            ASSERT_TRUE(ImportPlatform::RemoveFile(gone));
            ImportPlatform::SetMoveHook([&](const CString& from, const CString& to) {
                return !(from == refused + _T(".new") && to == refused);
            });
            EXPECT_EQ(mgr.commitSymbols(), TagBinaryMgr::kSaveFailed);
            ImportPlatform::SetMoveHook(nullptr);
            EXPECT_FALSE(mgr.hasStagedSymbols());
            EXPECT_EQ(lengthOf(gone), -1);
            EXPECT_EQ(contentOf(other), otherBefore);
            EXPECT_EQ(dir.names().size(), 2u);  // project and the other file
        }
    }
}

TEST_F(SymbolFiles, FilteredSaveAndPathCheck)
{
    TagBinaryMgr mgr(dir.base());
    ASSERT_EQ(mgr.createFiles(), 0);
    mgr.setSymbolLoad(agl);
    EXPECT_EQ(mgr.saveFiltered({"\"Group\".PLC_1.D.a"}), TagBinaryMgr::kNoFile);  // no full file yet
    ASSERT_EQ(mgr.saveSymbols(loader), 0);
    ASSERT_EQ(mgr.commitSymbols(), 0);
    const std::vector<std::string> all = {"Group.PLC_1.D.a", "", "Group.PLC_1.D.b", "Group.PLC_1.D.c[1]"};
    EXPECT_EQ(mgr.checkTagPaths(1, all), std::make_pair(0, 0));
    EXPECT_EQ(mgr.checkTagPaths(1, {"Group.PLC_1.D.a", "Group.PLC_1.D.x", "Group.PLC_1.D.y"}),
              std::make_pair(TagBinaryMgr::kPathMissing, 1));
    EXPECT_EQ(mgr.checkTagPaths(0, all), std::make_pair(TagBinaryMgr::kNoFile, 0));  // filtered file empty
    EXPECT_EQ(mgr.checkTagPaths(7, all), std::make_pair(TagBinaryMgr::kNoFile, 0));

    SIM_EnableCallLog(1);
    ASSERT_EQ(mgr.saveFiltered({"", "Group.PLC_1.D.b", ""}), 0);
    const auto saves = CallsOf("AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_GT(lengthOf(mgr.getFilePath(0)), 0);
    EXPECT_EQ(mgr.checkTagPaths(0, {"Group.PLC_1.D.b"}), std::make_pair(0, 0));
    EXPECT_EQ(mgr.checkTagPaths(0, {"Group.PLC_1.D.a"}), std::make_pair(TagBinaryMgr::kPathMissing, 0));
    // Only empty paths: the filtered save is still made, with an empty filter.
    ASSERT_EQ(mgr.saveFiltered({"", ""}), 0);
    EXPECT_EQ(CallsOf("AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter").size(), 2u);

    SIM_InjectError("AGL_Symbolic_LoadAGLinkSymbolsFromFile", 1, AGL40_E_FILE_FORMAT);
    EXPECT_EQ(mgr.saveFiltered({"Group.PLC_1.D.b"}), TagBinaryMgr::kAGLinkFailed);
    SIM_InjectError("AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter", 1, AGL40_E_FILE_WRITE);
    EXPECT_EQ(mgr.saveFiltered({"Group.PLC_1.D.b"}), TagBinaryMgr::kAGLinkFailed);
    SIM_InjectError("AGL_Symbolic_LoadAGLinkSymbolsFromFile", 1, AGL40_E_FILE_FORMAT);
    EXPECT_EQ(mgr.checkTagPaths(1, all), std::make_pair(TagBinaryMgr::kAGLinkFailed, 0));

    // The binding gone or not loaded.
    agl.reset();
    loader.reset();
    EXPECT_EQ(mgr.saveFiltered({"Group.PLC_1.D.b"}), TagBinaryMgr::kNoBinding);
    EXPECT_EQ(mgr.checkTagPaths(1, all), std::make_pair(TagBinaryMgr::kNoBinding, 0));
    const CString incomplete = IncompleteLibraryPath();
    auto broken = std::make_shared<AGL_SymbolLoad>(incomplete.GetString());
    mgr.setSymbolLoad(broken);
    EXPECT_EQ(mgr.saveFiltered({"Group.PLC_1.D.b"}), TagBinaryMgr::kNoBinding);
}

TEST_F(SymbolFiles, RawCopiesInAndOut)
{
    TagBinaryMgr mgr(dir.base());
    ASSERT_EQ(mgr.createFiles(), 0);
    const std::string bytes("sym\0bols\xff", 9);
    utils::MemoryBuffer in;
    in.write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_EQ(mgr.writeFile(1, in), 0);
    EXPECT_FALSE(mgr.isFullFileEmpty());
    utils::MemoryBuffer out;
    out.write(reinterpret_cast<const uint8_t*>("old"), 3);
    ASSERT_EQ(mgr.readFile(1, out), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), out.size()), bytes);
    ASSERT_EQ(mgr.readFile(0, out), 0);
    EXPECT_EQ(out.size(), 0u);
    EXPECT_EQ(mgr.readFile(2, out), TagBinaryMgr::kNoFile);
    EXPECT_EQ(mgr.writeFile(2, in), TagBinaryMgr::kNoFile);
    std::remove(Utf8Of(mgr.getFilePath(0)).c_str());
    EXPECT_EQ(mgr.readFile(0, out), TagBinaryMgr::kReadFailed);
}

// A file replaced by a move of new bytes written beside it; a move that
// fails (refused, or a folder in the file's place) leaves the file as it was
// and no side file.
TEST_F(SymbolFiles, AReplacedFileIsMovedInWholeOrLeftAsItWas)
{
    TagBinaryMgr mgr(dir.base());
    ASSERT_EQ(mgr.createFiles(), 0);
    const CString full = mgr.getFilePath(TagBinaryMgr::kFull);
    utils::MemoryBuffer in;
    in.write(reinterpret_cast<const uint8_t*>("new bytes"), 9);
    EXPECT_EQ(mgr.replaceFile(2, in), TagBinaryMgr::kNoFile);
    enum class Failing {
        None,
        MoveRefused,
        FolderInPlace
    };
    for (Failing failing : {Failing::None, Failing::MoveRefused, Failing::FolderInPlace}) {
        SCOPED_TRACE(static_cast<int>(failing));
        std::filesystem::remove_all(std::filesystem::u8path(Utf8Of(full)));
        if (failing == Failing::FolderInPlace)
            ASSERT_TRUE(std::filesystem::create_directory(std::filesystem::u8path(Utf8Of(full))));
        else
            ASSERT_TRUE(WriteText(Utf8Of(full), "former bytes"));
        const std::vector<std::string> names = dir.names();
        ImportPlatform::SetMoveHook(
            [&](const CString&, const CString& to) { return !(failing == Failing::MoveRefused && to == full); });
        const int replaced = mgr.replaceFile(TagBinaryMgr::kFull, in);
        ImportPlatform::SetMoveHook(nullptr);
        EXPECT_EQ(dir.names(), names);
        if (failing == Failing::None) {
            EXPECT_EQ(replaced, TagBinaryMgr::kOk);
            EXPECT_EQ(contentOf(full), "new bytes");
            continue;
        }
        EXPECT_EQ(replaced, TagBinaryMgr::kSaveFailed);
        if (failing == Failing::MoveRefused) {
            EXPECT_EQ(contentOf(full), "former bytes");
        }
        EXPECT_EQ(std::filesystem::is_directory(std::filesystem::u8path(Utf8Of(full))),
                  failing == Failing::FolderInPlace);
    }
}

}  // namespace
