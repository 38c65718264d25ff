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

}  // namespace

int main(int argc, char** argv)
{
    std::string driverPath, blobPath, name = "Device1";
    long version = 1, channels = 0, scans = 0, expectInit = 0;
    std::vector<std::string> commands;
    std::string simPath, scriptPath;
    std::vector<std::string> simPlcs;
    panel::PanelRtdb rtdb;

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
            driverPath = needValue();
        } else if (arg == "--blob") {
            blobPath = needValue();
        } else if (arg == "--dir") {
            panel::setDirectory(needValue());
        } else if (arg == "--name") {
            name = needValue();
        } else if (arg == "--version") {
            needNumber(version);
        } else if (arg == "--channels") {
            needNumber(channels);
        } else if (arg == "--scan") {
            needNumber(scans);
        } else if (arg == "--expect-init") {
            needNumber(expectInit);
        } else if (arg == "--cmd") {
            commands.push_back(needValue());
        } else if (arg == "--int" || arg == "--double" || arg == "--string") {
            std::string var, value;
            if (!splitAssignment(needValue(), var, value)) {
                std::fprintf(stderr, "panelhost: %s needs NAME=VALUE\n", arg.c_str());
                return 2;
            }
            if (arg == "--string") {
                rtdb.defineString(var, value);
            } else {
                char* end = nullptr;
                double number = std::strtod(value.c_str(), &end);
                if (value.empty() || *end != '\0') {
                    std::fprintf(stderr, "panelhost: %s: %s is no number\n", arg.c_str(), value.c_str());
                    return 2;
                }
                if (arg == "--int") {
                    rtdb.defineInt(var, static_cast<int>(number));
                } else {
                    rtdb.defineDouble(var, number);
                }
            }
        } else if (arg == "--sim") {
            simPath = needValue();
        } else if (arg == "--sim-plc") {
            simPlcs.push_back(needValue());
        } else if (arg == "--script") {
            scriptPath = needValue();
        } else if (arg == "--verbose") {
            panel::setLogEcho(true);
        } else {
            usage();
            return 2;
        }
    }
    if (driverPath.empty() || blobPath.empty() || channels < 0 || channels > 1000000) {
        usage();
        return 2;
    }

    std::vector<unsigned char> blob;
    if (!readFile(blobPath, blob)) {
        std::fprintf(stderr, "panelhost: cannot read %s\n", blobPath.c_str());
        return 2;
    }

    // The simulator, loaded before the driver connects to it.
    std::unique_ptr<panel::SimControl> sim;
    if (!simPath.empty()) {
        sim.reset(new panel::SimControl(simPath));
        if (!sim->loaded()) {
            std::printf("simulator %s: FAILED (%s)\n", simPath.c_str(), sim->error().c_str());
            return 1;
        }
        for (const std::string& plc : simPlcs) {
            std::string error;
            int r = sim->loadPlcFile(plc, error);
            std::printf("simulated PLC %s: %s%s\n", plc.c_str(), r == 0 ? "loaded" : "FAILED ", error.c_str());
            if (r != 0) return 1;
        }
    }

    panel::DriverLibrary library(driverPath);
    if (!library.loaded()) {
        std::printf("load %s: FAILED (%s)\n", driverPath.c_str(), library.error().c_str());
        return 1;
    }
    std::printf("load %s: ok\n", driverPath.c_str());

    rtdb.setChannelCount(static_cast<int>(channels));
    bool ok = true;
    {
        panel::PanelDevice device(library, name, &rtdb);
        if (device.device() == nullptr) {
            std::printf("CreateDeviceCtrl(\"%s\"): FAILED\n", name.c_str());
            return 1;
        }
        std::printf("CreateDeviceCtrl(\"%s\"): ok\n", name.c_str());
        std::printf("GetInterfaceVersion(%ld) = %d\n", version, device.version(static_cast<int>(version)));

        int init = device.init(blob);
        std::printf("InitDevice(%zu bytes) = %d (0x%08X)\n", blob.size(), init, static_cast<unsigned>(init));
        if (init != expectInit) ok = false;

        if (channels > 0) {
            std::printf("ChannelRefChange(%ld) = %d\n", channels, device.refAll(static_cast<int>(channels)));
        }
        std::vector<int> flags(static_cast<std::size_t>(channels), 1);
        for (long k = 0; k < scans; ++k) {
            std::printf("CollectDevData #%ld = %d\n", k + 1, device.collect(flags));
        }
        for (const std::string& command : commands) {
            std::printf("DevIOCtrl(\"%s\") = %d\n", command.c_str(), device.command(command.c_str()));
        }
        if (!scriptPath.empty() &&
            !panel::RunScript(scriptPath, device, rtdb, static_cast<int>(channels), sim.get(), stdout))
            ok = false;
        int cleanup = device.cleanup();
        std::printf("CleanupDevice = %d\n", cleanup);
        int destroy = device.destroy();
        std::printf("DestroyDeviceCtrl = %d\n", destroy);
        if (cleanup != 0 || destroy != 0) ok = false;
    }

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
    std::printf("log lines: %zu\n", panel::logLines().size());
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
