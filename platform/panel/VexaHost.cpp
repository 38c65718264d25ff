// The panel stand-in's exported host functions and their control side.
#include "VexaHost.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "PanelControl.h"

namespace {

struct HostState {
    std::mutex mutex;
    std::string directory;
    // This flag lets an explicitly set empty directory be told apart from no directory being set.
    bool directorySet = false;
    bool manualClock = false;
    unsigned int manualTicks = 0;
    // This records every requested sleep duration in order, in both clock modes.
    std::vector<unsigned int> sleeps;
    std::vector<panel::LogLine> log;
    bool echo = false;
    // This is set when state() first builds the object, so real-mode ticks count from the first
    // use of the host.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

HostState& state()
{
    static HostState* s = new HostState();  // outlives every static destructor
    return *s;
}

// Keeps the text handed out by Vexa_GetDirectory alive between calls.
thread_local std::string t_directoryText;

std::string currentDirectory()
{
    char buffer[4096];
    // getcwd fails when the path does not fit the buffer, and "." is answered then.
    if (getcwd(buffer, sizeof buffer) == nullptr) return ".";
    return buffer;
}

}  // namespace

extern "C" const char* Vexa_GetDirectory(int which)
{
    (void)which;
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The text is copied under the lock into thread-local storage. The returned pointer stays
    // valid until this thread calls again. The which argument is ignored.
    t_directoryText = s.directorySet ? s.directory : currentDirectory();
    return t_directoryText.c_str();
}

extern "C" unsigned int Vexa_GetTickCount(void)
{
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.manualClock) return s.manualTicks;
    auto elapsed = std::chrono::steady_clock::now() - s.start;
    // Milliseconds since start, truncated to unsigned int, so the value wraps on overflow.
    return static_cast<unsigned int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

extern "C" void Vexa_Sleep(unsigned int ms, int alertable)
{
    (void)alertable;
    HostState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.sleeps.push_back(ms);
        if (s.manualClock) {
            // In manual mode a sleep advances the counter instead of waiting. This lets the
            // caller's timing loops run instantly.
            s.manualTicks += ms;
            return;
        }
    }
    // The wait happens outside the lock, so other threads can use the host while this one sleeps.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

extern "C" int logger_printf(int level, const char* function, const char* source, int line, int reserved, int kind,
                             const char* device, const char* format, ...)
{
    panel::LogLine entry;
    entry.level = level;
    entry.function = function ? function : "";
    entry.source = source ? source : "";
    entry.line = line;
    entry.reserved = reserved;
    entry.kind = kind;
    entry.device = device ? device : "";
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        va_list copy;
        va_copy(copy, args);
        // The first pass formats into a copy of the arguments only to measure the length. The
        // second pass formats into a buffer one byte larger for the NUL, and the extra byte is
        // then trimmed off. A needed of zero or less (an empty result or a format error) leaves
        // the text empty.
        int needed = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (needed > 0) {
            entry.text.resize(static_cast<std::size_t>(needed) + 1);
            std::vsnprintf(&entry.text[0], entry.text.size(), format, args);
            entry.text.resize(static_cast<std::size_t>(needed));
        }
        va_end(args);
    }
    HostState& s = state();
    // Formatting is done before taking the lock. Echo and append happen under it, so echoed lines
    // from different threads do not interleave.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.echo) {
        std::fprintf(stderr, "[log %d %s %s:%d kind %d dev %s] %s\n", entry.level, entry.function.c_str(),
                     entry.source.c_str(), entry.line, entry.kind, entry.device.c_str(), entry.text.c_str());
    }
    s.log.push_back(std::move(entry));
    return 0;
}

namespace panel {

void setDirectory(const std::string& directory)
{
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.directory = directory;
    s.directorySet = true;
}

std::string directory()
{
    // This goes through the exported function, so it answers exactly what a driver would see.
    return Vexa_GetDirectory(0);
}

void setManualClock(bool manual)
{
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Switching modes leaves manualTicks as it is, so returning to manual mode resumes the old
    // count.
    s.manualClock = manual;
}

bool manualClock()
{
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.manualClock;
}

void advanceClock(unsigned int ms)
{
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // This advances the counter in either mode, but the counter is only answered in manual mode.
    s.manualTicks += ms;
}

void setClock(unsigned int ms)
{
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.manualTicks = ms;
}

std::vector<unsigned int> sleepRequests()
{
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // This returns a copy, taken under the lock.
    return s.sleeps;
}

void clearSleepRequests()
{
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sleeps.clear();
}

std::vector<LogLine> logLines()
{
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.log;
}

void clearLog()
{
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.log.clear();
}

void setLogEcho(bool echo)
{
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = echo;
}

bool logContains(const std::string& text)
{
    HostState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const LogLine& line : s.log) {
        // A match may be in the message, the device or the function name. The source file name is
        // not searched.
        if (line.text.find(text) != std::string::npos || line.device.find(text) != std::string::npos ||
            line.function.find(text) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace panel
