// A load applies whole or not at all. Whichever allocation of a load fails,
// or when its write of symbol file _2 fails, the control stays exactly as it
// was (tree and store, channels, property values, PLC name, rejected channel
// name, symbol file _2 and nothing beside it), the host hears of nothing but
// the refusal, and the next real change saves the former device with that
// change. For both loaders: the blob and the host-only container.
#include <filesystem>
#include <gtest/gtest.h>
#include <new>

#include "DevEnvHost.h"
#include "DeviceTagAddress.h"
#include "FailingAlloc.h"
#include "ImportPlatform.h"
#include "IntfTagWide.h"
#include "LangStrings.h"
#include "PlcNameAlias.h"
#include "TagBinaryMgr.h"
#include "support/DevCtrlFixture.h"

namespace {

using namespace devctrlfx;
using SiemensS7Plus::kPropertyKeys;
using SiemensS7Plus::SiemensS7PlusDeviceCtrl;
using Strings = std::vector<std::string>;

// Everything a load may change, as the control holds it.
struct Snapshot {
    Strings channels;
    Strings properties;  // "number|text" per property id
    std::string plcName;
    std::string rejected;
    Strings leaves;  // the tree's leaf paths
    const void* store = nullptr;
    Bytes fullFile;       // symbol file _2
    Strings besideFiles;  // what else its folder holds: nothing
};

std::filesystem::path fileTwoOf(SiemensS7PlusDeviceCtrl& control)
{
    return std::filesystem::u8path(N(control.SymbolFiles()->getFilePath(TagBinaryMgr::kFull)));
}

Snapshot snapshotOf(SiemensS7PlusDeviceCtrl& control)
{
    Snapshot s;
    s.channels = channelPaths(control);
    const auto& store = *control.PropertyStore();
    for (uint32_t id = 0; id < store.getProperties().size(); ++id) {
        const auto p = store.getPropertyFromProId(id);
        s.properties.push_back(std::to_string(p->GetProValueInt()) + "|" + N(p->GetProValueStrW()));
    }
    s.plcName = control.PlcName().get();
    s.rejected = control.RejectedChannelName();
    if (const DevTagAddressNS::IntfTagWide* tags = control.TagStore()->getIntfTagWide())
        for (uint32_t id = 0; id < tags->getLeafCount(); ++id) s.leaves.push_back(N(tags->getPath(id)));
    s.store = control.TagStore().get();
    utils::MemoryBuffer full;
    control.SymbolFiles()->readFile(TagBinaryMgr::kFull, full);
    s.fullFile = Bytes(full.data(), full.data() + full.size());
    const std::filesystem::path fileOne = std::filesystem::u8path(N(control.SymbolFiles()->getFilePath(0)));
    const std::filesystem::path fileTwo = fileTwoOf(control);
    if (!fileTwo.empty())
        for (const auto& entry : std::filesystem::directory_iterator(fileTwo.parent_path()))
            if (entry.path() != fileOne && entry.path() != fileTwo)
                s.besideFiles.push_back(entry.path().filename().u8string());
    return s;
}

// The same device; the same store object too when sameObjects.
void expectSame(const Snapshot& expected, const Snapshot& actual, bool sameObjects)
{
    EXPECT_EQ(expected.channels, actual.channels);
    EXPECT_EQ(expected.properties, actual.properties);
    EXPECT_EQ(expected.plcName, actual.plcName);
    EXPECT_EQ(expected.rejected, actual.rejected);
    EXPECT_EQ(expected.leaves, actual.leaves);
    EXPECT_EQ(expected.fullFile, actual.fullFile);
    EXPECT_EQ(expected.besideFiles, actual.besideFiles);
    if (sameObjects) EXPECT_EQ(expected.store, actual.store);
}

// What the host was told: reports, then announcements (slot 9); cleared.
Strings heard(DevEnv::DevEnvHost& host)
{
    Strings out;
    for (const auto& r : host.reports) out.push_back(N(r.item) + " | " + N(r.message));
    for (const auto& a : host.announcements)
        for (const CString& path : a) out.push_back("announced " + N(path));
    host.reports.clear();
    host.announcements.clear();
    return out;
}

Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

void writeFullFile(SiemensS7PlusDeviceCtrl& control, const Bytes& bytes)
{
    ASSERT_EQ(TagBinaryMgr::kOk,
              control.SymbolFiles()->writeFile(TagBinaryMgr::kFull, utils::memoryRef(bytes.data(), bytes.size())));
}

// An empty tree of its own under this PLC name made the control's.
void useNamedTree(SiemensS7PlusDeviceCtrl& control, const std::string& plcName)
{
    DEVICE::ParsedTree tree{std::make_shared<DevTagAddressNS::DeviceTagAddress>(), std::make_unique<PlcNameAlias>()};
    tree.plcName->assign(plcName);
    control.UseParsedTree(tree);
}

// Symbol file _2's write made to fail for real while it lives: a folder in
// the file's place, or its move refused as another program holding the file
// open refuses it on Windows.
enum class FileTwoFailure {
    FolderInPlace,
    MoveRefused
};
class FailingFileTwo {
public:
    FailingFileTwo(FileTwoFailure how, SiemensS7PlusDeviceCtrl& control) : m_how(how), m_path(fileTwoOf(control))
    {
        const CString path = control.SymbolFiles()->getFilePath(TagBinaryMgr::kFull);
        if (how == FileTwoFailure::MoveRefused)
            ImportPlatform::SetMoveHook([path](const CString&, const CString& to) { return to != path; });
        else if (std::filesystem::remove(m_path))
            std::filesystem::create_directory(m_path);
    }
    ~FailingFileTwo()
    {
        if (m_how == FileTwoFailure::MoveRefused)
            ImportPlatform::SetMoveHook(nullptr);
        else
            std::filesystem::remove(m_path);  // the folder: file _2 is missing now
    }
    FailingFileTwo(const FailingFileTwo&) = delete;
    FailingFileTwo& operator=(const FailingFileTwo&) = delete;

private:
    FileTwoFailure m_how;
    std::filesystem::path m_path;
};

const Strings kFormerChannels = {"PLC.DB1.Speed", "PLC.DB2.Level", "PLC.DB1.Arr[2]"};

class LoadWhole : public ::testing::TestWithParam<bool> {
protected:
    bool blobLoader() const { return GetParam(); }

    // A control over a folder of its own, under the plug-in's folder.
    Control controlIn(const std::string& name)
    {
        std::filesystem::create_directories(folder.path(name));
        const CString dir = folder.dir();
        return makeControl(dir + W(name) + dir.Right(1));
    }
    // The device the control holds before the load, told to a version 2
    // host: its PLC "Line4_PLC" (DB1 and DB2), three channels, the port 4102,
    // channel 0 as the rejected name (saved without a full symbol file), and
    // then a full symbol file of its own unless told otherwise.
    void makeFormer(SiemensS7PlusDeviceCtrl& control, DevEnv::DevEnvHost& host, bool withFullFile = true)
    {
        control.SetDevSetInterface(host.callback());
        useNamedTree(control, "Line4_PLC");
        configure(control, kFormerChannels);
        blobOf(control);
        if (withFullFile) writeFullFile(control, Bytes(40, 0x3C));
        heard(host);
    }
    // The loaded bytes, from a device of PLC "Loaded_PLC" without DB2, with
    // two channels, the port 4711 and the address 10.0.0.9. The blob names
    // PLC.DB1.Flag rejected, carries a symbol file of its own, and two
    // trailer channels: one under the loaded PLC's own name, one whose tag
    // the loaded tree lacks (7001). The host-only container carries the
    // source's full symbol file. Both as this loader reads them, or either,
    // with a section 5 of these bytes.
    Bytes loadedBytes() { return loadedBytes(blobLoader(), Bytes(24, 0xA5)); }
    Bytes loadedBytes(bool blob, const Bytes& symbols)
    {
        Control source = controlIn("source");
        useNamedTree(*source, "Loaded_PLC");
        loadTags(*source, false);
        EXPECT_TRUE(source->AddChannelByPath(W("PLC.DB1.Count")));
        EXPECT_TRUE(source->AddChannelByPath(W("PLC.DB1.Arr[1]")));
        source->PropertyStore()->setValue(CString(kPropertyKeys[4]), 4711);
        source->PropertyStore()->setValue(CString(kPropertyKeys[3]), W("10.0.0.9"));
        writeFullFile(*source, symbols);
        if (!blob) {
            CByteArray config;
            EXPECT_TRUE(source->SerializeConfig(config, false));
            return bytesOf(config);
        }
        auto sections = sectionsOf(blobOf(*source));
        sections[9] = textBytes("PLC.DB1.Flag");
        sections[5] = symbols;
        return blobWithTrailer(containerOf(sections), {"Loaded_PLC.DB1.Flag", "PLC.DB2.Level"});
    }
    // The load under test; one that lets the failure out is reported and
    // counts as a refusal.
    bool load(SiemensS7PlusDeviceCtrl& control, CByteArray& bytes)
    {
        try {
            return blobLoader() ? control.LoadDevData(bytes) : control.SerializeConfig(bytes, true);
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "the load let std::bad_alloc out";
            return false;
        }
    }
    // The load with its n-th allocation failing; whether that allocation came.
    bool loadFailingAt(std::size_t n, SiemensS7PlusDeviceCtrl& control, CByteArray& bytes, bool& loaded)
    {
        failalloc::FailingAllocation fail(n);
        loaded = load(control, bytes);
        return fail.failed();
    }
    // What this loader's writer saves next: the blob or the host-only container.
    Bytes nextSave(SiemensS7PlusDeviceCtrl& control)
    {
        if (blobLoader()) return blobOf(control);
        CByteArray config;
        EXPECT_TRUE(control.SerializeConfig(config, false));
        return bytesOf(config);
    }
    Bytes symbolSectionOf(const Bytes& saved) { return sectionsOf(blobLoader() ? saved : blobAround(saved))[5]; }
    // The former device after the load when nothing fails, and what the host heard.
    Snapshot loadedReference(CByteArray& bytes, Strings& told, bool withFullFile = true)
    {
        DevEnv::DevEnvHost host(2);
        Control reference = controlIn("reference");
        makeFormer(*reference, host, withFullFile);
        EXPECT_TRUE(load(*reference, bytes));
        told = heard(host);
        return snapshotOf(*reference);
    }
    // The former device with channel 0 deleted: its blob and host-only container.
    std::pair<Bytes, Bytes> savedAfterRealChange(SiemensS7PlusDeviceCtrl& control)
    {
        control.SetDevSetInterface(nullptr);  // the host's list no longer leads
        EXPECT_TRUE(control.DeleteChannel(0));
        control.DeviceChanged();
        CByteArray config;
        EXPECT_TRUE(control.SerializeConfig(config, false));
        return {blobOf(control), bytesOf(config)};
    }

    PluginFolder folder;
};

TEST_P(LoadWhole, ALoadThatFailsAtAnyAllocationLeavesTheControlAsItWas)
{
    const Bytes bytes = loadedBytes();
    CByteArray in;
    toArray(bytes, in);
    // What a load that does not fail makes of the former device.
    DevEnv::DevEnvHost referenceHost(2);
    Control reference = controlIn("reference");
    makeFormer(*reference, referenceHost);
    const Snapshot former = snapshotOf(*reference);
    ASSERT_EQ(kFormerChannels, former.channels);
    ASSERT_EQ("PLC.DB1.Speed", former.rejected);
    ASSERT_TRUE(load(*reference, in));
    const Snapshot loaded = snapshotOf(*reference);
    const Strings loadedHeard = heard(referenceHost);
    ASSERT_NE(former.leaves, loaded.leaves);
    ASSERT_NE(former.properties, loaded.properties);
    ASSERT_NE(former.plcName, loaded.plcName);
    ASSERT_NE(former.fullFile, loaded.fullFile);
    const Bytes loadedSymbols = symbolSectionOf(nextSave(*reference));
    if (blobLoader()) {
        ASSERT_NE(former.channels, loaded.channels);
        ASSERT_NE(former.rejected, loaded.rejected);
        ASSERT_EQ(4u, loadedHeard.size());  // three channels announced, one reported
    }

    // The refusal names the damaged part: "archive" for memory, or the
    // section whose reader took the failure for damage.
    const std::string refusal = " | " + N(LANG_STR_IMPORTERR[0]);
    DevEnv::DevEnvHost host(2);
    Control target = controlIn("target");
    makeFormer(*target, host);
    Snapshot before = snapshotOf(*target);
    std::size_t lastRefused = 0;
    for (std::size_t n = 1;; ++n) {
        ASSERT_LT(n, 100000u) << "the load never ends";
        bool done = false;
        if (!loadFailingAt(n, *target, in, done)) {
            ASSERT_TRUE(done) << "a load without a failure is refused";
            expectSame(loaded, snapshotOf(*target), false);
            EXPECT_EQ(loadedHeard, heard(host));
            break;
        }
        SCOPED_TRACE("allocation " + std::to_string(n) + " failed");
        if (done) {
            // A failure the load could let pass (a host call after the
            // commit): the load is whole all the same, symbol file _2 too.
            const Snapshot after = snapshotOf(*target);
            EXPECT_EQ(loaded.channels, after.channels);
            EXPECT_EQ(loaded.properties, after.properties);
            EXPECT_EQ(loaded.plcName, after.plcName);
            EXPECT_EQ(loaded.rejected, after.rejected);
            EXPECT_EQ(loaded.leaves, after.leaves);
            EXPECT_EQ(loaded.fullFile, after.fullFile);
            EXPECT_EQ(loadedSymbols, symbolSectionOf(nextSave(*target)));
            heard(host);
            target = controlIn("target" + std::to_string(n));
            makeFormer(*target, host);
            before = snapshotOf(*target);
            continue;
        }
        lastRefused = n;
        EXPECT_TRUE(target->KeepsRefusedData());
        expectSame(before, snapshotOf(*target), true);
        const Strings told = heard(host);
        ASSERT_EQ(1u, told.size()) << told.front();
        EXPECT_EQ(refusal, told[0].substr(told[0].find(" | "))) << told[0];
        if (HasFailure()) return;  // the first n that shows the fault is enough
    }
    ASSERT_GT(lastRefused, 0u);

    // After the deepest refused load, a real change saves the former device
    // with that change.
    DevEnv::DevEnvHost changedHost(2);
    Control changed = controlIn("changed");
    makeFormer(*changed, changedHost);
    bool done = true;
    ASSERT_TRUE(loadFailingAt(lastRefused, *changed, in, done));
    ASSERT_FALSE(done);
    DevEnv::DevEnvHost expectedHost(2);
    Control expected = controlIn("expected");
    makeFormer(*expected, expectedHost);
    const auto want = savedAfterRealChange(*expected);
    const auto got = savedAfterRealChange(*changed);
    EXPECT_EQ(want.first, got.first);
    EXPECT_EQ(want.second, got.second);
}

// A load whose write of symbol file _2 fails is refused whole, a container's
// also after a blob. Once the failure is gone the same bytes load, and a blob
// whose load was refused is still the control's first (it writes the file).
// A blob load that is not the control's first writes nothing and stays
// accepted.
TEST_P(LoadWhole, ALoadWhoseWriteOfFileTwoFailsIsRefusedWhole)
{
    const Bytes bytes = loadedBytes();
    CByteArray in;
    toArray(bytes, in);
    Strings loadedHeard;
    const Snapshot loaded = loadedReference(in, loadedHeard);
    CByteArray firstBlob;  // the blob that the host loads before the container, with a section 5 of its own
    toArray(loadedBytes(true, Bytes(16, 0x77)), firstBlob);
    const std::string refusal = "section 5 | " + N(LANG_STR_IMPORTERR[0]);
    int row = 0;
    for (const FileTwoFailure failure : {FileTwoFailure::FolderInPlace, FileTwoFailure::MoveRefused})
        for (const bool afterBlob : {false, true}) {
            SCOPED_TRACE(std::string(failure == FileTwoFailure::FolderInPlace ? "a folder" : "a refused move") +
                         (afterBlob ? ", after a blob" : ", first load"));
            DevEnv::DevEnvHost host(2);
            Control target = controlIn("target" + std::to_string(++row));
            makeFormer(*target, host);
            if (afterBlob) {
                ASSERT_TRUE(target->LoadDevData(firstBlob));
                heard(host);
            }
            const bool refused = !(blobLoader() && afterBlob);
            {
                FailingFileTwo failing(failure, *target);
                const Snapshot failingBefore = snapshotOf(*target);
                ASSERT_EQ(!refused, load(*target, in));
                if (!refused) {
                    Snapshot want = loaded;
                    want.fullFile = failingBefore.fullFile;
                    expectSame(want, snapshotOf(*target), false);
                    EXPECT_EQ(loadedHeard, heard(host));
                    continue;
                }
                EXPECT_TRUE(target->KeepsRefusedData());
                expectSame(failingBefore, snapshotOf(*target), true);
                EXPECT_EQ(failure == FileTwoFailure::FolderInPlace, std::filesystem::is_directory(fileTwoOf(*target)));
                EXPECT_EQ(Strings{refusal}, heard(host));
                EXPECT_EQ(bytes, nextSave(*target));
            }
            ASSERT_TRUE(load(*target, in));
            if (afterBlob)
                EXPECT_EQ(loaded.fullFile, snapshotOf(*target).fullFile);
            else
                expectSame(loaded, snapshotOf(*target), false);
        }
}

// Loads that have nothing to write stay accepted whole: a section 5 of one
// byte (file _2 stays, here a folder in its place), and a control without
// symbol file names (over a folder that does not exist).
TEST_P(LoadWhole, ALoadWithNothingToWriteIntoFileTwoStaysAccepted)
{
    CByteArray in;
    toArray(loadedBytes(blobLoader(), Bytes{0}), in);
    Strings loadedHeard;
    const Snapshot loaded = loadedReference(in, loadedHeard, false);
    for (const bool withFileNames : {true, false}) {
        SCOPED_TRACE(withFileNames ? "a section 5 of one byte" : "a control without symbol file names");
        DevEnv::DevEnvHost host(2);
        const CString dir = folder.dir();
        Control target = withFileNames ? controlIn("target") : makeControl(dir + W("missing") + dir.Right(1));
        ASSERT_EQ(withFileNames, !fileTwoOf(*target).empty());
        makeFormer(*target, host, false);
        std::unique_ptr<FailingFileTwo> failing;
        if (withFileNames) failing = std::make_unique<FailingFileTwo>(FileTwoFailure::FolderInPlace, *target);
        const Snapshot before = snapshotOf(*target);
        ASSERT_TRUE(load(*target, in));
        EXPECT_FALSE(target->KeepsRefusedData());
        Snapshot want = loaded;
        want.fullFile = before.fullFile;
        expectSame(want, snapshotOf(*target), false);
        EXPECT_EQ(loadedHeard, heard(host));
        EXPECT_EQ(withFileNames, std::filesystem::is_directory(fileTwoOf(*target)));
    }
}

INSTANTIATE_TEST_SUITE_P(Loaders, LoadWhole, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Blob" : "HostOnlyContainer";
                         });

}  // namespace
