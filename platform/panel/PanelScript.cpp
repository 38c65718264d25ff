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

#include "DriverAnswers.h"
#include "PanelDriver.h"
#include "PanelRtdb.h"

namespace panel {

SimControl::SimControl(const std::string& path)
{
    // The simulator library is loaded into this process. Its four SIM_ entry points are looked up
    // only when dlopen succeeds.
    m_handle = dlopen(path.c_str(), RTLD_NOW);
    if (m_handle == nullptr) {
        const char* e = dlerror();
        m_error = e != nullptr ? e : "dlopen failed";
        return;
    }
    m_load = reinterpret_cast<LoadFn>(dlsym(m_handle, "SIM_LoadPlcFile"));
    m_set = reinterpret_cast<SetFn>(dlsym(m_handle, "SIM_SetTagValue"));
    m_get = reinterpret_cast<GetFn>(dlsym(m_handle, "SIM_GetTagValue"));
    m_online = reinterpret_cast<OnlineFn>(dlsym(m_handle, "SIM_SetPlcOnline"));
    if (!loaded()) m_error = "not the simulated AGLink library (no SIM_ functions)";
}

SimControl::~SimControl()
{
    if (m_handle != nullptr) dlclose(m_handle);
}

int SimControl::loadPlcFile(const std::string& file, std::string& error)
{
    if (!loaded()) return -1;
    // The zeroed 512-byte buffer yields an empty error text when the library writes nothing. The
    // text is copied whatever the result code.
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
    // Tag values longer than the 1024-byte buffer cannot be returned in full.
    std::vector<char> buffer(1024);
    int length = 0;
    if (m_get(plc.c_str(), path.c_str(), buffer.data(), static_cast<int>(buffer.size()), &length) != 0) return false;
    // The value is taken from the length the library reports, so the buffer does not need a
    // terminating NUL.
    value.assign(buffer.data(), static_cast<size_t>(length));
    return true;
}

int SimControl::setPlcOnline(const std::string& plc, bool online)
{
    return loaded() ? m_online(plc.c_str(), online ? 1 : 0) : -1;
}

namespace {

std::string trim(const std::string& s)
{
    // Carriage returns are trimmed too, so scripts with CRLF line endings parse the same way after
    // getline. An all-blank line gives an empty string.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The first word of text, and the trimmed rest.
std::string firstWord(const std::string& text, std::string& rest)
{
    std::string t = trim(text);
    // For example, "  var int x 5 " yields the word "var" and the rest "int x 5".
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
    // errno is cleared first so that an out-of-range value (ERANGE) is detected. The whole text
    // must be consumed, so "12" passes while "12x" and "12 " fail. strtol skips leading blanks, so
    // " 12" passes.
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

bool parseDouble(const std::string& text, double& out)
{
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // Overflow to HUGE_VAL, and the texts "inf" and "nan", are rejected by isfinite. Underflow is
    // accepted.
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

// A host value against the text of an expectation.
bool matches(const HostValue& v, const std::string& expected)
{
    // Strings are compared exactly, without quotes. Numbers are compared as doubles, so an int 3
    // matches "3", "3.0" and "3e0".
    if (v.type == DATATYPE_STRING) return v.s == expected;
    double d = 0;
    if (!parseDouble(expected, d)) return false;
    return (v.type == DATATYPE_INT ? v.i : v.d) == d;
}

// A list of texts split at sep, each trimmed.
std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type end = text.find(sep, start);
        // Empty parts are kept: "a,,b" gives "a", "", "b", and an empty text gives one empty part.
        parts.push_back(trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The device commands whose arguments the trace names. Entry commands take
// "tag, variable/value, result" entries separated by ";"; the others one list
// whose last argument is the result variable.
struct KnownCommand {
    const char* name;
    // When true, the arguments are several entries split at ";", each named by the same list.
    bool entries;
    // Tells DevResultText how to explain the integer later found in a result variable.
    DevResultKind result;
    // Comma-separated names, matched to the given arguments position by position. The last name is
    // always the result variable.
    const char* arguments;
};

constexpr KnownCommand kKnownCommands[] = {
    {"ReadTag", true, DevResultKind::Entry, "tag, variable, result"},
    {"WriteTag", true, DevResultKind::Entry, "tag, value, result"},
    {"SetChlTag", false, DevResultKind::Command, "first channel, count, offset, dimension, result"},
    {"SetChlTagEx", false, DevResultKind::Command, "first channel, count, index value, dimension, result"},
    {"SetChlTagString", false, DevResultKind::Command, "channel, tag path, result"},
    {"SetChlTagStrs", false, DevResultKind::Command, "first channel, count, level, member name, result"},
    {"SetChlTagStrsEx", false, DevResultKind::Command,
     "first channel, count, old text, new text, delimiter characters, result"},
    {"SetRackSlot", false, DevResultKind::Command, "rack, slot, result"},
    {"SetPlcIP", false, DevResultKind::Command, "IP address, port, result"},
};

const KnownCommand* knownCommand(const std::string& name)
{
    for (const KnownCommand& c : kKnownCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// "first channel 5, count 3, ..." for the arguments, or what was expected
// when their number differs.
std::string namedArguments(const std::vector<std::string>& names, const std::vector<std::string>& values)
{
    std::string text;
    if (names.size() != values.size()) {
        // For example, "SetRackSlot(0)" prints "1 argument(s) given, 3 expected: rack, slot,
        // result". The address comparison leaves the comma off the last name, which works because
        // n refers to the vector's own elements.
        text = std::to_string(values.size()) + " argument(s) given, " + std::to_string(names.size()) + " expected:";
        for (const std::string& n : names) text += " " + n + (&n == &names.back() ? "" : ",");
        return text;
    }
    // For example, names rack, slot, result with values 0, 2, r give "rack 0, slot 2, result r".
    for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i] + " " + values[i];
    return text;
}

class Runner {
public:
    Runner(PanelDevice& device, PanelRtdb& rtdb, int channels, const ChannelLabels& labels, SimControl* sim,
           std::FILE* out, std::string file)
        : m_device(device), m_rtdb(rtdb), m_channels(channels), m_sim(sim), m_out(out), m_file(std::move(file)),
          m_plc(labels.plc), m_labels(labels.names)
    {
        // "scripts/a.txt" gives the directory "scripts" and the short name "a.txt", and a bare
        // "a.txt" gives ".". A file at the root such as "/a.txt" gives an empty directory, so a
        // relative labels path there becomes "/NAME".
        std::size_t slash = m_file.rfind('/');
        m_dir = slash == std::string::npos ? "." : m_file.substr(0, slash);
        m_shortName = slash == std::string::npos ? m_file : m_file.substr(slash + 1);
    }

    // Runs one line of the script (number is its line number).
    bool line(int number, const std::string& text, std::string& error);
    int expectations() const { return m_expectations; }
    int failures() const { return m_failures; }

private:
    // Each handler receives the trimmed text after the command word. It returns false, with error
    // set, only for a malformed line.
    typedef bool (Runner::*Step)(const std::string& rest, std::string& error);
    struct Word {
        const char* word;
        Step step;
    };
    static const Word kWords[];

    bool echo(const std::string& rest, std::string& error);
    bool plc(const std::string& rest, std::string& error);
    bool labels(const std::string& rest, std::string& error);
    bool type(const std::string& rest, std::string& error);
    bool var(const std::string& rest, std::string& error);
    bool scan(const std::string& rest, std::string& error);
    bool write(const std::string& rest, std::string& error);
    bool cmd(const std::string& rest, std::string& error);
    bool showVariables(const std::string& rest, std::string& error);
    bool plcSet(const std::string& rest, std::string& error);
    bool plcGet(const std::string& rest, std::string& error);
    bool plcOnline(const std::string& rest, std::string& error);
    bool expectVar(const std::string& rest, std::string& error);
    bool expectChannel(const std::string& rest, std::string& error);
    bool expectPlc(const std::string& rest, std::string& error);
    bool expectAnswer(const std::string& rest, std::string& error);

    void printScan(const std::vector<HostValue>& before, int answer);
    void nameArguments(const KnownCommand& command, const std::string& arguments);
    bool channelNumber(const std::string& text, long& ch) const
    {
        // Accepts 0 to m_channels-1 written as a whole decimal number.
        return parseInt(text, ch) && ch >= 0 && ch < m_channels;
    }
    std::string label(int ch) const
    {
        // Channels without a label, or beyond the labels list, are shown as "channel N".
        std::string l = ch < static_cast<int>(m_labels.size()) ? m_labels[static_cast<size_t>(ch)] : "";
        return l.empty() ? "channel " + std::to_string(ch) : l;
    }
    // An expectation (or a step that must succeed) of the current line.
    void check(bool ok, const std::string& what)
    {
        // Every call counts as one expectation. A failure is printed with the current line, and
        // the script goes on.
        ++m_expectations;
        if (ok) return;
        ++m_failures;
        std::fprintf(m_out, "   MISMATCH at %s:%d (%s): %s\n", m_shortName.c_str(), m_lineNumber, m_lineText.c_str(),
                     what.c_str());
    }

    PanelDevice& m_device;
    PanelRtdb& m_rtdb;
    int m_channels;
    SimControl* m_sim;
    std::FILE* m_out;
    std::string m_file;
    std::string m_dir;
    std::string m_shortName;
    std::string m_plc;
    std::vector<std::string> m_labels;
    // Cleared by every cmd and filled by nameArguments. show uses it to explain the integer codes
    // in these variables.
    std::map<std::string, DevResultKind> m_results;  // result variables of the last command
    int m_lineNumber = 0;
    std::string m_lineText;
    int m_scans = 0;
    // Set by scan, write and cmd; expect-answer compares against it. It is 0 before any of them
    // runs.
    int m_lastAnswer = 0;
    int m_expectations = 0;
    int m_failures = 0;
};

// Words are matched against the whole first word of a line, so "plc" never catches "plc-set".
const Runner::Word Runner::kWords[] = {
    {"echo", &Runner::echo},
    {"plc", &Runner::plc},
    {"labels", &Runner::labels},
    {"type", &Runner::type},
    {"var", &Runner::var},
    {"scan", &Runner::scan},
    {"write", &Runner::write},
    {"cmd", &Runner::cmd},
    {"show", &Runner::showVariables},
    {"plc-set", &Runner::plcSet},
    {"plc-get", &Runner::plcGet},
    {"plc-online", &Runner::plcOnline},
    {"expect-var", &Runner::expectVar},
    {"expect-channel", &Runner::expectChannel},
    {"expect-plc", &Runner::expectPlc},
    {"expect-answer", &Runner::expectAnswer},
};

bool Runner::line(int number, const std::string& text, std::string& error)
{
    std::string rest;
    const std::string word = firstWord(text, rest);
    // Blank lines and lines starting with "#" are skipped before the line number and text are
    // recorded.
    if (word.empty() || word[0] == '#') return true;
    m_lineNumber = number;
    m_lineText = trim(text);
    for (const Word& w : kWords)
        if (word == w.word) return (this->*w.step)(rest, error);
    error = "unknown script command " + word;
    return false;
}

bool Runner::echo(const std::string& rest, std::string&)
{
    std::fprintf(m_out, "\n== %s\n", rest.c_str());
    return true;
}

bool Runner::plc(const std::string& rest, std::string&)
{
    m_plc = rest;
    return true;
}

bool Runner::labels(const std::string& rest, std::string& error)
{
    // A relative labels path is taken from the script's directory, not from the working directory.
    std::string path = !rest.empty() && rest[0] == '/' ? rest : m_dir + "/" + rest;
    ChannelLabels read;
    if (!ReadChannelLabels(path, read, error)) return false;
    // The labels file must list exactly as many channels as the device has.
    if (static_cast<int>(read.names.size()) != m_channels) {
        error = "labels " + rest + ": lists " + std::to_string(read.names.size()) + " channels, the device has " +
                std::to_string(m_channels);
        return false;
    }
    ApplyChannelTypes(read, m_rtdb);
    m_labels = read.names;
    // A PLC name already set, by the plc command or an earlier labels file, takes precedence over
    // the file's own.
    if (m_plc.empty()) m_plc = read.plc;
    return true;
}

bool Runner::type(const std::string& rest, std::string& error)
{
    std::vector<std::string> w = words(rest);
    long ch = 0;
    DATATYPE t;
    if (w.size() != 2 || !channelNumber(w[0], ch) || !parseType(w[1], t)) {
        error = "type CH int|double|string";
        return false;
    }
    m_rtdb.setChannelType(static_cast<int>(ch), t);
    return true;
}

bool Runner::var(const std::string& rest, std::string& error)
{
    std::string name, value;
    // "int x 5" splits into the kind "int", the name "x" and the value "5". A string value is the
    // whole trimmed rest, so it may contain spaces or be empty.
    std::string kind = firstWord(rest, name);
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

bool Runner::scan(const std::string& rest, std::string& error)
{
    long times = 1;
    // Without an argument the device is scanned once; N must be between 1 and 100000.
    if (!rest.empty() && (!parseInt(rest, times) || times < 1 || times > 100000)) {
        error = "scan [N]";
        return false;
    }
    std::vector<HostValue> before;
    // Snapshots each channel's last written value before scanning. A channel with no history gets
    // a default HostValue, which printScan treats as "first value".
    for (int c = 0; c < m_channels; ++c) {
        std::vector<HostValue> h = m_rtdb.channelHistory(c);
        before.push_back(h.empty() ? HostValue() : h.back());
    }
    std::vector<int> flags(static_cast<size_t>(m_channels), 1);
    int answer = 0;
    // Only the last answer of a repeated scan is kept and printed.
    for (long k = 0; k < times; ++k) {
        answer = m_device.collect(flags);
        ++m_scans;
    }
    m_lastAnswer = answer;
    printScan(before, answer);
    return true;
}

// Every channel the first time it has a value; afterwards only changes. After
// a scan that read its group (answer 0, or 6 when one of its channels read as
// failed) the channels it did not change are unchanged; after any other
// answer they were not read.
void Runner::printScan(const std::vector<HostValue>& before, int answer)
{
    std::fprintf(m_out, "-- scan #%d: CollectDevData = %s\n", m_scans,
                 answerShown(DevResultKind::Scan, answer).c_str());
    int same = 0;
    for (int c = 0; c < m_channels; ++c) {
        std::vector<HostValue> h = m_rtdb.channelHistory(c);
        if (h.empty()) {
            std::fprintf(m_out, "   [%d] %-28s (no value yet)\n", c, label(c).c_str());
            continue;
        }
        const HostValue& now = h.back();
        const HostValue& was = before[static_cast<size_t>(c)];
        // The comparison uses the last values the driver wrote. A channel written with the same
        // value again counts as the same, even if an earlier store was rejected.
        if (was.type == DATATYPE_NONE)
            std::fprintf(m_out, "   [%d] %-28s = %s\n", c, label(c).c_str(), ShowHostValue(now).c_str());
        else if (was == now)
            ++same;
        else
            std::fprintf(m_out, "   [%d] %-28s = %-12s (was %s)\n", c, label(c).c_str(), ShowHostValue(now).c_str(),
                         ShowHostValue(was).c_str());
    }
    if (same > 0)
        std::fprintf(m_out, "   (%d channel%s %s)\n", same, same == 1 ? "" : "s",
                     answer == DevResult::kOk || answer == DevResult::Scan::kValueError ? "unchanged" : "not read");
}

bool Runner::write(const std::string& rest, std::string& error)
{
    std::string value;
    std::string chText = firstWord(rest, value);
    long ch = 0;
    if (!channelNumber(chText, ch)) {
        error = "write CH VALUE";
        return false;
    }
    HostValue cur = m_rtdb.channel(static_cast<int>(ch));
    int answer = 0;
    // The type sent to the driver follows the channel's current host type. The string is copied so
    // the driver receives a writable buffer, and an int channel gets the number truncated ("2.9"
    // sends 2).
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
    std::fprintf(m_out, "-- write [%ld] %s := %s  ->  WriteChannel = %s\n", ch, label(static_cast<int>(ch)).c_str(),
                 value.c_str(), answerShown(DevResultKind::Write, answer).c_str());
    return true;
}

bool Runner::cmd(const std::string& rest, std::string&)
{
    // The first "(" and the last ")" bound the arguments, so "SetRackSlot(0, 2, r)" gives the name
    // SetRackSlot and the arguments "0, 2, r".
    std::string::size_type open = rest.find('(');
    std::string::size_type close = rest.rfind(')');
    const KnownCommand* known = open == std::string::npos ? nullptr : knownCommand(trim(rest.substr(0, open)));
    // The whole text goes to the driver even when the command is not in kKnownCommands; naming the
    // arguments is only for the trace.
    m_lastAnswer = m_device.command(rest.c_str());
    std::fprintf(m_out, "-- DevIOCtrl(\"%s\") = %s\n", rest.c_str(),
                 answerShown(DevResultKind::Command, m_lastAnswer).c_str());
    // Cleared for every command, so show explains only the result variables of the latest cmd.
    m_results.clear();
    if (known != nullptr && close != std::string::npos && close > open)
        nameArguments(*known, rest.substr(open + 1, close - open - 1));
    return true;
}

// Prints the command's arguments by name and notes its result variables.
void Runner::nameArguments(const KnownCommand& command, const std::string& arguments)
{
    const std::vector<std::string> names = split(command.arguments, ',');
    std::vector<std::string> entries = command.entries ? split(arguments, ';') : std::vector<std::string>{arguments};
    // A trailing ";" would leave an empty last entry, which is dropped: "a, v, r; b, w, s;" gives
    // two entries.
    if (command.entries && entries.size() > 1 && entries.back().empty()) entries.pop_back();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::vector<std::string> values = split(entries[i], ',');
        std::string prefix = command.entries ? "entry " + std::to_string(i + 1) : std::string(command.name);
        std::fprintf(m_out, "   %s: %s\n", prefix.c_str(), namedArguments(names, values).c_str());
        // The last value is taken as a result variable only when the argument count matches the
        // names.
        if (values.size() == names.size()) m_results[values.back()] = command.result;
    }
}

bool Runner::showVariables(const std::string& rest, std::string&)
{
    std::string shown;
    for (const std::string& n : words(rest)) {
        if (!shown.empty()) shown += ", ";
        HostValue v = m_rtdb.variable(n);
        shown += n + " = " + ShowHostValue(v);
        auto result = m_results.find(n);
        // A result text is added only for int variables named as results by the latest cmd.
        if (result != m_results.end() && v.type == DATATYPE_INT)
            shown += " (" + DevResultText(result->second, v.i) + ")";
    }
    std::fprintf(m_out, "   %s\n", shown.c_str());
    return true;
}

bool Runner::plcSet(const std::string& rest, std::string& error)
{
    std::string value;
    std::string path = firstWord(rest, value);
    // The value is the whole rest of the line, so it may contain spaces.
    if (m_sim == nullptr || path.empty() || m_plc.empty()) {
        error = "plc-set needs the simulator, a PLC name (plc NAME) and PATH VALUE";
        return false;
    }
    int r = m_sim->setTagValue(m_plc, path, value);
    std::string refused = r == 0 ? "" : "  (refused by the simulator: " + std::to_string(r) + ")";
    std::fprintf(m_out, "-- in the PLC: %s := %s%s\n", path.c_str(), value.c_str(), refused.c_str());
    // A refusal counts as a failed expectation but does not stop the script.
    check(r == 0, "the simulator refused " + path);
    return true;
}

bool Runner::plcGet(const std::string& rest, std::string& error)
{
    if (m_sim == nullptr || m_plc.empty()) {
        error = "plc-get needs the simulator and a PLC name (plc NAME)";
        return false;
    }
    std::string shown;
    for (const std::string& p : words(rest)) {
        std::string v;
        // Tags the simulator cannot read are shown as "(unknown)".
        if (!m_sim->getTagValue(m_plc, p, v)) v = "(unknown)";
        if (!shown.empty()) shown += ", ";
        shown += p + " = " + v;
    }
    std::fprintf(m_out, "   in the PLC: %s\n", shown.c_str());
    return true;
}

bool Runner::plcOnline(const std::string& rest, std::string& error)
{
    // The argument must be exactly "0" or "1".
    if (m_sim == nullptr || m_plc.empty() || (rest != "0" && rest != "1")) {
        error = "plc-online 0|1 needs the simulator and a PLC name (plc NAME)";
        return false;
    }
    int r = m_sim->setPlcOnline(m_plc, rest == "1");
    std::string refused = r == 0 ? "" : "  (refused by the simulator: " + std::to_string(r) + ")";
    std::fprintf(m_out, "-- the PLC %s goes %s line%s\n", m_plc.c_str(), rest == "1" ? "on" : "off", refused.c_str());
    check(r == 0, "the simulator refused to change " + m_plc);
    return true;
}

bool Runner::expectVar(const std::string& rest, std::string&)
{
    std::string value;
    std::string name = firstWord(rest, value);
    check(matches(m_rtdb.variable(name), value), name + " is " + ShowHostValue(m_rtdb.variable(name)));
    return true;
}

bool Runner::expectChannel(const std::string& rest, std::string& error)
{
    std::string value;
    long ch = 0;
    if (!channelNumber(firstWord(rest, value), ch)) {
        error = "expect-channel CH VALUE (CH from 0 to " + std::to_string(m_channels - 1) + ")";
        return false;
    }
    HostValue v = m_rtdb.channel(static_cast<int>(ch));
    check(matches(v, value), label(static_cast<int>(ch)) + " is " + ShowHostValue(v));
    return true;
}

bool Runner::expectPlc(const std::string& rest, std::string&)
{
    std::string value;
    std::string path = firstWord(rest, value);
    std::string v;
    // Without a simulator, or when the tag cannot be read, the actual value becomes the text
    // "(unknown)". The comparison is exact text, not numeric.
    if (m_sim == nullptr || !m_sim->getTagValue(m_plc, path, v)) v = "(unknown)";
    check(v == value, path + " is " + v + " in the PLC");
    return true;
}

bool Runner::expectAnswer(const std::string& rest, std::string& error)
{
    long code = 0;
    if (!parseInt(rest, code)) {
        error = "expect-answer CODE";
        return false;
    }
    // Compares the expected code with the answer of the latest scan, write or cmd.
    check(m_lastAnswer == code, "the answer was " + std::to_string(m_lastAnswer));
    return true;
}

}  // namespace

// As the trace shows a host value: a number, or a quoted text.
std::string ShowHostValue(const HostValue& v)
{
    char buf[64];
    switch (v.type) {
        case DATATYPE_INT:
            std::snprintf(buf, sizeof buf, "%d", v.i);
            return buf;
        case DATATYPE_DOUBLE:
            // %g keeps six significant digits, so 3.14159265 shows as 3.14159. Values that differ
            // beyond that look equal in the trace.
            std::snprintf(buf, sizeof buf, "%g", v.d);
            return buf;
        case DATATYPE_STRING:
            return "\"" + v.s + "\"";
        default:
            return "(none)";
    }
}

bool ReadChannelLabels(const std::string& path, ChannelLabels& labels, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    ChannelLabels read;
    std::string l;
    while (std::getline(in, l)) {
        std::vector<std::string> w = words(l);
        // The first "plc NAME" line wins. Lines with fewer than two words, or starting with
        // another word, are ignored.
        if (w.size() >= 2 && w[0] == "plc" && read.plc.empty()) read.plc = w[1];
        if (w.size() < 2 || w[0] != "channel") continue;
        read.names.push_back(w[1]);
        // Channels are numbered in the order their lines appear. A third word "string" marks a
        // text channel; any other makes it a double channel.
        read.text.push_back(w.size() >= 3 && w[2] == "string");
    }
    // labels is replaced only after the whole file has been read; on a read failure it is left
    // untouched.
    labels = std::move(read);
    return true;
}

void ApplyChannelTypes(const ChannelLabels& labels, PanelRtdb& rtdb)
{
    // Types are applied only to channels that both the labels and the host database have. The
    // others keep their type.
    for (std::size_t ch = 0; ch < labels.text.size() && static_cast<int>(ch) < rtdb.channelCount(); ++ch)
        rtdb.setChannelType(static_cast<int>(ch), labels.text[ch] ? DATATYPE_STRING : DATATYPE_DOUBLE);
}

bool RunScript(const std::string& file, PanelDevice& device, PanelRtdb& rtdb, int channels, const ChannelLabels& labels,
               SimControl* sim, std::FILE* out)
{
    std::ifstream in(file);
    if (!in) {
        std::fprintf(out, "script %s: cannot read\n", file.c_str());
        return false;
    }
    Runner runner(device, rtdb, channels, labels, sim, out, file);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::string error;
        // The first malformed or unknown line stops the script and returns false. Expectation
        // mismatches only count and do not stop it.
        if (!runner.line(number, text, error)) {
            std::fprintf(out, "script %s:%d: %s\n", file.c_str(), number, error.c_str());
            return false;
        }
    }
    if (runner.failures() != 0)
        std::fprintf(out, "script: %d of %d expectations not met\n", runner.failures(), runner.expectations());
    else
        std::fprintf(out, "script: all %d expectations met\n", runner.expectations());
    // The script passes only when every expectation was met, so a script with no expectations
    // passes.
    return runner.failures() == 0;
}

}  // namespace panel
