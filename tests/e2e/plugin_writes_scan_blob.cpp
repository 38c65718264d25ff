// The plug-in half of the scan across both halves (native): a device control
// next to the simulated AGLink library imports the symbols of the demo's
// PLC "Plant" (a project of the simulator, saved as the full symbol file),
// gets the tag tree of that import, two channels and the PLC's address, and
// saves its blob into the folder given ("scan.blob"): section 5 carries the
// filtered symbol file of the channels, section 7 the library. panelhost then
// starts the run-time driver on it against the simulated PLC (scan.script),
// with the panel's device folder (host/project/device) holding the same library.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "AGL_SymbolLoad.h"
#include "DeviceTagAddress.h"
#include "S7PlusTagLoad.h"
#include "SiemensS7PlusDeviceCtrl.h"
#include "TagBinaryMgr.h"
#include "WinStringConvert.h"
#include "test_tagstore_fixtures.h"

namespace {

std::string g_outDir;

const char* kProject = R"(AGLSIM-PROJECT 1
version 16
plc "Plant" { db "Station" { Real FlowRate
                             Int PumpsRunning
                             Bool Alarm }
              db "Tank" { Real Level } }
)";

CString wide(const std::string& text)
{
    CString out;
    Utf8ToWide(text, out);
    return out;
}

std::shared_ptr<Fileparser> plantTree()
{
    fixtures::Defs d;
    d.add(fixtures::structOf("Station_T",
                             {{"FlowRate", "REAL", ""}, {"PumpsRunning", "INT", ""}, {"Alarm", "BOOL", ""}}, ""));
    d.add(fixtures::structOf("Tank_T", {{"Level", "REAL", ""}}, ""));
    d.add(fixtures::structOf("PLC_T", {{"Station", "Station_T", ""}, {"Tank", "Tank_T", ""}}, ""));
    return fixtures::plcParserOf(d);
}

TEST(PluginWritesScanBlob, ImportsSavesAndCarriesTheSymbols)
{
    ASSERT_FALSE(g_outDir.empty()) << "usage: e2e_plugin_writes_scan_blob FOLDER";
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(g_outDir) / "scan_plugin";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(AGLSIM_LIBRARY_DIR) / "libAGLink40.so", dir / "libAGLink40.so");
    std::ofstream(dir / "plant.ap16") << kProject;
    CString base;
    Utf8ToWide((dir / "").string(), base);
    std::unique_ptr<SiemensS7Plus::SiemensS7PlusDeviceCtrl, DEVICE::DevCtrlDeleter> control(
        new SiemensS7Plus::SiemensS7PlusDeviceCtrl(base));
    {
        auto agl = std::make_shared<AGL_SymbolLoad>((base + DEVICE::kAGLinkLibName).GetString());
        ASSERT_TRUE(agl->isLoaded());
        S7PlusTagLoad loader(agl);
        ASSERT_EQ(0, loader.loadTiaProject(wide((dir / "plant.ap16").string()).GetString(), false));
        ASSERT_EQ(0, loader.saveToFile(control->SymbolFiles()->getFilePath(TagBinaryMgr::kFull).GetString(), nullptr));
    }
    control->SetParsedTree(plantTree(), wide("Plant"));
    ASSERT_TRUE(control->AddChannelByPath(wide("PLC.Station.FlowRate")));
    ASSERT_TRUE(control->AddChannelByPath(wide("PLC.Station.PumpsRunning")));
    using SiemensS7Plus::kPropertyKeys;
    auto& props = *control->PropertyStore();
    props.setValue(CString(kPropertyKeys[3]), wide("192.168.0.10"));
    props.setValue(CString(kPropertyKeys[4]), 102);
    props.setValue(CString(kPropertyKeys[1]), 0);
    props.setValue(CString(kPropertyKeys[2]), 1);
    props.setValue(CString(kPropertyKeys[0]), 500);

    CByteArray blob;
    ASSERT_TRUE(control->GetDevDataBlob(blob));
    EXPECT_EQ("", control->RejectedChannelName());
    std::ofstream(fs::path(g_outDir) / "scan.blob", std::ios::binary)
        .write(reinterpret_cast<const char*>(blob.GetData()), blob.GetSize());
    // The panel's device folder, where the simulator is loaded from (as in
    // the demo): the same library the blob carries in section 7.
    const fs::path device = fs::path(g_outDir) / "host" / "project" / "device";
    fs::remove_all(fs::path(g_outDir) / "host");
    fs::create_directories(device);
    fs::copy_file(dir / "libAGLink40.so", device / "libAGLink40.so");
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) g_outDir = argv[1];
    return RUN_ALL_TESTS();
}
