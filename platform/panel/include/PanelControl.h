// Control side of the panel stand-in: what tests and panelhost use to set up
// and inspect the host functions of VexaHost.h (directory, clock, log).
#pragma once

#include <string>
#include <vector>

namespace panel {

// ---- directory: what Vexa_GetDirectory(0) answers (default: the current one)
void setDirectory(const std::string& directory);
std::string directory();

// ---- clock
// In manual mode Vexa_GetTickCount answers a counter that only advances
// through advanceClock() and Vexa_Sleep (which then returns at once); in real
// mode it counts real milliseconds and Vexa_Sleep waits.
void setManualClock(bool manual);
bool manualClock();
void advanceClock(unsigned int ms);
void setClock(unsigned int ms);
// Every Vexa_Sleep request, in order.
std::vector<unsigned int> sleepRequests();
void clearSleepRequests();

// ---- log
struct LogLine {
    int level = 0;
    std::string function;
    std::string source;
    int line = 0;
    int reserved = 0;
    int kind = 0;
    std::string device;
    std::string text;  // the formatted message
};
std::vector<LogLine> logLines();
void clearLog();
// Also write each line to standard error (panelhost's --verbose).
void setLogEcho(bool echo);
// True when some captured line contains the text (in its message or device).
bool logContains(const std::string& text);

}  // namespace panel
