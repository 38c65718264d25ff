// panelhost's scripted mode (see PanelScript.h).
#include "PanelScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "DevResult.h"
#include "PanelDriver.h"
#include "PanelRtdb.h"

namespace panel {

SimControl::SimControl(const std::string& path)
{
    m_handle = dlopen(path.c_str(), RTLD_NOW);
    if (m_handle == nullptr) {
        const char* e = dlerror();
        m_error = e != nullptr ? e : "dlopen failed";
        return;
    }
    m_load = reinterpret_cast<LoadFn>(dlsym(m_handle, "SIM_LoadPlcFile"));
    m_set = reinterpret_cast<SetFn>(dlsym(m_handle, "SIM_SetTagValue"));
    m_get = reinterpret_cast<GetFn>(dlsym(m_handle, "SIM_GetTagValue"));
    if (!loaded()) m_error = "not the simulated AGLink library (no SIM_ functions)";
}

SimControl::~SimControl()
{
    if (m_handle != nullptr) dlclose(m_handle);
}

int SimControl::loadPlcFile(const std::string& file, std::string& error)
{
    if (!loaded()) return -1;
    char buffer[512] = {0};
    int r = m_load(file.c_str(), buffer, sizeof buffer);
    error = buffer;
    return r;
}

int SimControl::setTagValue(const std::string& plc, const std::string& path, const std::string& value)
{
    return loaded() ? m_set(plc.c_str(), path.c_str(), value.c_str()) : -1;
}

bool SimControl::getTagValue(const std::string& plc, const std::string& path, std::string& value)
{
    if (!loaded()) return false;
    std::vector<char> buffer(1024);
    int length = 0;
    if (m_get(plc.c_str(), path.c_str(), buffer.data(), static_cast<int>(buffer.size()), &length) != 0) return false;
    value.assign(buffer.data(), static_cast<size_t>(length));
    return true;
}

namespace {

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The first word of text, and the trimmed rest.
std::string firstWord(const std::string& text, std::string& rest)
{
    std::string t = trim(text);
    size_t sp = t.find_first_of(" \t");
    if (sp == std::string::npos) {
        rest.clear();
        return t;
    }
    rest = trim(t.substr(sp));
    return t.substr(0, sp);
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool parseInt(const std::string& text, long& out)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

bool parseDouble(const std::string& text, double& out)
{
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(out);
}

bool parseType(const std::string& text, DATATYPE& type)
{
    if (text == "int")
        type = DATATYPE_INT;
    else if (text == "double")
        type = DATATYPE_DOUBLE;
    else if (text == "string")
        type = DATATYPE_STRING;
    else
        return false;
    return true;
}

std::string show(const HostValue& v)
{
    char buf[64];
    switch (v.type) {
        case DATATYPE_INT:
            std::snprintf(buf, sizeof buf, "%d", v.i);
            return buf;
        case DATATYPE_DOUBLE:
            std::snprintf(buf, sizeof buf, "%g", v.d);
            return buf;
        case DATATYPE_STRING:
            return "\"" + v.s + "\"";
        default:
            return "(none)";
    }
}

// A host value against the text of an expectation.
bool matches(const HostValue& v, const std::string& expected)
{
    if (v.type == DATATYPE_STRING) return v.s == expected;
    double d = 0;
    if (!parseDouble(expected, d)) return false;
    return (v.type == DATATYPE_INT ? v.i : v.d) == d;
}

class Runner {
public:
    Runner(PanelDevice& device, PanelRtdb& rtdb, int channels, SimControl* sim, std::FILE* out, std::string dir)
        : m_device(device), m_rtdb(rtdb), m_channels(channels), m_sim(sim), m_out(out), m_dir(std::move(dir)),
          m_labels(static_cast<size_t>(channels > 0 ? channels : 0))
    {}

    bool line(const std::string& text, std::string& error);
    int failures() const { return m_failures; }

private:
    // One script command: its arguments (the line after the command word);
    // false with error set when they are malformed.
    using Handler = bool (Runner::*)(const std::string& args, std::string& error);
    static const std::map<std::string, Handler>& handlers();

    bool labels(const std::string& file, std::string& error);
    void scan(long times);
    bool cmdEcho(const std::string& args, std::string& error);
    bool cmdPlc(const std::string& args, std::string& error);
    bool cmdType(const std::string& args, std::string& error);
    bool cmdVar(const std::string& args, std::string& error);
    bool cmdScan(const std::string& args, std::string& error);
    bool cmdWrite(const std::string& args, std::string& error);
    bool cmdCommand(const std::string& args, std::string& error);
    bool cmdShow(const std::string& args, std::string& error);
    bool cmdPlcSet(const std::string& args, std::string& error);
    bool cmdPlcGet(const std::string& args, std::string& error);
    bool cmdExpectVar(const std::string& args, std::string& error);
    bool cmdExpectChannel(const std::string& args, std::string& error);
    bool cmdExpectPlc(const std::string& args, std::string& error);
    bool cmdExpectAnswer(const std::string& args, std::string& error);
    std::string label(int ch) const
    {
        std::string l = ch < static_cast<int>(m_labels.size()) ? m_labels[static_cast<size_t>(ch)] : "";
        return l.empty() ? "channel " + std::to_string(ch) : l;
    }
    void check(bool ok, const std::string& what)
    {
        if (!ok) {
            ++m_failures;
            std::fprintf(m_out, "   MISMATCH: %s\n", what.c_str());
        }
    }

    PanelDevice& m_device;
    PanelRtdb& m_rtdb;
    int m_channels;
    SimControl* m_sim;
    std::FILE* m_out;
    std::string m_dir;
    std::string m_plc;
    std::vector<std::string> m_labels;
    int m_scans = 0;
    int m_lastAnswer = 0;
    int m_failures = 0;
};

bool Runner::labels(const std::string& file, std::string& error)
{
    std::string path = !file.empty() && file[0] == '/' ? file : m_dir + "/" + file;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string l;
    int ch = 0;
    while (std::getline(in, l)) {
        std::vector<std::string> w = words(l);
        if (w.size() >= 2 && w[0] == "plc" && m_plc.empty()) m_plc = w[1];
        if (w.size() < 2 || w[0] != "channel") continue;
        if (ch < m_channels) {
            m_labels[static_cast<size_t>(ch)] = w[1];
            bool text = w.size() >= 3 && w[2] == "string";
            m_rtdb.setChannelType(ch, text ? DATATYPE_STRING : DATATYPE_DOUBLE);
        }
        ++ch;
    }
    return true;
}

void Runner::scan(long times)
{
    std::vector<HostValue> before;
    for (int c = 0; c < m_channels; ++c) {
        std::vector<HostValue> h = m_rtdb.channelHistory(c);
        before.push_back(h.empty() ? HostValue() : h.back());
    }
    std::vector<int> flags(static_cast<size_t>(m_channels), 1);
    int answer = 0;
    for (long k = 0; k < times; ++k) {
        answer = m_device.collect(flags);
        ++m_scans;
    }
    m_lastAnswer = answer;
    std::fprintf(m_out, "-- scan #%d: CollectDevData = %d (%s)\n", m_scans, answer,
                 DevResultText(DevResultKind::Scan, answer));
    // Every channel the first time it has a value; afterwards only changes.
    int unchanged = 0;
    for (int c = 0; c < m_channels; ++c) {
        std::vector<HostValue> h = m_rtdb.channelHistory(c);
        if (h.empty()) {
            std::fprintf(m_out, "   [%d] %-28s (no value yet)\n", c, label(c).c_str());
            continue;
        }
        const HostValue& now = h.back();
        const HostValue& was = before[static_cast<size_t>(c)];
        if (was.type == DATATYPE_NONE)
            std::fprintf(m_out, "   [%d] %-28s = %s\n", c, label(c).c_str(), show(now).c_str());
        else if (was == now)
            ++unchanged;
        else
            std::fprintf(m_out, "   [%d] %-28s = %-12s (was %s)\n", c, label(c).c_str(), show(now).c_str(),
                         show(was).c_str());
    }
    if (unchanged > 0) std::fprintf(m_out, "   (%d channel%s unchanged)\n", unchanged, unchanged == 1 ? "" : "s");
}

const std::map<std::string, Runner::Handler>& Runner::handlers()
{
    static const std::map<std::string, Handler> table = {
        {"echo", &Runner::cmdEcho},
        {"plc", &Runner::cmdPlc},
        {"labels", &Runner::labels},
        {"type", &Runner::cmdType},
        {"var", &Runner::cmdVar},
        {"scan", &Runner::cmdScan},
        {"write", &Runner::cmdWrite},
        {"cmd", &Runner::cmdCommand},
        {"show", &Runner::cmdShow},
        {"plc-set", &Runner::cmdPlcSet},
        {"plc-get", &Runner::cmdPlcGet},
        {"expect-var", &Runner::cmdExpectVar},
        {"expect-channel", &Runner::cmdExpectChannel},
        {"expect-plc", &Runner::cmdExpectPlc},
        {"expect-answer", &Runner::cmdExpectAnswer},
    };
    return table;
}

bool Runner::line(const std::string& text, std::string& error)
{
    std::string rest;
    const std::string word = firstWord(text, rest);
    if (word.empty() || word[0] == '#') return true;
    const auto it = handlers().find(word);
    if (it == handlers().end()) {
        error = "unknown script command " + word;
        return false;
    }
    return (this->*(it->second))(rest, error);
}

bool Runner::cmdEcho(const std::string& args, std::string&)
{
    std::fprintf(m_out, "\n== %s\n", args.c_str());
    return true;
}

bool Runner::cmdPlc(const std::string& args, std::string&)
{
    m_plc = args;
    return true;
}

bool Runner::cmdType(const std::string& args, std::string& error)
{
    std::vector<std::string> w = words(args);
    long ch = 0;
    DATATYPE t;
    if (w.size() != 2 || !parseInt(w[0], ch) || ch < 0 || ch >= m_channels || !parseType(w[1], t)) {
        error = "type CH int|double|string";
        return false;
    }
    m_rtdb.setChannelType(static_cast<int>(ch), t);
    return true;
}

bool Runner::cmdVar(const std::string& args, std::string& error)
{
    std::string name, value;
    std::string kind = firstWord(args, name);
    name = firstWord(name, value);
    DATATYPE t;
    double d = 0;
    if (name.empty() || !parseType(kind, t) || (t != DATATYPE_STRING && !parseDouble(value, d))) {
        error = "var int|double|string NAME VALUE";
        return false;
    }
    if (t == DATATYPE_STRING)
        m_rtdb.defineString(name, value);
    else if (t == DATATYPE_INT)
        m_rtdb.defineInt(name, static_cast<int>(d));
    else
        m_rtdb.defineDouble(name, d);
    return true;
}

bool Runner::cmdScan(const std::string& args, std::string& error)
{
    long times = 1;
    if (!args.empty() && (!parseInt(args, times) || times < 1 || times > 100000)) {
        error = "scan [N]";
        return false;
    }
    scan(times);
    return true;
}

bool Runner::cmdWrite(const std::string& args, std::string& error)
{
    std::string value;
    std::string chText = firstWord(args, value);
    long ch = 0;
    if (!parseInt(chText, ch) || ch < 0 || ch >= m_channels) {
        error = "write CH VALUE";
        return false;
    }
    HostValue cur = m_rtdb.channel(static_cast<int>(ch));
    int answer = 0;
    if (cur.type == DATATYPE_STRING) {
        std::string copy = value;
        answer = m_device.write(static_cast<int>(ch), DATATYPE_STRING, &copy[0]);
    } else {
        double d = 0;
        if (!parseDouble(value, d)) {
            error = "write CH NUMBER";
            return false;
        }
        if (cur.type == DATATYPE_INT) {
            int n = static_cast<int>(d);
            answer = m_device.write(static_cast<int>(ch), DATATYPE_INT, &n);
        } else {
            answer = m_device.write(static_cast<int>(ch), DATATYPE_DOUBLE, &d);
        }
    }
    m_lastAnswer = answer;
    std::fprintf(m_out, "-- write [%ld] %s := %s  ->  WriteChannel = %d (%s)\n", ch,
                 label(static_cast<int>(ch)).c_str(), value.c_str(), answer,
                 DevResultText(DevResultKind::Write, answer));
    return true;
}

bool Runner::cmdCommand(const std::string& args, std::string&)
{
    m_lastAnswer = m_device.command(args.c_str());
    std::fprintf(m_out, "-- DevIOCtrl(\"%s\") = %d (%s)\n", args.c_str(), m_lastAnswer,
                 DevResultText(DevResultKind::Command, m_lastAnswer));
    return true;
}

bool Runner::cmdShow(const std::string& args, std::string&)
{
    std::string shown;
    for (const std::string& n : words(args)) {
        if (!shown.empty()) shown += ", ";
        shown += n + " = " + show(m_rtdb.variable(n));
    }
    std::fprintf(m_out, "   %s\n", shown.c_str());
    return true;
}

bool Runner::cmdPlcSet(const std::string& args, std::string& error)
{
    std::string value;
    std::string path = firstWord(args, value);
    if (m_sim == nullptr || path.empty() || m_plc.empty()) {
        error = "plc-set needs the simulator, a PLC name (plc NAME) and PATH VALUE";
        return false;
    }
    int r = m_sim->setTagValue(m_plc, path, value);
    std::fprintf(m_out, "-- in the PLC: %s := %s%s\n", path.c_str(), value.c_str(), r == 0 ? "" : "  (refused)");
    check(r == 0, "plc-set " + path);
    return true;
}

bool Runner::cmdPlcGet(const std::string& args, std::string& error)
{
    if (m_sim == nullptr || m_plc.empty()) {
        error = "plc-get needs the simulator and a PLC name (plc NAME)";
        return false;
    }
    std::string shown;
    for (const std::string& p : words(args)) {
        std::string v;
        if (!m_sim->getTagValue(m_plc, p, v)) v = "(unknown)";
        if (!shown.empty()) shown += ", ";
        shown += p + " = " + v;
    }
    std::fprintf(m_out, "   in the PLC: %s\n", shown.c_str());
    return true;
}

bool Runner::cmdExpectVar(const std::string& args, std::string&)
{
    std::string value;
    std::string name = firstWord(args, value);
    check(matches(m_rtdb.variable(name), value), name + " is " + show(m_rtdb.variable(name)) + ", not " + value);
    return true;
}

bool Runner::cmdExpectChannel(const std::string& args, std::string& error)
{
    std::string value;
    long ch = 0;
    if (!parseInt(firstWord(args, value), ch) || ch < 0 || ch >= m_channels) {
        error = "expect-channel CH VALUE";
        return false;
    }
    HostValue v = m_rtdb.channel(static_cast<int>(ch));
    check(matches(v, value), label(static_cast<int>(ch)) + " is " + show(v) + ", not " + value);
    return true;
}

bool Runner::cmdExpectPlc(const std::string& args, std::string&)
{
    std::string value;
    std::string path = firstWord(args, value);
    std::string v;
    if (m_sim == nullptr || !m_sim->getTagValue(m_plc, path, v)) v = "(unknown)";
    check(v == value, path + " is " + v + " in the PLC, not " + value);
    return true;
}

bool Runner::cmdExpectAnswer(const std::string& args, std::string& error)
{
    long code = 0;
    if (!parseInt(args, code)) {
        error = "expect-answer CODE";
        return false;
    }
    check(m_lastAnswer == code, "answer " + std::to_string(m_lastAnswer) + ", not " + args);
    return true;
}

}  // namespace

bool RunScript(const std::string& file, PanelDevice& device, PanelRtdb& rtdb, int channels, SimControl* sim,
               std::FILE* out)
{
    std::ifstream in(file);
    if (!in) {
        std::fprintf(out, "script %s: cannot read\n", file.c_str());
        return false;
    }
    size_t slash = file.rfind('/');
    Runner runner(device, rtdb, channels, sim, out, slash == std::string::npos ? "." : file.substr(0, slash));
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::string error;
        if (!runner.line(text, error)) {
            std::fprintf(out, "script %s:%d: %s\n", file.c_str(), number, error.c_str());
            return false;
        }
    }
    if (runner.failures() != 0) std::fprintf(out, "script: %d expectation(s) not met\n", runner.failures());
    return runner.failures() == 0;
}

}  // namespace panel
