// Device command texts: every input is split into lines, and each line is
// sent through DevIOCtrl to a device that a good InitDevice has started on
// the simulated PLC (a fresh device, host database and PLC per input, so that
// an input replays the same way). The device's host directory links its
// AGLink library to the simulator this program calls.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "AGLink40Sim.h"
#include "BlobBuilder.h"
#include "PanelControl.h"
#include "PanelRtdb.h"
#include "siemensconvertlayer.h"

namespace {

const char* const kPlant = R"(AGLSIM-PLC 1
plc Plant {
  address 192.168.0.10 port 102 rack 0 slot 1
  db DB1 {
    Real Speed = 12.5
    Int Count = 7
    Bool Flag = true
    String[20] Name = "pump"
    Array[0..5] of Int Arr
    Array[1..2, 1..3] of Int M
    DTL Stamp = 2024-01-31-08:05:09.0
    DInt Locked readonly = 5
  }
  db DB2 {
    Array[0..5] of Int Arr
    Real Speed = 1.5
    String[20] Name = "fan"
  }
}
)";

constexpr size_t kMaxCommands = 16;

struct Setup {
    std::string dir;
    std::vector<uint8_t> blob;
    int channels = 0;
    ~Setup()
    {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

const Setup& setup()
{
    static Setup s = [] {
        Setup out;
        char tmpl[] = "/tmp/varnel-fuzz-cmd-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) std::abort();
        out.dir = tmpl;
        std::filesystem::create_directories(out.dir + "/project/device");
        std::filesystem::create_symlink(VARNEL_AGLSIM_PATH, out.dir + "/project/device/libAGLink40.so");
        panel::setDirectory(out.dir);
        panel::setManualClock(true);
        char error[256] = {0};
        if (SIM_LoadPlcText(kPlant, error, sizeof error) != 0) {
            std::fprintf(stderr, "%s\n", error);
            std::abort();
        }
        const std::string symbols = out.dir + "/plant.sym";
        if (SIM_SaveSymbolFile("Plant", symbols.c_str()) != 0) std::abort();
        std::ifstream in(symbols, std::ios::binary);
        blobtest::BlobPlan plan;
        plan.symbolFile.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        plan.aglinkLib.clear();
        plan.props.ip = "192.168.0.10";
        plan.props.port = 102;
        plan.props.rack = 0;
        plan.props.slot = 1;
        plan.plcName = "Plant";
        for (const char* db : {"DB1", "DB2"}) {
            std::string p = db;
            plan.tags.add(p + ".Speed", "REAL").add(p + ".Name", "STR").addArray(p + ".Arr", "INT", {{0, 5}});
        }
        plan.tags.addArray("DB1.M", "INT", {{1, 2}, {1, 3}});
        plan.channels = {"PLC.DB1.Arr[1]", "PLC.DB1.Arr[2]", "PLC.DB1.Speed", "PLC.DB1.Name", "PLC.DB1.M[1,2]"};
        out.channels = static_cast<int>(plan.channels.size());
        out.blob = blobtest::buildBlob(plan);
        return out;
    }();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Setup& s = setup();
    // The same PLC values for every input.
    SIM_Reset();
    SIM_LoadPlcText(kPlant, nullptr, 0);
    panel::clearLog();

    panel::PanelRtdb rtdb;
    rtdb.defineInt("R", 0);
    rtdb.defineDouble("V", 1.5);
    rtdb.defineInt("I", 3);
    rtdb.defineString("S", "Plant.DB1.Speed");
    rtdb.defineString("T", "text");
    rtdb.setChannelCount(s.channels);
    rtdb.setChannelType(3, DATATYPE_STRING);

    auto* dev = new SiemensConvertLayer("Fuzz", &rtdb);
    if (dev->InitDevice(s.blob.data(), static_cast<int>(s.blob.size())) != 0) std::abort();
    std::vector<int> refs(static_cast<size_t>(s.channels), 1);
    dev->ChannelRefChange(refs.data(), s.channels);

    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t begin = 0;
    for (size_t n = 0; n < kMaxCommands && begin <= input.size(); ++n) {
        size_t end = input.find('\n', begin);
        if (end == std::string::npos) end = input.size();
        // Texts reach the driver as C strings: a NUL ends the command.
        const std::string line = input.substr(begin, end - begin);
        dev->DevIOCtrl(line.c_str());
        // Scans between commands read through whatever they rebound.
        dev->CollectDevData(refs.data(), s.channels);
        begin = end + 1;
    }
    dev->CleanupDevice();
    delete dev;
    if (SIM_GetOpenHandleCount(SIM_HANDLES_ACCESSES) != 0) std::abort();  // an access was not given back
    return 0;
}
