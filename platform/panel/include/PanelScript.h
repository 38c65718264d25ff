// panelhost's scripted mode: a small text script that drives one device the
// way the panel's run time and its scripts would (scans, channel writes,
// device commands, host variables) and, with the simulated AGLink library,
// changes and reads the simulated PLC's values. It prints a short trace.
//
// Script lines (blank lines and lines starting with "#" are skipped):
//   echo TEXT                 print a heading
//   plc NAME                  the simulated PLC that plc-set / plc-get address
//   labels FILE               channel names and types from the "channel PATH
//                             [string]" lines of FILE (relative to the script);
//                             it must list as many channels as the device has
//   type CH int|double|string the host type of channel CH (0-based)
//   var int|double|string NAME VALUE   define a host variable
//   scan [N]                  CollectDevData N times (default 1), every channel
//                             flagged; prints the channels, marking changes
//                             (the others "unchanged" after an answer of 0 or
//                             6, "not read" after any other answer)
//   write CH VALUE            WriteChannel of channel CH with its host type
//   cmd TEXT                  DevIOCtrl(TEXT); prints its answer and, for the
//                             device commands it knows, the arguments by name
//   show NAME...              print host variables (result variables of the
//                             last command with the text of their code)
//   plc-set PATH VALUE        change a value inside the simulated PLC
//   plc-get PATH...           print values of the simulated PLC
//   plc-online 0|1            take the simulated PLC off line / back on line
//   expect-var NAME VALUE, expect-channel CH VALUE, expect-plc PATH VALUE,
//   expect-answer CODE        check the last values / the last answer; a
//                             mismatch is printed with its script line and
//                             fails the script
// Every answer is printed with its text (DriverAnswers.h).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace panel {

class PanelDevice;
class PanelRtdb;
struct HostValue;

// The control functions of the simulated AGLink library (AGLink40Sim.h),
// opened by path. The driver must load the same file for both to share one
// simulator.
class SimControl {
public:
    explicit SimControl(const std::string& path);
    ~SimControl();
    SimControl(const SimControl&) = delete;
    SimControl& operator=(const SimControl&) = delete;

    bool loaded() const { return m_load != nullptr && m_set != nullptr && m_get != nullptr && m_online != nullptr; }
    const std::string& error() const { return m_error; }

    // 0, or the simulator's code with its message in error.
    int loadPlcFile(const std::string& file, std::string& error);
    int setTagValue(const std::string& plc, const std::string& path, const std::string& value);
    bool getTagValue(const std::string& plc, const std::string& path, std::string& value);
    int setPlcOnline(const std::string& plc, bool online);

private:
    typedef int (*LoadFn)(const char*, char*, int);
    typedef int (*SetFn)(const char*, const char*, const char*);
    typedef int (*GetFn)(const char*, const char*, char*, int, int*);
    typedef int (*OnlineFn)(const char*, int);
    void* m_handle = nullptr;
    LoadFn m_load = nullptr;
    SetFn m_set = nullptr;
    GetFn m_get = nullptr;
    OnlineFn m_online = nullptr;
    std::string m_error;
};

// The device's channels as a labels file lists them: the "channel PATH
// [string]" lines (in channel order) and the "plc NAME" line of a device
// description such as demo/plant.tags.
struct ChannelLabels {
    std::string plc;
    std::vector<std::string> names;
    std::vector<bool> text;  // a "string" channel: the host holds it as text
};

// A host value as the trace shows it: a number, a quoted text, or "(none)".
std::string ShowHostValue(const HostValue& value);

// Reads a labels file; false with error set when it cannot be read.
bool ReadChannelLabels(const std::string& path, ChannelLabels& labels, std::string& error);

// Gives the host database the channels' host types: text, or double.
void ApplyChannelTypes(const ChannelLabels& labels, PanelRtdb& rtdb);

// Runs the script file against an initialised device with the given number
// of channels (all referenced), named by labels (which may be empty). sim may
// be null (plc-* lines then fail). Answers true when every line ran and every
// expectation held.
bool RunScript(const std::string& file, PanelDevice& device, PanelRtdb& rtdb, int channels, const ChannelLabels& labels,
               SimControl* sim, std::FILE* out);

}  // namespace panel
