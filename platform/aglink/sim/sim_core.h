// Core of the simulated AGLink library: the one lock, the call gate through
// which every exported AGLink function runs (call counting, injected errors,
// latency, call log), and small helpers shared by all parts.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "AGLink40.h"

namespace aglsim {

// One id per AGLink function, in the order of AGL40_FUNCTIONS.
enum FnId : int {
#define AGLSIM_FN_ID(role, name, params) FN_##name,
    AGL40_FUNCTIONS(AGLSIM_FN_ID)
#undef AGLSIM_FN_ID
    FN_COUNT
};

const char* fnName(int id);
int fnIdByName(const char* name);  // -1 when unknown

// The library's single lock. Every exported function (AGLink and SIM_*)
// holds it while it touches state; latency is slept outside it.
std::recursive_mutex& apiMutex();

// ---- Call gate -------------------------------------------------------------

struct InjectRule {
    int nth = 0;  // 0: every call; n >= 1: the n-th call after arming; -n: each of the next n calls
    int code = 0;
    int seen = 0;  // calls counted since arming
};

// SIM_InjectPartialRead: the next mixed read reads its first recordsSet
// records only and answers code.
struct PartialReadRule {
    bool armed = false;
    int recordsSet = 0;
    int code = 0;
};

struct GateState {
    uint64_t calls[FN_COUNT] = {};
    std::map<int, InjectRule> inject;  // key: function id, or -1 for all
    std::map<int, int> latencyMs;      // key: function id, or -1 for all
    bool logEnabled = true;
    std::deque<std::string> log;
    size_t logCap = 100000;
    PartialReadRule partialRead;
};
GateState& gate();

// Decides, under the lock, what this call does besides its own work.
struct GateDecision {
    bool injected = false;
    int code = 0;
    int latencyMs = 0;
};
GateDecision gateEnter(FnId id);
void gateSleep(int ms);
void gateLog(FnId id, const std::string& args, int rc, bool injected);

// Argument text of the call log: numbers as numbers, input strings quoted,
// output buffers and other pointers as "&" or "null".
struct Masked {};  // prints "***" (passwords never reach the log)

inline void argOut(std::string& s, const Masked&)
{
    s += "\"***\"";
}
inline void argOut(std::string& s, const char* v)
{
    if (!v) {
        s += "null";
        return;
    }
    s += '"';
    size_t n = 0;
    for (const char* p = v; *p && n < 80; ++p, ++n) s += *p;
    if (std::strlen(v) > 80) s += "...";
    s += '"';
}
inline void argOut(std::string& s, char* v)
{
    s += v ? "&" : "null";
}
template <class T> inline void argOut(std::string& s, T* v)
{
    s += v ? "&" : "null";
}
template <class T> inline typename std::enable_if<std::is_arithmetic<T>::value>::type argOut(std::string& s, T v)
{
    if (std::is_floating_point<T>::value) {
        s += std::to_string(static_cast<double>(v));
    } else if (std::is_signed<T>::value) {
        s += std::to_string(static_cast<long long>(v));
    } else {
        s += std::to_string(static_cast<unsigned long long>(v));
    }
}

inline void argList(std::string&)
{}
template <class A, class... R> inline void argList(std::string& s, const A& a, const R&... r)
{
    if (!s.empty()) s += ", ";
    argOut(s, a);
    argList(s, r...);
}

// Runs one AGLink call: counts it, applies an injected error or latency,
// runs body() under the lock and logs it. args() builds the argument text
// only while the call log is on.
template <class ArgsFn, class Body> int apiCall(FnId id, ArgsFn&& args, Body&& body)
{
    GateDecision d;
    {
        std::lock_guard<std::recursive_mutex> lock(apiMutex());
        d = gateEnter(id);
    }
    if (d.latencyMs > 0) gateSleep(d.latencyMs);
    std::lock_guard<std::recursive_mutex> lock(apiMutex());
    int rc = d.injected ? d.code : body();
    if (gate().logEnabled) {
        std::string text;
        args(text);
        gateLog(id, text, rc, d.injected);
    }
    return rc;
}

#define AGLSIM_ARGS(...) [&](std::string& aglsim_args_) { ::aglsim::argList(aglsim_args_, __VA_ARGS__); }
#define AGLSIM_NOARGS    [](std::string&) {}

// ---- Handles ----------------------------------------------------------------
// Symbol tables, nodes and accesses share one handle space; 0 is never used.

enum class HandleKind : uint8_t {
    Node,
    Access
};

struct SymTable;
struct Access;

struct HandleRef {
    HandleKind kind;
    SymTable* table = nullptr;  // Node: its table
    uint32_t node = 0;          // Node: index in the table (0 = root)
    Access* access = nullptr;   // Access
};

int allocHandle();  // next free handle value
HandleRef* findHandle(int h);
void registerHandle(int h, const HandleRef& ref);
void unregisterHandle(int h);
size_t handleCount(HandleKind kind);

// UTF-8 switch of AGL_EnableUTF8SupportForFunctionsGroup.
bool utf8Enabled(int group);

// ---- Text helpers -------------------------------------------------------------

// Copies text into (buffer, bufLen) with a NUL, or reports the needed length.
int copyOut(const std::string& text, char* buffer, int bufLen, int* length);

// Resets every part of the simulated library (used by SIM_Reset); each part
// offers its own reset.
void resetAll();
void resetGate();
void resetHandles();

}  // namespace aglsim
