// panelhost: the panel run time's stand-in as a program. It loads a run-time
// driver with dlopen and drives one device through the driver's exports in
// the host's order: CreateDeviceCtrl, GetInterfaceVersion, InitDevice with a
// configuration blob, ChannelRefChange, CollectDevData, DevIOCtrl commands,
// CleanupDevice, DestroyDeviceCtrl. Every answer is printed with its text; the
// last line is PASS, and the exit code 0, only when the driver loaded, the
// device was created and destroyed, InitDevice gave the expected answer and
// every expectation of the script held; otherwise FAIL and 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DriverAnswers.h"
#include "PanelControl.h"
#include "PanelDriver.h"
#include "PanelRtdb.h"
#include "PanelScript.h"

namespace {

// Printed to stderr for an unknown option, an option left without its value, or a command line
// that lacks --driver or --blob.
void usage()
{
    std::fprintf(stderr, "usage: panelhost --driver LIB --blob FILE [options]\n"
                         "  --dir DIR           host directory (Vexa_GetDirectory)\n"
                         "  --name NAME         device name (default Device1)\n"
                         "  --version N         interface version the host declares (default 1)\n"
                         "  --labels FILE       the device's channels (\"channel PATH [string]\" lines, e.g.\n"
                         "                      demo/plant.tags): their count, names and host types\n"
                         "  --channels N        channels the host has, when no labels file gives them;\n"
                         "                      ChannelRefChange references all\n"
                         "  --scan K            CollectDevData K times with every channel flagged\n"
                         "  --cmd TEXT          DevIOCtrl(TEXT); may be repeated\n"
                         "  --int NAME=V, --double NAME=V, --string NAME=V   host variables\n"
                         "  --expect-init CODE  the InitDevice answer that counts as success (default 0)\n"
                         "  --verbose           echo the driver's log lines\n"
                         "  --sim LIB           the simulated AGLink library (the file the driver loads)\n"
                         "  --sim-plc FILE      load a simulated PLC description into it first\n"
                         "  --script FILE       run a script after the other steps (see PanelScript.h)\n");
}

// Reads the whole file as raw bytes. It answers false only when the file cannot be opened; an
// empty file gives an empty blob and true.
bool readFile(const std::string& path, std::vector<unsigned char>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Base 0 lets the number carry its own base: "0x10" gives 16 and "010" gives 8. Any text left
// after the digits, as in "5x", makes the parse fail.
bool parseLong(const char* text, long& out)
{
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    out = std::strtol(text, &end, 0);
    return end != nullptr && *end == '\0';
}

// Splits at the first '=', so "a=b=c" gives name "a" and value "b=c". "=5" is refused for its
// empty name, while "x=" is accepted with an empty value.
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
    long version = 1, channels = -1, scans = 0, expectInit = 0;
    std::vector<std::string> commands;
    std::string simPath, scriptPath, labelsPath;
    std::vector<std::string> simPlcs;
};

// A host variable from --int/--double/--string NAME=VALUE; false on bad text.
bool defineVariable(panel::PanelRtdb& rtdb, const std::string& option, const std::string& assignment)
{
    std::string var, value;
    if (!splitAssignment(assignment, var, value)) {
        std::fprintf(stderr, "panelhost: %s needs NAME=VALUE\n", option.c_str());
        return false;
    }
    if (option == "--string") {
        rtdb.defineString(var, value);
        return true;
    }
    // Both --int and --double are read with strtod, so --int truncates toward zero: "3.9" defines
    // 3.
    char* end = nullptr;
    double number = std::strtod(value.c_str(), &end);
    // The empty test is needed because strtod on "" leaves end at the terminator, which would pass
    // the check on end alone.
    if (value.empty() || *end != '\0') {
        std::fprintf(stderr, "panelhost: %s: %s is no number\n", option.c_str(), value.c_str());
        return false;
    }
    if (option == "--int")
        rtdb.defineInt(var, static_cast<int>(number));
    else
        rtdb.defineDouble(var, number);
    return true;
}

// Reads the command line into options and the host variables; false (after
// saying why) when it is not usable.
bool parseArguments(int argc, char** argv, Options& o, panel::PanelRtdb& rtdb)
{
    // Options come in name/value pairs, except --verbose, which takes no value.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--verbose") {
            panel::setLogEcho(true);
            continue;
        }
        // Reached only by the last argument. A trailing option without its value is named before
        // the usage; a stray word gets only the usage.
        if (!hasValue) {
            if (arg.compare(0, 2, "--") == 0) std::fprintf(stderr, "panelhost: %s needs a value\n", arg.c_str());
            usage();
            return false;
        }
        // Advances i past the value, so the loop's own increment moves on to the next option name.
        const std::string value = argv[++i];
        // The four numeric options share one parse path through a pointer to their field; every
        // other option leaves the pointer null.
        long* number = arg == "--version"       ? &o.version
                       : arg == "--channels"    ? &o.channels
                       : arg == "--scan"        ? &o.scans
                       : arg == "--expect-init" ? &o.expectInit
                                                : nullptr;
        if (number != nullptr) {
            if (!parseLong(value.c_str(), *number)) {
                std::fprintf(stderr, "panelhost: %s needs a number, not %s\n", arg.c_str(), value.c_str());
                return false;
            }
        } else if (arg == "--int" || arg == "--double" || arg == "--string") {
            if (!defineVariable(rtdb, arg, value)) return false;
        } else if (arg == "--driver") {
            o.driverPath = value;
        } else if (arg == "--blob") {
            o.blobPath = value;
        } else if (arg == "--dir") {
            panel::setDirectory(value);
        } else if (arg == "--name") {
            o.name = value;
        } else if (arg == "--cmd") {
            o.commands.push_back(value);
        } else if (arg == "--sim") {
            o.simPath = value;
        } else if (arg == "--sim-plc") {
            o.simPlcs.push_back(value);
        } else if (arg == "--script") {
            o.scriptPath = value;
        } else if (arg == "--labels") {
            o.labelsPath = value;
        } else {
            usage();
            return false;
        }
    }
    // --driver and --blob are required. channels stays -1 when --channels was not given, and
    // 1000000 is the largest count accepted.
    if (o.driverPath.empty() || o.blobPath.empty() || o.channels < -1 || o.channels > 1000000) {
        usage();
        return false;
    }
    return true;
}

// The channel count: from the labels file when one is given (a --channels
// that differs is refused), otherwise --channels, otherwise none.
bool channelsFromLabels(Options& o, panel::ChannelLabels& labels)
{
    // Without a labels file, a --channels that was never given becomes 0 channels.
    if (o.labelsPath.empty()) {
        if (o.channels < 0) o.channels = 0;
        return true;
    }
    std::string error;
    if (!panel::ReadChannelLabels(o.labelsPath, labels, error)) {
        std::fprintf(stderr, "panelhost: --labels: %s\n", error.c_str());
        return false;
    }
    const long listed = static_cast<long>(labels.names.size());
    // A --channels that was given must equal the number of channels the labels file lists. For
    // example, --channels 4 with a file listing 3 is refused.
    if (o.channels >= 0 && o.channels != listed) {
        std::fprintf(stderr, "panelhost: --channels %ld, but %s lists %ld channels\n", o.channels, o.labelsPath.c_str(),
                     listed);
        return false;
    }
    o.channels = listed;
    return true;
}

// The simulator, loaded before the driver connects to it; null without --sim.
bool loadSimulator(const Options& o, std::unique_ptr<panel::SimControl>& sim)
{
    // Without --sim the pointer stays null and this step succeeds.
    if (o.simPath.empty()) return true;
    sim.reset(new panel::SimControl(o.simPath));
    if (!sim->loaded()) {
        std::printf("simulator %s: FAILED (%s)\n", o.simPath.c_str(), sim->error().c_str());
        return false;
    }
    // The PLC descriptions load in command-line order, and the first one that fails stops the run.
    for (const std::string& plc : o.simPlcs) {
        std::string error;
        int r = sim->loadPlcFile(plc, error);
        std::printf("simulated PLC %s: %s%s\n", plc.c_str(), r == 0 ? "loaded" : "FAILED ", error.c_str());
        if (r != 0) return false;
    }
    return true;
}

// Drives the device from creation to destruction; false when a step failed
// or the script did not hold.
bool runDevice(const Options& o, const std::vector<unsigned char>& blob, panel::DriverLibrary& library,
               panel::PanelRtdb& rtdb, const panel::ChannelLabels& labels, panel::SimControl* sim)
{
    using panel::answerShown;
    // PanelDevice is built from the loaded library, the device name and the host database. A null
    // device() means the device was not created, so no later step is run.
    panel::PanelDevice device(library, o.name, &rtdb);
    if (device.device() == nullptr) {
        std::printf("CreateDeviceCtrl(\"%s\"): FAILED\n", o.name.c_str());
        return false;
    }
    std::printf("CreateDeviceCtrl(\"%s\"): ok\n", o.name.c_str());
    std::printf("GetInterfaceVersion(%ld) = %d (the driver's interface version)\n", o.version,
                device.version(static_cast<int>(o.version)));

    const int init = device.init(blob);
    std::printf("InitDevice(%zu bytes) = %s\n", blob.size(), answerShown(DevResultKind::Init, init).c_str());
    // A mismatch of the InitDevice answer only marks the run as failed. The remaining steps still
    // run, so the trace shows them and cleanup still happens.
    bool ok = init == o.expectInit;
    if (!ok) std::printf("   expected InitDevice to answer %ld\n", o.expectInit);

    const int channels = static_cast<int>(o.channels);
    // ChannelRefChange is called only when there is at least one channel.
    if (channels > 0)
        std::printf("ChannelRefChange(%d) = %s\n", channels,
                    answerShown(DevResultKind::Scan, device.refAll(channels)).c_str());
    // One flag per channel, each set to 1, so every CollectDevData call asks for all channels.
    std::vector<int> flags(static_cast<std::size_t>(channels), 1);
    for (long k = 0; k < o.scans; ++k)
        std::printf("CollectDevData #%ld = %s\n", k + 1,
                    answerShown(DevResultKind::Scan, device.collect(flags)).c_str());
    for (const std::string& command : o.commands)
        std::printf("DevIOCtrl(\"%s\") = %s\n", command.c_str(),
                    answerShown(DevResultKind::Command, device.command(command.c_str())).c_str());
    // The script runs after the --scan and --cmd steps. Its failure only clears ok, so
    // CleanupDevice and DestroyDeviceCtrl are still called.
    if (!o.scriptPath.empty() && !panel::RunScript(o.scriptPath, device, rtdb, channels, labels, sim, stdout))
        ok = false;

    const int cleanup = device.cleanup();
    std::printf("CleanupDevice = %s\n", answerShown(DevResultKind::Init, cleanup).c_str());
    const int destroy = device.destroy();
    std::printf("DestroyDeviceCtrl = %s\n", answerShown(DevResultKind::Init, destroy).c_str());
    // Success also needs CleanupDevice and DestroyDeviceCtrl to answer 0.
    return ok && cleanup == 0 && destroy == 0;
}

// What the host holds at the end: each channel's last value and the variables.
void printHostState(const panel::PanelRtdb& rtdb, const panel::ChannelLabels& labels)
{
    // Channels that the driver never set have no history and are left out. A channel's name is
    // shown only when the labels list that channel.
    for (int c = 0; c < rtdb.channelCount(); ++c) {
        std::vector<panel::HostValue> history = rtdb.channelHistory(c);
        if (history.empty()) continue;
        std::string name = c < static_cast<int>(labels.names.size()) ? " " + labels.names[c] : "";
        std::printf("channel %d%s = %s (%zu update%s)\n", c, name.c_str(), panel::ShowHostValue(history.back()).c_str(),
                    history.size(), history.size() == 1 ? "" : "s");
    }
    for (const std::string& var : rtdb.variableNames())
        std::printf("variable %s = %s\n", var.c_str(), panel::ShowHostValue(rtdb.variable(var)).c_str());
    std::printf("log lines: %zu\n", panel::logLines().size());
}

}  // namespace

// Exit code 2 is for a command line or blob that cannot be used. Code 1 is for a simulator or
// driver that did not load, or for a run that failed; code 0 is for PASS.
int main(int argc, char** argv)
{
    Options options;
    panel::PanelRtdb rtdb;
    panel::ChannelLabels labels;
    // channelsFromLabels runs after parsing because it needs both --labels and --channels, which
    // may come in any order.
    if (!parseArguments(argc, argv, options, rtdb) || !channelsFromLabels(options, labels)) return 2;

    std::vector<unsigned char> blob;
    if (!readFile(options.blobPath, blob)) {
        std::fprintf(stderr, "panelhost: cannot read %s\n", options.blobPath.c_str());
        return 2;
    }
    std::unique_ptr<panel::SimControl> sim;
    // The simulator is loaded before the driver library, so the PLC descriptions are in place
    // before the driver connects to it.
    if (!loadSimulator(options, sim)) return 1;

    panel::DriverLibrary library(options.driverPath);
    if (!library.loaded()) {
        std::printf("load %s: FAILED (%s)\n", options.driverPath.c_str(), library.error().c_str());
        return 1;
    }
    std::printf("load %s: ok\n", options.driverPath.c_str());

    // Every channel is first created with the default double type. The labels then switch their
    // "string" channels to text, which needs the channels to exist already.
    rtdb.setChannelCount(static_cast<int>(options.channels));
    panel::ApplyChannelTypes(labels, rtdb);
    const bool ok = runDevice(options, blob, library, rtdb, labels, sim.get());
    // The host state is printed whether the run passed or failed.
    printHostState(rtdb, labels);
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
