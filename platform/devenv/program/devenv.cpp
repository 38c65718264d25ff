// devenv: the development environment's stand-in as a program. It loads the
// plug-in (varnel.dll) from the folder given, never its own, binds the 25
// exports by name and drives one device through them from a script, with a
// scripted host callback (DevEnvHost.h) whose records it prints. Every call
// and answer is printed; the last line is PASS, and the exit code 0, only
// when the plug-in loaded, every export resolved and every expectation of the
// script held; otherwise FAIL and 1.
//
// Script lines (# starts a comment; texts are UTF-8; NAME may be quoted):
//   load FILE            the record's saved data = the bytes of FILE
//   init [N]             SvrInitDevSet (creates the control, loads the data)
//   props                SvrGetProperty, printed
//   expect-prop NAME VALUE
//   set NAME VALUE [N]   SvrSetProperty of one row; its answer (default 1)
//   enum NAME N...       SvrEnumPropertyValue: the items expected
//   host-channels P...   the host's own channel list (slot 7)
//   add PATH [N]         SvrSetChlInfo; its answer (default: not 0)
//   channels P...        SvrGetChlInfo of every channel: the full names expected
//   delete I...          SvrDeleteChlInfo; the host drops the same channels
//   announced P...       what slot 9 received last
//   check N              SvrGenerate's answer; the host's reports are printed
//   reports N            the number of reports slot 5 received so far
//   save FILE            SvrSaveDevData; the archive's bytes written to FILE
//   same FILE1 FILE2     the two files hold the same bytes
//   exit                 SvrExitDevRun; a new, empty record follows
//   sim-plc FILE         loads a simulated PLC description (or project) into the
//                        simulated AGLink40.dll beside the plug-in, which stays
//                        loaded for the session
//   ui STEP...           one step on the plug-in's dialogs (UiPlayer.h), queued
//   custom-ui [N]        SvrShowCustomUI of the N-th command of SvrGetCustomUI
//                        (default 0, the tag import) while the queued ui steps
//                        play; every step must succeed
//
// Options: --plugin PATH (required), --script FILE (required), --screens DIR
// (where "ui shot" writes its PNG files; default: the working directory).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DevEnvHost.h"
#include "OwnerArchive.h"
#include "SvrExports.h"
#include "UiPlayer.h"
#include "WinStringConvert.h"

namespace {

CString W(const std::string& utf8)
{
    CString out;
    Utf8ToWide(utf8, out);
    return out;
}

std::string N(const CString& text)
{
    std::string out;
    WideToUtf8(text, out);
    return out;
}

// The plug-in's exports, bound by name.
struct Exports {
#define VARNEL_POINTER(name, words) decltype(&::name) name = nullptr;
    VARNEL_EXPORT_LIST(VARNEL_POINTER)
#undef VARNEL_POINTER
};

bool bind(HMODULE module, Exports& e)
{
    bool all = true;
#define VARNEL_BIND(name, words)                                                                                       \
  e.name = reinterpret_cast<decltype(e.name)>(GetProcAddress(module, #name));                                          \
  if (e.name == nullptr) {                                                                                             \
    std::printf("export %s: missing\n", #name);                                                                        \
    all = false;                                                                                                       \
  }
    VARNEL_EXPORT_LIST(VARNEL_BIND)
#undef VARNEL_BIND
    return all;
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::string word;
    bool quoted = false;
    bool any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) out.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) out.push_back(word);
    return out;
}

class Session {
public:
    Session(const Exports& e, const std::string& plugin, const std::string& screens)
        : m_e(e), m_plugin(plugin), m_ui(screens)
    {
        _NewRecord();
    }
    ~Session()
    {
        m_e.SvrExitDevRun(&m_record);
        if (m_simulator != nullptr) FreeLibrary(m_simulator);
    }
    bool run(const std::vector<std::string>& w);
    int failures = 0;

private:
    void _NewRecord();
    void _Expect(bool ok, const std::string& what)
    {
        if (!ok) {
            ++failures;
            std::printf("  EXPECTATION FAILED: %s\n", what.c_str());
        }
    }
    static int _Int(const std::vector<std::string>& w, size_t i, int fallback)
    {
        return i < w.size() ? std::atoi(w[i].c_str()) : fallback;
    }
    std::map<std::string, std::string> _Props();

    void _CustomUi(int index);
    void _SimPlc(const std::string& path);

    const Exports& m_e;
    std::string m_plugin;
    HMODULE m_simulator = nullptr;
    DevEnv::UiPlayer m_ui;
    DevEnv::DevEnvHost m_host{2};
    COwnerArchive m_archive{COwnerArchive::STORING};
    SvrDevRecord m_record;
};

void Session::_NewRecord()
{
    m_record = SvrDevRecord();
    m_archive.SvrChangeMode(COwnerArchive::LOADING);
    m_archive.SvrRewind();
    m_record.pArchive = &m_archive;
    m_record.pHost = m_host.callback();
}

std::map<std::string, std::string> Session::_Props()
{
    CStringArray names, values;
    CBoolArray flags;
    const int answer = m_e.SvrGetProperty(&m_record, &names, &values, &flags);
    std::printf("SvrGetProperty = %d\n", answer);
    std::map<std::string, std::string> out;
    for (int i = 0; i < names.GetSize(); ++i) {
        std::printf("  %s = %s%s\n", N(names[i]).c_str(), N(values[i]).c_str(), flags[i] ? "  (choice)" : "");
        out[N(names[i])] = N(values[i]);
    }
    return out;
}

void Session::_SimPlc(const std::string& path)
{
    if (m_simulator == nullptr) {
        const size_t slash = m_plugin.find_last_of("\\/");
        const std::string dll =
            (slash == std::string::npos ? std::string() : m_plugin.substr(0, slash + 1)) + "AGLink40.dll";
        m_simulator = LoadLibraryW(reinterpret_cast<LPCWSTR>(W(dll).GetString()));
    }
    using LoadPlcFile = int (*)(const char*, char*, int);
    const auto load = m_simulator != nullptr
                          ? reinterpret_cast<LoadPlcFile>(GetProcAddress(m_simulator, "SIM_LoadPlcFile"))
                          : nullptr;
    char error[256] = {};
    const int answer = load != nullptr ? load(path.c_str(), error, int(sizeof error)) : -1;
    std::printf("SIM_LoadPlcFile(%s) = %d %s\n", path.c_str(), answer, error);
    _Expect(answer == 0, "the simulated PLC loads");
}

void Session::_CustomUi(int index)
{
    CCustomUIArray commands;
    const int listed = m_e.SvrGetCustomUI(&m_record, &commands);
    _Expect(listed == 1 && index >= 0 && index < commands.GetSize(),
            "SvrGetCustomUI lists command " + std::to_string(index));
    if (listed != 1 || index < 0 || index >= commands.GetSize()) return;
    CString name = commands[index].strName;
    int answer = -1;
    const int failed = m_ui.play([&] { answer = m_e.SvrShowCustomUI(&m_record, &name); });
    std::printf("SvrShowCustomUI(%s) = %d\n", N(name).c_str(), answer);
    _Expect(failed == 0, "every ui step played");
    _Expect(answer == 1, "SvrShowCustomUI answers 1");
}

bool Session::run(const std::vector<std::string>& w)
{
    const std::string& cmd = w[0];
    if (cmd == "load" && w.size() == 2) {
        std::ifstream in(w[1], std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        m_archive.SvrChangeMode(COwnerArchive::STORING);
        m_archive.SvrRewind();
        if (!bytes.empty()) m_archive.SvrWrite(bytes.data(), int(bytes.size()));
        m_archive.SvrChangeMode(COwnerArchive::LOADING);  // cut to what was written
        std::printf("load %s: %d bytes\n", w[1].c_str(), m_archive.SvrGetLength());
        _Expect(in.good() || in.eof(), "the file reads");
    } else if (cmd == "init") {
        const int answer = m_e.SvrInitDevSet(&m_record);
        std::printf("SvrInitDevSet = %d\n", answer);
        _Expect(answer == _Int(w, 1, 1), "SvrInitDevSet answers " + std::to_string(_Int(w, 1, 1)));
    } else if (cmd == "props") {
        _Props();
    } else if (cmd == "expect-prop" && w.size() == 3) {
        const auto props = _Props();
        const auto it = props.find(w[1]);
        _Expect(it != props.end() && it->second == w[2], w[1] + " = " + w[2]);
    } else if (cmd == "set" && w.size() >= 3) {
        CStringArray names, values;
        names.Add(W(w[1]));
        values.Add(W(w[2]));
        const int answer = m_e.SvrSetProperty(&m_record, &names, &values);
        std::printf("SvrSetProperty(%s := %s) = %d\n", w[1].c_str(), w[2].c_str(), answer);
        _Expect(answer == _Int(w, 3, 1), "SvrSetProperty answers " + std::to_string(_Int(w, 3, 1)));
    } else if (cmd == "enum" && w.size() >= 2) {
        CString name = W(w[1]);
        CStringArray items;
        const int answer = m_e.SvrEnumPropertyValue(&m_record, &name, &items);
        std::printf("SvrEnumPropertyValue(%s) = %d:", w[1].c_str(), answer);
        std::vector<std::string> got;
        for (int i = 0; i < items.GetSize(); ++i) got.push_back(N(items[i]));
        for (const std::string& g : got) std::printf(" [%s]", g.c_str());
        std::printf("\n");
        _Expect(got == std::vector<std::string>(w.begin() + 2, w.end()), "the items of " + w[1]);
    } else if (cmd == "host-channels") {
        std::vector<CString> names;
        for (size_t i = 1; i < w.size(); ++i) names.push_back(W(w[i]));
        m_host.setChannels(names);
    } else if (cmd == "add" && w.size() >= 2) {
        SChlInfo channel;
        channel.m_strFullName = W(w[1]);
        const int answer = m_e.SvrSetChlInfo(&m_record, &channel);
        std::printf("SvrSetChlInfo(%s) = %d\n", w[1].c_str(), answer);
        _Expect(w.size() > 2 ? answer == _Int(w, 2, 0) : answer != 0, "SvrSetChlInfo's answer");
    } else if (cmd == "channels") {
        CIntArray all;
        CChlInfoArray out;
        const int answer = m_e.SvrGetChlInfo(&m_record, &all, &out);
        std::printf("SvrGetChlInfo = %d\n", answer);
        std::vector<std::string> got;
        for (int i = 0; i < out.GetSize(); ++i) {
            std::printf("  [%d] %s  id-name %s  class %d\n", out[i].m_nIndex, N(out[i].m_strFullName).c_str(),
                        N(out[i].m_strIdentifierName).c_str(), out[i].m_nTypeClass);
            got.push_back(N(out[i].m_strFullName));
        }
        _Expect(got == std::vector<std::string>(w.begin() + 1, w.end()), "the channels");
    } else if (cmd == "delete") {
        CIntArray indices;
        for (size_t i = 1; i < w.size(); ++i) indices.Add(std::atoi(w[i].c_str()));
        const int answer = m_e.SvrDeleteChlInfo(&m_record, &indices);
        std::printf("SvrDeleteChlInfo(%zu indices) = %d\n", w.size() - 1, answer);
        _Expect(answer == 1, "SvrDeleteChlInfo answers 1");
        // The host drops the same channels from its own list.
        std::vector<CString> names = m_host.channelNames();
        std::vector<int> gone(indices.GetData(), indices.GetData() + indices.GetSize());
        std::sort(gone.begin(), gone.end());
        gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
        for (auto it = gone.rbegin(); it != gone.rend(); ++it)
            if (*it >= 0 && size_t(*it) < names.size()) names.erase(names.begin() + *it);
        m_host.setChannels(names);
    } else if (cmd == "announced") {
        std::vector<std::string> got;
        if (!m_host.announcements.empty())
            for (const CString& p : m_host.announcements.back()) got.push_back(N(p));
        std::printf("slot 9 last received %zu channels\n", got.size());
        _Expect(got == std::vector<std::string>(w.begin() + 1, w.end()), "slot 9's channels");
    } else if (cmd == "check" && w.size() == 2) {
        const size_t before = m_host.reports.size();
        const int answer = m_e.SvrGenerate(&m_record);
        std::printf("SvrGenerate = %d\n", answer);
        for (size_t i = before; i < m_host.reports.size(); ++i)
            std::printf("  slot 5: [%s] %s\n", N(m_host.reports[i].item).c_str(), N(m_host.reports[i].message).c_str());
        _Expect(answer == _Int(w, 1, 1), "SvrGenerate answers " + w[1]);
    } else if (cmd == "reports" && w.size() == 2) {
        _Expect(int(m_host.reports.size()) == _Int(w, 1, 0), "slot 5 reports: " + w[1]);
    } else if (cmd == "save" && w.size() == 2) {
        const int answer = m_e.SvrSaveDevData(&m_record);
        m_archive.SvrChangeMode(COwnerArchive::LOADING);  // cut to what was written
        const CByteArray& bytes = m_archive.GetBuffer();
        std::ofstream(w[1], std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.GetData()), std::streamsize(bytes.GetSize()));
        std::printf("SvrSaveDevData = %d: %d bytes to %s\n", answer, bytes.GetSize(), w[1].c_str());
        _Expect(answer == 1 && bytes.GetSize() > 20, "a blob saved");
    } else if (cmd == "same" && w.size() == 3) {
        std::ifstream a(w[1], std::ios::binary), b(w[2], std::ios::binary);
        const std::string x((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
        const std::string y((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
        std::printf("same %s %s: %s\n", w[1].c_str(), w[2].c_str(), x == y && !x.empty() ? "yes" : "no");
        _Expect(x == y && !x.empty(), "the same bytes");
    } else if (cmd == "ui" && m_ui.add(std::vector<std::string>(w.begin() + 1, w.end()))) {
    } else if (cmd == "sim-plc" && w.size() == 2) {
        _SimPlc(w[1]);
    } else if (cmd == "custom-ui") {
        _CustomUi(_Int(w, 1, 0));
    } else if (cmd == "exit") {
        const int answer = m_e.SvrExitDevRun(&m_record);
        std::printf("SvrExitDevRun = %d\n", answer);
        _Expect(answer == 1 && m_record.pDevCtrl == nullptr, "the control ended");
        _NewRecord();
        m_archive.SvrChangeMode(COwnerArchive::STORING);
        m_archive.SvrRewind();
        m_archive.SvrChangeMode(COwnerArchive::LOADING);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string plugin, script, screens = ".";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--plugin") plugin = argv[i + 1];
        if (arg == "--script") script = argv[i + 1];
        if (arg == "--screens") screens = argv[i + 1];
    }
    if (plugin.empty() || script.empty()) {
        std::fprintf(stderr, "usage: devenv --plugin PATH\\varnel.dll --script FILE\n");
        return 2;
    }
    HMODULE module = LoadLibraryW(reinterpret_cast<LPCWSTR>(W(plugin).GetString()));
    std::printf("load %s: %s\n", plugin.c_str(), module != nullptr ? "ok" : "FAILED");
    Exports e;
    if (module == nullptr || !bind(module, e)) {
        std::printf("FAIL\n");
        return 1;
    }
    int failures = 0;
    {
        Session session(e, plugin, screens);
        std::ifstream in(script);
        if (!in) {
            std::printf("cannot read %s\nFAIL\n", script.c_str());
            return 1;
        }
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto w = words(line.substr(0, line.find('#')));
            if (w.empty()) continue;
            if (!session.run(w)) {
                std::printf("line %d: unknown command: %s\n", lineNo, line.c_str());
                ++session.failures;
            }
        }
        failures = session.failures;
    }
    FreeLibrary(module);
    std::printf("%s\n", failures == 0 ? "PASS" : "FAIL");
    return failures == 0 ? 0 : 1;
}
