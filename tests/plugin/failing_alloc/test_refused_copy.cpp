// Refused saved data when memory runs out: the blobs carry library images of
// several MB, in a 32-bit process. This program's operator new fails every
// allocation whose size lies in the window of a FailingAllocations while one
// is alive (FailingAlloc.h).
#include <functional>
#include <gtest/gtest.h>
#include <new>

#include "DevEnvHost.h"
#include "FailingAlloc.h"
#include "LangStrings.h"
#include "OwnerArchive.h"
#include "SvrExports.h"
#include "interface_wraper.h"
#include "support/DevCtrlFixture.h"

namespace {

using namespace devctrlfx;
using Wrapper = DEVICE::interface_wraper<SiemensS7Plus::SiemensS7PlusDeviceCtrl>;

// The load run while allocations of from to `to` bytes fail; one that lets
// the failure out counts as a refusal, so that the test goes on to the save.
bool loadFailing(std::size_t from, std::size_t to, const std::function<bool()>& load)
{
    try {
        failalloc::FailingAllocations fail(from, to);
        return load();
    } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "the load let std::bad_alloc out";
        return false;
    }
}

constexpr std::size_t kImage = 4 << 20;  // a library image of 4 MB

// The blob with one trailer record of these bytes.
Bytes withTrailerName(Bytes blob, const Bytes& name)
{
    const uint32_t c = u32(blob, 8);
    blob = patched(patched(blob, 12, uint32_t(8 + name.size())), 16 + c, 1);
    const Bytes length = u32s({uint32_t(name.size())});
    blob.insert(blob.end(), length.begin(), length.end());
    blob.insert(blob.end(), name.begin(), name.end());
    return blob;
}

class RefusedCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        Control source = makeControl(folder.dir());
        configure(*source, {"PLC.DB1.Speed", "PLC.DB2.Level"});
        // The panel's OpenSSL image makes the blob several MB.
        good = withSection(blobOf(*source), 11, Bytes(kImage, 0x5A));
        archive.SvrWrite(good.data(), int(good.size()));  // the engineer's saved configuration
        record.pArchive = &archive;
        record.pHost = host.callback();
        ASSERT_EQ(1, SvrInitDevSet(&record));
        ASSERT_EQ(2u, device().GetChannelCount());
        host.reports.clear();
    }
    void TearDown() override { SvrExitDevRun(&record); }
    SiemensS7Plus::SiemensS7PlusDeviceCtrl& device()
    {
        return static_cast<Wrapper*>(static_cast<DEVICE::DevCtrlInterface*>(record.pDevCtrl))->wrapped();
    }
    std::vector<std::string> reported()
    {
        std::vector<std::string> out;
        for (const auto& r : host.reports) out.push_back(N(r.item) + " | " + N(r.message));
        host.reports.clear();
        return out;
    }
    // Both blob writers refuse and the save leaves the archive as it is.
    void expectNothingSavedOver(const Bytes& saved)
    {
        CByteArray out;
        EXPECT_FALSE(device().GetDevDataBlob(out));
        EXPECT_FALSE(device().SaveDevData(out));
        const int position = archive.GetPosition();
        ASSERT_EQ(1, SvrSaveDevData(&record));
        EXPECT_EQ(position, archive.GetPosition());
        EXPECT_EQ(saved, Bytes(archive.GetBuffer().GetData(), archive.GetBuffer().GetData() + archive.SvrGetLength()));
    }

    PluginFolder folder;
    Bytes good;
    COwnerArchive archive{COwnerArchive::STORING};
    SvrDevRecord record;
    DevEnv::DevEnvHostV1 host;
};

std::string loadError(const std::string& item)
{
    return item + " | " + N(LANG_STR_IMPORTERR[0]);
}

TEST_F(RefusedCopy, AKeptCopyThatCannotBeMadeLeavesTheBytesUnknownAndTheArchiveUntouched)
{
    // Refused blobs and refused host-only containers of several MB.
    const Bytes blob = withSection(good, 1, Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    auto sections = sectionsOf(good);
    sections[0xFFFF] = Bytes(64, 0x10);
    const Bytes config = containerOf(sections);
    for (const bool isBlob : {true, false}) {
        SCOPED_TRACE(isBlob ? "blob" : "host-only container");
        SvrExitDevRun(&record);
        ASSERT_EQ(1, SvrInitDevSet(&record));
        host.reports.clear();
        CByteArray in;
        toArray(isBlob ? blob : config, in);
        EXPECT_FALSE(loadFailing(
            kImage, SIZE_MAX, [&] { return isBlob ? device().LoadDevData(in) : device().SerializeConfig(in, true); }));
        EXPECT_TRUE(device().KeepsRefusedData());
        EXPECT_EQ(std::vector<std::string>{loadError(isBlob ? "section 1" : "section 0xFFFF")}, reported());
        if (isBlob) {
            expectNothingSavedOver(good);
        } else {
            CByteArray out;
            EXPECT_FALSE(device().SerializeConfig(out, false));
        }
        folder.writeLibraries();
        EXPECT_EQ(-1, device().CheckDevConfig());
        // Until the engineer changes the device.
        CIntArray first;
        first.Add(0);
        ASSERT_EQ(1, SvrDeleteChlInfo(&record, &first));
        EXPECT_FALSE(device().KeepsRefusedData());
        CByteArray out;
        EXPECT_TRUE(device().GetDevDataBlob(out));
        EXPECT_TRUE(device().SerializeConfig(out, false));
    }
}

TEST_F(RefusedCopy, ALoadThatRunsOutOfMemoryIsRefusedAndItsBytesKept)
{
    // A trailer name of 4 MB: its copy fails, the kept copy of the blob does not.
    const Bytes blob = withTrailerName(good, Bytes(kImage, 'x'));
    CByteArray in;
    toArray(blob, in);
    EXPECT_FALSE(loadFailing(kImage, kImage + 64, [&] { return device().LoadDevData(in); }));
    EXPECT_EQ(std::vector<std::string>{loadError("archive")}, reported());
    EXPECT_TRUE(device().KeepsRefusedData());
    CByteArray out;
    ASSERT_TRUE(device().GetDevDataBlob(out));
    EXPECT_EQ(blob, bytesOf(out));
    // The kept copy fails too: nothing is saved over the archive.
    EXPECT_FALSE(loadFailing(kImage, SIZE_MAX, [&] { return device().LoadDevData(in); }));
    EXPECT_EQ(std::vector<std::string>{loadError("archive")}, reported());
    expectNothingSavedOver(good);
}

}  // namespace
