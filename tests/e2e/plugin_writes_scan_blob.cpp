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
#include "ImportScript.h"
#include "LangStrings.h"
#include "ModelSelectTag.h"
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

using Control = std::unique_ptr<SiemensS7Plus::SiemensS7PlusDeviceCtrl, DEVICE::DevCtrlDeleter>;

// A device control in a new folder dir next to the simulated AGLink library.
Control freshControl(const std::filesystem::path& dir)
{
    namespace fs = std::filesystem;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(AGLSIM_LIBRARY_DIR) / "libAGLink40.so", dir / "libAGLink40.so");
    CString base;
    Utf8ToWide((dir / "").string(), base);
    return Control(new SiemensS7Plus::SiemensS7PlusDeviceCtrl(base));
}

// Imports the project text (saved as file in dir) as the device's full
// symbol file.
void importSymbols(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control, const std::filesystem::path& dir, const char* file,
                   const std::string& project)
{
    std::ofstream(dir / file) << project;
    CString base;
    Utf8ToWide((dir / "").string(), base);
    auto agl = std::make_shared<AGL_SymbolLoad>((base + DEVICE::kAGLinkLibName).GetString());
    ASSERT_TRUE(agl->isLoaded());
    S7PlusTagLoad loader(agl);
    ASSERT_EQ(0, loader.loadTiaProject(wide((dir / file).string()).GetString(), false));
    ASSERT_EQ(0, loader.saveToFile(control.SymbolFiles()->getFilePath(TagBinaryMgr::kFull).GetString(), nullptr));
}

// The simulated PLCs' address: 192.168.0.10, port 102, rack 0, slot 1.
void setPlcAddress(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control)
{
    using SiemensS7Plus::kPropertyKeys;
    auto& props = *control.PropertyStore();
    props.setValue(CString(kPropertyKeys[3]), wide("192.168.0.10"));
    props.setValue(CString(kPropertyKeys[4]), 102);
    props.setValue(CString(kPropertyKeys[1]), 0);
    props.setValue(CString(kPropertyKeys[2]), 1);
}

TEST(PluginWritesScanBlob, ImportsSavesAndCarriesTheSymbols)
{
    ASSERT_FALSE(g_outDir.empty()) << "usage: e2e_plugin_writes_scan_blob FOLDER";
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(g_outDir) / "scan_plugin";
    Control control = freshControl(dir);
    importSymbols(*control, dir, "plant.ap16", kProject);
    control->SetParsedTree(plantTree(), wide("Plant"));
    ASSERT_TRUE(control->AddChannelByPath(wide("PLC.Station.FlowRate")));
    ASSERT_TRUE(control->AddChannelByPath(wide("PLC.Station.PumpsRunning")));
    setPlcAddress(*control);
    control->PropertyStore()->setValue(CString(SiemensS7Plus::kPropertyKeys[0]), 500);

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

// A device whose tree loses one channel's tag when its PLC is imported again
// (the PLC "Yard": one data block "Line" of INT members V0, V1, ...). The
// plug-in keeps the channel and saves it with the not-found leaf id; the
// driver scans the other channels (driver_scans_stale_blob.cpp). Each case
// leaves <name>.blob and <name>.plc (the PLC as the panel then meets it,
// without the lost tag) in the folder given.
struct StaleCase {
    const char* name;
    int channels;
    int gone;  // the channel whose tag the second import no longer has
};

const StaleCase kStaleCases[] = {{"stale3", 3, 1}, {"stale150", 150, 120}, {"stale250", 250, 150}};

std::vector<int> membersWithout(int count, int gone)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        if (i != gone) out.push_back(i);
    return out;
}

std::string yardProject(const std::vector<int>& members)
{
    std::string text = "AGLSIM-PROJECT 1\nversion 16\nplc \"Yard\" { db \"Line\" {\n";
    for (int i : members) text += "  Int V" + std::to_string(i) + "\n";
    return text + "} }\n";
}

std::string yardPlc(const std::vector<int>& members)
{
    std::string text = "AGLSIM-PLC 1\nplc Yard {\n  address 192.168.0.10 port 102 rack 0 slot 1\n  db Line {\n";
    for (int i : members) text += "    Int V" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    return text + "  }\n}\n";
}

std::shared_ptr<Fileparser> yardTree(const std::vector<int>& members)
{
    std::vector<Tag::TagSubItem> line;
    for (int i : members) line.push_back({"V" + std::to_string(i), "INT", ""});
    fixtures::Defs d;
    d.add(fixtures::structOf("Line_T", line, ""));
    d.add(fixtures::structOf("PLC_T", {{"Line", "Line_T", ""}}, ""));
    return fixtures::plcParserOf(d);
}

// Imports the PLC "Yard" with the members given: its symbols and its tree.
void importYard(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control, const std::filesystem::path& dir,
                const std::vector<int>& members)
{
    importSymbols(control, dir, "yard.ap16", yardProject(members));
    ASSERT_TRUE(control.SetParsedTree(yardTree(members), wide("Yard")));
}

TEST(PluginWritesScanBlob, KeepsAChannelWhoseTagIsGoneAfterAnotherImport)
{
    ASSERT_FALSE(g_outDir.empty()) << "usage: e2e_plugin_writes_scan_blob FOLDER";
    namespace fs = std::filesystem;
    for (const StaleCase& c : kStaleCases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::path(g_outDir) / (std::string(c.name) + "_plugin");
        Control control = freshControl(dir);
        importYard(*control, dir, membersWithout(c.channels, -1));
        for (int i = 0; i < c.channels; ++i)
            ASSERT_TRUE(control->AddChannelByPath(wide("PLC.Line.V" + std::to_string(i))));
        // The PLC changed: the second import has no V<gone>.
        const std::vector<int> left = membersWithout(c.channels, c.gone);
        importYard(*control, dir, left);
        setPlcAddress(*control);

        CByteArray blob;
        ASSERT_TRUE(control->GetDevDataBlob(blob));
        EXPECT_EQ(control->RejectedChannelName(), "PLC.Line.V" + std::to_string(c.gone));
        std::ofstream(fs::path(g_outDir) / (std::string(c.name) + ".blob"), std::ios::binary)
            .write(reinterpret_cast<const char*>(blob.GetData()), blob.GetSize());
        std::ofstream(fs::path(g_outDir) / (std::string(c.name) + ".plc")) << yardPlc(left);
    }
}

// The same device on the engineer's road: both imports of the PLC "Yard" run
// from the selection dialog's logic (the import button, dialogs 101 and 102
// played headless over the project file), the first with the data block
// checked, the second with OK after the import; the channel whose tag the
// second import lost keeps its index. Each case leaves <name>_dialog.blob and
// <name>_dialog.plc.
TEST(PluginWritesScanBlob, KeepsAChannelWhoseTagIsGoneThroughTheSelectionDialog)
{
    ASSERT_FALSE(g_outDir.empty()) << "usage: e2e_plugin_writes_scan_blob FOLDER";
    namespace fs = std::filesystem;
    tagselectfx::ModelSelectTag facade;
    DEVICE::DeviceCtrl_Base::SetSelectTagRunner([&](const std::function<void(DEVICE::CDevSelectTag&)>& use) {
        use(facade);
        return true;
    });
    for (const StaleCase& c : kStaleCases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + "_dialog";
        const fs::path dir = fs::path(g_outDir) / (name + "_plugin");
        Control control = freshControl(dir);
        setPlcAddress(*control);
        const fs::path project = dir / "yard.ap16";
        const std::string script = "project " + project.string() + "\nload-project\nok\n";
        auto importThroughDialog = [&](const std::vector<int>& members, const char* check) {
            std::ofstream(project) << yardProject(members);
            bool imported = false;
            facade.script = [&](DEVICE::TagSeletListModel& model) {
                imported = model.Import();
                if (check != nullptr) EXPECT_TRUE(model.CheckPath(wide(check), 1));
            };
            auto view = std::make_shared<ScriptedImportView>(script);
            ScopedImportView scoped(view);
            EXPECT_TRUE(control->ShowCustomUIW({LANG_STR_TAGIMPORT, 0}));
            EXPECT_TRUE(view->messages.empty());
            EXPECT_TRUE(imported);
        };
        importThroughDialog(membersWithout(c.channels, -1), "PLC.Line");
        ASSERT_EQ(control->GetChannelCount(), unsigned(c.channels));
        const std::vector<int> left = membersWithout(c.channels, c.gone);
        importThroughDialog(left, nullptr);
        ASSERT_EQ(control->GetChannelCount(), unsigned(c.channels));
        for (int i = 0; i < c.channels; ++i)
            ASSERT_EQ(control->GetChannelPath(i), wide("PLC.Line.V" + std::to_string(i)));

        CByteArray blob;
        ASSERT_TRUE(control->GetDevDataBlob(blob));
        EXPECT_EQ(control->RejectedChannelName(), "PLC.Line.V" + std::to_string(c.gone));
        std::ofstream(fs::path(g_outDir) / (name + ".blob"), std::ios::binary)
            .write(reinterpret_cast<const char*>(blob.GetData()), blob.GetSize());
        std::ofstream(fs::path(g_outDir) / (name + ".plc")) << yardPlc(left);
    }
    DEVICE::DeviceCtrl_Base::SetSelectTagRunner(nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) g_outDir = argv[1];
    return RUN_ALL_TESTS();
}
