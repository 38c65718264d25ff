// Files the driver writes before it first connects, in the host directory +
// "/project/device/": the AGLink library and the device's symbol file, each
// only when missing or different, never from an empty or placeholder image,
// through a temporary file that is renamed into place.
// 64-bit file offsets and inode numbers also on the 32-bit panels.
#define _FILE_OFFSET_BITS 64
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include "ScanFixture.h"

using simtest::ScanFixture;

namespace {

std::vector<std::string> folderEntries(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> kChannels = {"PLC.DB1.I", "PLC.DB1.R"};

class DriverFiles : public ScanFixture {
protected:
    std::string symbolPath() const { return deviceDir + "s7plus_tagbin_d0p0.bin"; }
    // After the driver loaded the library from disk: the PLC goes into that
    // instance of the simulator.
    void attachSimulator()
    {
        ASSERT_TRUE(sim.open(libPath));
        loadPlc();
    }
};

TEST_F(DriverFiles, LibraryAndSymbolFileEqualToTheImagesAreNotWritten)
{
    installSimulator();
    const blobtest::BlobPlan plan = blobFor(kChannels, true);
    simtest::writeFile(symbolPath(), plan.symbolFile);
    const ino_t lib = simtest::inodeOf(libPath);
    const ino_t sym = simtest::inodeOf(symbolPath());
    auto d = makeDevice("Dev1", kChannels, &plan);
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(simtest::inodeOf(libPath), lib);
    EXPECT_EQ(simtest::inodeOf(symbolPath()), sym);
    EXPECT_EQ(folderEntries(deviceDir), (std::vector<std::string>{"libAGLink40.so", "s7plus_tagbin_d0p0.bin"}));
    EXPECT_EQ(d->device->cleanup(), 0);
}

TEST_F(DriverFiles, MissingLibraryIsWrittenFromTheBlob)
{
    const blobtest::BlobPlan plan = blobFor(kChannels, true);
    auto d = makeDevice("Dev1", kChannels, &plan);
    // Written and loaded; the simulator knows no PLC yet.
    EXPECT_EQ(d->collectAll(), -1004);
    EXPECT_EQ(simtest::readFile(libPath), simImage);
    EXPECT_EQ(simtest::readFile(symbolPath()), plan.symbolFile);
    attachSimulator();
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->value("PLC.DB1.R").d, 1.5);
    EXPECT_EQ(d->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
    EXPECT_EQ(folderEntries(deviceDir), (std::vector<std::string>{"libAGLink40.so", "s7plus_tagbin_d0p0.bin"}));
}

TEST_F(DriverFiles, DifferentLibraryAndSymbolFileAreReplaced)
{
    simtest::writeFile(libPath, simtest::Bytes(4096, 0x7F));  // not a library
    const blobtest::BlobPlan plan = blobFor(kChannels, true);
    simtest::writeFile(symbolPath(), simtest::Bytes{'o', 'l', 'd'});
    const ino_t sym = simtest::inodeOf(symbolPath());
    auto d = makeDevice("Dev1", kChannels, &plan);
    EXPECT_EQ(d->collectAll(), -1004);
    EXPECT_EQ(simtest::readFile(libPath), simImage);
    EXPECT_EQ(simtest::readFile(symbolPath()), plan.symbolFile);
    EXPECT_NE(simtest::inodeOf(symbolPath()), sym);  // a new file renamed into place
    attachSimulator();
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->device->cleanup(), 0);
}

TEST_F(DriverFiles, UnwritableLibraryIsReportedWithoutLeftovers)
{
    ASSERT_EQ(::mkdir(libPath.c_str(), 0755), 0);  // the name is taken by a folder
    const blobtest::BlobPlan plan = blobFor(kChannels, true);
    auto d = makeDevice("Dev1", kChannels, &plan);
    EXPECT_EQ(d->collectAll(), -10003);
    EXPECT_EQ(d->collectAll(), -10003);
    EXPECT_EQ(folderEntries(deviceDir), std::vector<std::string>{"libAGLink40.so"});
    EXPECT_EQ(d->device->cleanup(), 0);
}

TEST_F(DriverFiles, LibraryIsNeverWrittenFromAnEmptyOrPlaceholderImage)
{
    const simtest::Bytes garbage(4096, 0x7F);
    simtest::writeFile(libPath, garbage);
    blobtest::BlobPlan plan = blobFor(kChannels);  // no section 7: an empty image
    auto empty = makeDevice("Empty", kChannels, &plan);
    EXPECT_EQ(empty->collectAll(), -10004);
    EXPECT_EQ(simtest::readFile(libPath), garbage);
    EXPECT_EQ(empty->device->cleanup(), 0);

    plan.omit.erase(blobtest::SEC_AGLINKLIB);
    plan.aglinkLib = {0};  // the writer's placeholder
    auto placeholder = makeDevice("Placeholder", kChannels, &plan);
    EXPECT_EQ(placeholder->collectAll(), -10002);
    EXPECT_EQ(simtest::readFile(libPath), garbage);
    EXPECT_EQ(placeholder->device->cleanup(), 0);

    // A file equal to the image that still does not load is not written.
    plan.aglinkLib = garbage;
    const ino_t lib = simtest::inodeOf(libPath);
    auto same = makeDevice("Same", kChannels, &plan);
    EXPECT_EQ(same->collectAll(), -10004);
    EXPECT_EQ(simtest::inodeOf(libPath), lib);
    EXPECT_EQ(same->device->cleanup(), 0);
    EXPECT_EQ(folderEntries(deviceDir), std::vector<std::string>{"libAGLink40.so"});
}

TEST_F(DriverFiles, SymbolFileFaults)
{
    installSimulator();
    // Taken by a folder: cannot be written.
    ASSERT_EQ(::mkdir(symbolPath().c_str(), 0755), 0);
    auto d = makeDevice("Dev1", kChannels);
    EXPECT_EQ(d->collectAll(), -10006);
    EXPECT_EQ(d->device->cleanup(), 0);
    ASSERT_EQ(::rmdir(symbolPath().c_str()), 0);

    // An image AGLink does not load: reported, and tried again next time.
    blobtest::BlobPlan plan = blobFor(kChannels);
    plan.symbolFile = simtest::Bytes{'n', 'o', 't', ' ', 's', 'y', 'm', 'b', 'o', 'l', 's'};
    auto bad = makeDevice("Bad", kChannels, &plan);
    const int before = sim.SIM_GetCallCount("AGL_Symbolic_LoadAGLinkSymbolsFromFile");
    EXPECT_EQ(bad->collectAll(), -10006);
    EXPECT_EQ(bad->collectAll(), -10006);
    EXPECT_EQ(sim.SIM_GetCallCount("AGL_Symbolic_LoadAGLinkSymbolsFromFile"), before + 2);
    EXPECT_EQ(bad->device->cleanup(), 0);

    // No image at all: nothing is written and nothing stale is loaded.
    simtest::writeFile(symbolPath(), blobtest::symbolFile(plc));
    plan.omit.insert(blobtest::SEC_SYMBOLFILE);
    auto none = makeDevice("None", kChannels, &plan);
    EXPECT_EQ(none->collectAll(), -10006);
    EXPECT_EQ(simtest::readFile(symbolPath()), blobtest::symbolFile(plc));
    EXPECT_EQ(none->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

TEST_F(DriverFiles, EachDeviceHasItsOwnSymbolFile)
{
    installSimulator();
    auto a = makeDevice("A", kChannels);
    auto b = makeDevice("B", kChannels);
    EXPECT_EQ(a->collectAll(), 0);
    EXPECT_EQ(b->collectAll(), 0);
    EXPECT_TRUE(simtest::exists(deviceDir + "s7plus_tagbin_d0p0.bin"));
    EXPECT_TRUE(simtest::exists(deviceDir + "s7plus_tagbin_d1p0.bin"));
    EXPECT_EQ(a->device->cleanup(), 0);
    EXPECT_EQ(b->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

}  // namespace
