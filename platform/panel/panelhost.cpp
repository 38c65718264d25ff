// panelhost: the panel run time's stand-in as a program. It loads a run-time
// driver with dlopen and drives one device through the driver's exports in
// the host's order: CreateDeviceCtrl, GetInterfaceVersion, InitDevice with a
// configuration blob, ChannelRefChange, CollectDevData, DevIOCtrl commands,
// CleanupDevice, DestroyDeviceCtrl. Every answer is printed; the exit code is
// 0 when the driver loaded, the device was created and destroyed, and
// InitDevice gave the expected answer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DevResult.h"
#include "PanelControl.h"
#include "PanelDriver.h"
#include "PanelRtdb.h"
#include "PanelScript.h"

namespace {

void usage()
{
    std::fprintf(stderr, "usage: panelhost --driver LIB --blob FILE [options]\n"
                         "  --dir DIR           host directory (Vexa_GetDirectory)\n"
                         "  --name NAME         device name (default Device1)\n"
                         "  --version N         interface version the host declares (default 1)\n"
                         "  --channels N        channels the host has; ChannelRefChange references all\n"
                         "  --scan K            CollectDevData K times with every channel flagged\n"
                         "  --cmd TEXT          DevIOCtrl(TEXT); may be repeated\n"
                         "  --int NAME=V, --double NAME=V, --string NAME=V   host variables\n"
                         "  --expect-init CODE  the InitDevice answer that counts as success (default 0)\n"
                         "  --verbose           echo the driver's log lines\n"
                         "  --sim LIB           the simulated AGLink library (the file the driver loads)\n"
                         "  --sim-plc FILE      load a simulated PLC description into it first\n"
                         "  --script FILE       run a script after the other steps (see PanelScript.h)\n");
}

bool readFile(const std::string& path, std::vector<unsigned char>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool parseLong(const char* text, long& out)
{
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    out = std::strtol(text, &end, 0);
    return end != nullptr && *end == '\0';
}

bool splitAssignment(const std::string& text, std::string& name, std::string& value)
{
    std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    name = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

// What the command line asks for.
struct Options {
    std::string driverPath, blobPath, name = "Device1";
    long version = 1, channels = 0, scans = 0, expectInit = 0;
    std::vector<std::string> commands;
    std::string simPath, scriptPath;
    std::vector<std::string> simPlcs;
};

// Defines a host variable from NAME=VALUE (arg: --int, --double or --string):
// false (reported) when the text is malformed.
bool defineVariable(panel::PanelRtdb& rtdb, const std::string& arg, const std::string& assignment)
{
    std::string var, value;
    if (!splitAssignment(assignment, var, value)) {
        std::fprintf(stderr, "panelhost: %s needs NAME=VALUE\n", arg.c_str());
        return false;
    }
    if (arg == "--string") {
        rtdb.defineString(var, value);
        return true;
    }
    char* end = nullptr;
    double number = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0') {
        std::fprintf(stderr, "panelhost: %s: %s is no number\n", arg.c_str(), value.c_str());
        return false;
    }
    if (arg == "--int") {
        rtdb.defineInt(var, static_cast<int>(number));
    } else {
        rtdb.defineDouble(var, number);
    }
    return true;
}

// Reads the command line into o (host variables straight into rtdb): false
// (reported) when it is malformed.
bool parseOptions(int argc, char** argv, Options& o, panel::PanelRtdb& rtdb)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&]() {
            if (next == nullptr) {
                std::fprintf(stderr, "panelhost: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            ++i;
            return std::string(next);
        };
        auto needNumber = [&](long& out) {
            std::string v = needValue();
            if (!parseLong(v.c_str(), out)) {
                std::fprintf(stderr, "panelhost: %s needs a number, not %s\n", arg.c_str(), v.c_str());
                std::exit(2);
            }
        };
        if (arg == "--driver") {
            o.driverPath = needValue();
        } else if (arg == "--blob") {
            o.blobPath = needValue();
        } else if (arg == "--dir") {
            panel::setDirectory(needValue());
        } else if (arg == "--name") {
            o.name = needValue();
        } else if (arg == "--version") {
            needNumber(o.version);
        } else if (arg == "--channels") {
            needNumber(o.channels);
        } else if (arg == "--scan") {
            needNumber(o.scans);
        } else if (arg == "--expect-init") {
            needNumber(o.expectInit);
        } else if (arg == "--cmd") {
            o.commands.push_back(needValue());
        } else if (arg == "--int" || arg == "--double" || arg == "--string") {
            if (!defineVariable(rtdb, arg, needValue())) return false;
        } else if (arg == "--sim") {
            o.simPath = needValue();
        } else if (arg == "--sim-plc") {
            o.simPlcs.push_back(needValue());
        } else if (arg == "--script") {
            o.scriptPath = needValue();
        } else if (arg == "--verbose") {
            panel::setLogEcho(true);
        } else {
            usage();
            return false;
        }
    }
    if (o.driverPath.empty() || o.blobPath.empty() || o.channels < 0 || o.channels > 1000000) {
        usage();
        return false;
    }
    return true;
}

// The simulator with its PLCs, loaded before the driver connects to it:
// false (reported) when it or a PLC does not load.
bool loadSimulator(const Options& o, std::unique_ptr<panel::SimControl>& sim)
{
    sim.reset(new panel::SimControl(o.simPath));
    if (!sim->loaded()) {
        std::printf("simulator %s: FAILED (%s)\n", o.simPath.c_str(), sim->error().c_str());
        return false;
    }
    for (const std::string& plc : o.simPlcs) {
        std::string error;
        int r = sim->loadPlcFile(plc, error);
        std::printf("simulated PLC %s: %s%s\n", plc.c_str(), r == 0 ? "loaded" : "FAILED ", error.c_str());
        if (r != 0) return false;
    }
    return true;
}

// Drives one device through its life: 1 when it could not be created, else
// 0 with ok cleared when an answer was not the expected one.
int driveDevice(const Options& o, panel::DriverLibrary& library, panel::PanelRtdb& rtdb, panel::SimControl* sim,
                const std::vector<unsigned char>& blob, bool& ok)
{
    panel::PanelDevice device(library, o.name, &rtdb);
    if (device.device() == nullptr) {
        std::printf("CreateDeviceCtrl(\"%s\"): FAILED\n", o.name.c_str());
        return 1;
    }
    std::printf("CreateDeviceCtrl(\"%s\"): ok\n", o.name.c_str());
    std::printf("GetInterfaceVersion(%ld) = %d\n", o.version, device.version(static_cast<int>(o.version)));

    int init = device.init(blob);
    std::printf("InitDevice(%zu bytes) = %d (0x%08X, %s)\n", blob.size(), init, static_cast<unsigned>(init),
                DevResultText(DevResultKind::Connect, init));
    if (init != o.expectInit) ok = false;

    if (o.channels > 0) {
        std::printf("ChannelRefChange(%ld) = %d\n", o.channels, device.refAll(static_cast<int>(o.channels)));
    }
    std::vector<int> flags(static_cast<std::size_t>(o.channels), 1);
    for (long k = 0; k < o.scans; ++k) {
        const int answer = device.collect(flags);
        std::printf("CollectDevData #%ld = %d (%s)\n", k + 1, answer, DevResultText(DevResultKind::Scan, answer));
    }
    for (const std::string& command : o.commands) {
        const int answer = device.command(command.c_str());
        std::printf("DevIOCtrl(\"%s\") = %d (%s)\n", command.c_str(), answer,
                    DevResultText(DevResultKind::Command, answer));
    }
    if (!o.scriptPath.empty() &&
        !panel::RunScript(o.scriptPath, device, rtdb, static_cast<int>(o.channels), sim, stdout))
        ok = false;
    int cleanup = device.cleanup();
    std::printf("CleanupDevice = %d\n", cleanup);
    int destroy = device.destroy();
    std::printf("DestroyDeviceCtrl = %d\n", destroy);
    if (cleanup != 0 || destroy != 0) ok = false;
    return 0;
}

// The last value of every channel and every host variable.
void printHostState(const panel::PanelRtdb& rtdb)
{
    for (int c = 0; c < rtdb.channelCount(); ++c) {
        std::vector<panel::HostValue> history = rtdb.channelHistory(c);
        if (history.empty()) continue;
        const panel::HostValue& v = history.back();
        if (v.type == DATATYPE_STRING) {
            std::printf("channel %d = \"%s\" (%zu updates)\n", c, v.s.c_str(), history.size());
        } else {
            std::printf("channel %d = %g (%zu updates)\n", c, v.type == DATATYPE_INT ? v.i : v.d, history.size());
        }
    }
    for (const std::string& var : rtdb.variableNames()) {
        panel::HostValue v = rtdb.variable(var);
        if (v.type == DATATYPE_STRING) {
            std::printf("variable %s = \"%s\"\n", var.c_str(), v.s.c_str());
        } else {
            std::printf("variable %s = %g\n", var.c_str(), v.type == DATATYPE_INT ? v.i : v.d);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    panel::PanelRtdb rtdb;
    Options o;
    if (!parseOptions(argc, argv, o, rtdb)) return 2;

    std::vector<unsigned char> blob;
    if (!readFile(o.blobPath, blob)) {
        std::fprintf(stderr, "panelhost: cannot read %s\n", o.blobPath.c_str());
        return 2;
    }
    std::unique_ptr<panel::SimControl> sim;
    if (!o.simPath.empty() && !loadSimulator(o, sim)) return 1;

    panel::DriverLibrary library(o.driverPath);
    if (!library.loaded()) {
        std::printf("load %s: FAILED (%s)\n", o.driverPath.c_str(), library.error().c_str());
        return 1;
    }
    std::printf("load %s: ok\n", o.driverPath.c_str());

    rtdb.setChannelCount(static_cast<int>(o.channels));
    bool ok = true;
    if (driveDevice(o, library, rtdb, sim.get(), blob, ok) != 0) return 1;
    printHostState(rtdb);
    std::printf("log lines: %zu\n", panel::logLines().size());
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
