/*
 * Keeps the call gate's state, the function-name tables, the shared handle space and the text copy
 * helper. gateEnter counts a call, applies the first matching injection rule and picks a latency;
 * apiCall runs it under the lock, sleeps outside the lock, then runs the body and gateLog. Handles
 * come from one process-wide map fed by a wrapping counter. None of these functions lock, so
 * callers must hold apiMutex.
 */
#include "sim_core.h"

#include <chrono>
#include <climits>
#include <thread>
#include <unordered_map>

namespace aglsim {

namespace {

// Listed in AGL40_FUNCTIONS order, so an FnId indexes this table directly.
const char* const kFnNames[] = {
#define AGLSIM_FN_NAME(role, name, params) #name,
    AGL40_FUNCTIONS(AGLSIM_FN_NAME)
#undef AGLSIM_FN_NAME
};
static_assert(sizeof(kFnNames) / sizeof(kFnNames[0]) == FN_COUNT, "name table");

struct HandleSpace {
    std::unordered_map<int, HandleRef> refs;
    int next = 1;
};

HandleSpace& handles()
{
    static HandleSpace h;
    return h;
}

}  // namespace

const char* fnName(int id)
{
    return (id >= 0 && id < FN_COUNT) ? kFnNames[id] : "?";
}

int fnIdByName(const char* name)
{
    if (!name) return -1;
    // Built once, on first use, from kFnNames; emplace keeps the first id if a name repeats.
    static const std::unordered_map<std::string, int> byName = [] {
        std::unordered_map<std::string, int> m;
        for (int i = 0; i < FN_COUNT; ++i) m.emplace(kFnNames[i], i);
        return m;
    }();
    auto it = byName.find(name);
    return it == byName.end() ? -1 : it->second;
}

std::recursive_mutex& apiMutex()
{
    static std::recursive_mutex m;
    return m;
}

GateState& gate()
{
    static GateState g;
    return g;
}

GateDecision gateEnter(FnId id)
{
    GateState& g = gate();
    GateDecision d;
    ++g.calls[id];
    // The function's own rule is checked before the catch-all -1 rule. A rule that does not inject
    // still counts the call in seen, and the first rule that injects ends the loop.
    for (int key : {static_cast<int>(id), -1}) {
        auto it = g.inject.find(key);
        if (it == g.inject.end()) continue;
        InjectRule& r = it->second;
        ++r.seen;
        if (r.nth == 0) {
            d.injected = true;
            d.code = r.code;
        } else if (r.nth < 0) {
            d.injected = true;
            d.code = r.code;
            // For example, nth = -3 injects on calls 1, 2 and 3 and is erased once seen reaches 3.
            if (r.seen == -r.nth) g.inject.erase(it);  // the run of calls is spent
        } else if (r.seen == r.nth) {
            d.injected = true;
            d.code = r.code;
            g.inject.erase(it);  // one-shot rule is spent
        }
        if (d.injected) break;
    }
    auto lat = g.latencyMs.find(id);
    if (lat == g.latencyMs.end()) lat = g.latencyMs.find(-1);
    if (lat != g.latencyMs.end()) d.latencyMs = lat->second;
    return d;
}

void gateSleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void gateLog(FnId id, const std::string& args, int rc, bool injected)
{
    GateState& g = gate();
    std::string line = fnName(id);
    line += '(';
    line += args;
    line += ") = ";
    line += std::to_string(rc);
    if (injected) line += " (injected)";
    g.log.push_back(std::move(line));
    while (g.log.size() > g.logCap) g.log.pop_front();
}

int allocHandle()
{
    HandleSpace& hs = handles();
    for (;;) {
        int h = hs.next;
        // Wraps from INT_MAX back to 1, so 0 and negative values are never handed out; values
        // still registered are skipped. Only registerHandle reserves the value.
        hs.next = (hs.next == INT_MAX) ? 1 : hs.next + 1;
        if (hs.refs.find(h) == hs.refs.end()) return h;
    }
}

HandleRef* findHandle(int h)
{
    auto& refs = handles().refs;
    auto it = refs.find(h);
    return it == refs.end() ? nullptr : &it->second;
}

void registerHandle(int h, const HandleRef& ref)
{
    handles().refs[h] = ref;
}

void unregisterHandle(int h)
{
    handles().refs.erase(h);
}

size_t handleCount(HandleKind kind)
{
    size_t n = 0;
    for (const auto& kv : handles().refs)
        if (kv.second.kind == kind) ++n;
    return n;
}

int copyOut(const std::string& text, char* buffer, int bufLen, int* length)
{
    // (nullptr, 0) asks for the length alone.
    if (!length || bufLen < 0 || (!buffer && bufLen > 0)) return AGL40_E_PARAMETER;
    // The NUL needs room: "abc" needs bufLen >= 4, and bufLen 3 reports length 3 with
    // BUFFER_TOO_SMALL. A length-only query (nullptr, 0) always takes this branch.
    if (text.size() + 1 > static_cast<size_t>(bufLen)) {
        *length = static_cast<int>(text.size());
        return AGL40_E_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    *length = static_cast<int>(text.size());
    return AGL40_SUCCESS;
}

void resetGate()
{
    GateState& g = gate();
    for (auto& c : g.calls) c = 0;
    g.inject.clear();
    g.partialRead = PartialReadRule();
    g.latencyMs.clear();
    g.logEnabled = true;
    g.log.clear();
}

void resetHandles()
{
    handles().refs.clear();
    handles().next = 1;
}

}  // namespace aglsim
