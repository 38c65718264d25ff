// The simulated PLCs: loading them from descriptions, their memory and the
// log of what was written to them.
#include <deque>
#include <map>

#include "sim_codec.h"
#include "sim_plc.h"

namespace aglsim {

namespace {

// Process-wide state of all simulated PLCs. nextSerial starts at 1, so no loaded PLC has serial or
// session 0.
struct PlcRegistry {
    std::vector<std::unique_ptr<LivePlc>> plcs;
    uint64_t nextSerial = 1;
    std::deque<std::string> writeLog;
};

PlcRegistry& registry()
{
    static PlcRegistry r;
    return r;
}

// Highest byte first, matching how ip is packed.
std::string ipText(uint32_t ip)
{
    return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 255) + "." + std::to_string((ip >> 8) & 255) +
           "." + std::to_string(ip & 255);
}

// Where an escaped path below the PLC lands; false when it names nothing.
bool spotOfPath(const LivePlc& plc, const std::string& path, PlcSpot& spot)
{
    std::vector<PathStep> steps;
    size_t bad;
    return parsePath(path, steps, bad) && resolveInPlc(plc, steps, spot) == AGL40_SUCCESS;
}

}  // namespace

// Tests whether the half-open interval [offset, offset+size) overlaps each range. Example with
// range {10,14}: offset 12 and size 4 touches it, while offset 14 does not.
bool isWithheld(const LivePlc& plc, uint64_t offset, uint64_t size)
{
    for (const auto& range : plc.withheld)
        if (offset < range.second && range.first < offset + size) return true;
    return false;
}

// Adds up member offsets and, for an index step, the linear index times the element size, giving a
// position in the PLC's image. readOnly is inherited from any member along the path, and dtlOffset
// records the outermost DTL reached. Empty steps fail because the PLC itself has no value.
int resolveInPlc(const LivePlc& plc, const std::vector<PathStep>& steps, PlcSpot& spot)
{
    const TypeDef* t = plc.type.get();
    uint64_t offset = 0;
    bool ro = false;
    int64_t dtl = -1;
    bool first = true;
    for (const PathStep& st : steps) {
        if (t->form != Form::Struct) return AGL40_E_PATH_NOT_FOUND;
        int m = t->memberByName(st.name);
        if (m < 0) return AGL40_E_PATH_NOT_FOUND;
        const Member& mem = t->members[static_cast<size_t>(m)];
        // A container or type definition occupies no bytes in the image.
        if (!mem.hasValue) return AGL40_E_NO_VALUE;
        first = false;
        offset += mem.offset;
        ro = ro || mem.readOnly;
        t = mem.type.get();
        if (st.hasIndex) {
            uint64_t lin;
            if (!linearIndex(*t, st.index, lin)) return AGL40_E_PATH_NOT_FOUND;
            offset += lin * t->element->size;
            t = t->element.get();
        }
        // The dtl < 0 test keeps the first, outermost DTL.
        if (dtl < 0 && t->form == Form::Struct && t->systemType == AGL40_ST_DTL) dtl = static_cast<int64_t>(offset);
    }
    if (first) return AGL40_E_NO_VALUE;
    spot.type = t;
    spot.offset = offset;
    spot.readOnly = ro;
    spot.dtlOffset = dtl;
    return AGL40_SUCCESS;
}

// Builds every new PLC completely before touching the registry. A bad value, an unknown withheld
// path, a repeated name or a taken address therefore leaves the existing PLCs exactly as they
// were.
int addPlcs(const Description& d, std::string& error, bool keepRunning)
{
    PlcRegistry& r = registry();
    std::vector<std::unique_ptr<LivePlc>> made;
    for (const PlcDecl& decl : d.plcs) {
        if (!decl.hasAddress) continue;
        auto p = std::make_unique<LivePlc>();
        p->name = decl.name;
        p->ip = decl.ip;
        p->port = decl.port;
        p->rack = decl.rack;
        p->slot = decl.slot;
        p->password = decl.password;
        p->protection = decl.protection;
        p->secureRequired = decl.secureRequired;
        p->type = decl.type;
        // The upload model is a root whose one member is this PLC, without a value, using the
        // description's cultures.
        auto upload = std::make_shared<Model>();
        upload->cultures = d.model->cultures;
        upload->referenceCulture = d.model->referenceCulture;
        Member m;
        m.name = decl.name;
        m.type = decl.type;
        m.hasValue = false;
        m.segment = AGL40_SEGMENT_NONE;
        m.comments = decl.comments;
        std::vector<Member> items{m};
        upload->root = makeStruct(AGL40_ST_ROOT, AGL40_HIERARCHY_STRUCT, std::move(items), nullptr);
        p->upload = upload;
        // Defaults are written first so that the description's values override them.
        p->image.assign(static_cast<size_t>(decl.type->size), 0);
        initDefault(*decl.type, p->image.data());
        for (const auto& v : decl.values) {
            PlcSpot spot;
            if (!spotOfPath(*p, v.first, spot) ||
                valueFromText(*spot.type, v.second, p->image.data() + spot.offset) != AGL40_SUCCESS) {
                error = "PLC " + decl.name + ": cannot set " + v.first;
                return AGL40_E_FILE_FORMAT;
            }
        }
        for (const std::string& w : decl.withheld) {
            PlcSpot spot;
            if (!spotOfPath(*p, w, spot)) {
                error = "PLC " + decl.name + ": cannot withhold " + w;
                return AGL40_E_FILE_FORMAT;
            }
            // The withheld range covers the whole value at the path.
            p->withheld.emplace_back(spot.offset, spot.offset + spot.type->size);
        }
        made.push_back(std::move(p));
    }
    if (made.empty()) {
        error = "no PLC with an address";
        return AGL40_E_FILE_FORMAT;
    }
    // Names and addresses must stay unique among the PLCs that remain.
    std::vector<const LivePlc*> after;
    // Starts from the registered PLCs that no new PLC replaces.
    for (const auto& p : r.plcs) {
        bool replaced = false;
        for (const auto& n : made)
            if (n->name == p->name) replaced = true;
        if (!replaced) after.push_back(p.get());
    }
    for (const auto& n : made) after.push_back(n.get());
    // Checks every pair of PLCs that will remain, so duplicates among the new PLCs are caught as
    // well.
    for (size_t i = 0; i < after.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            const LivePlc* a = after[i];
            const LivePlc* b = after[j];
            if (a->name == b->name) {
                error = "PLC " + a->name + " declared twice";
                return AGL40_E_FILE_FORMAT;
            }
            if (a->ip == b->ip && a->port == b->port && a->rack == b->rack && a->slot == b->slot) {
                error = "PLC " + a->name + ": address " + ipText(a->ip) + " rack " + std::to_string(a->rack) +
                        " slot " + std::to_string(a->slot) + " is taken by " + b->name;
                return AGL40_E_FILE_FORMAT;
            }
        }
    }
    for (auto& p : made) {
        // The old PLC is looked up before removePlc destroys it, because its session and online
        // state are read from it below.
        const LivePlc* old = plcByName(p->name);
        const bool sameStation =
            old != nullptr && old->ip == p->ip && old->port == p->port && old->rack == p->rack && old->slot == p->slot;
        // Every load gets a fresh serial, so accesses resolve again even when the session is kept.
        p->serial = r.nextSerial++;
        if (keepRunning && sameStation) {
            p->session = old->session;
            p->online = old->online;
        } else {
            // A new session equal to the fresh serial means connections still holding the old
            // session no longer find their PLC.
            p->session = p->serial;
        }
        // Destroys the old LivePlc; any pointer to it obtained earlier is invalid afterwards.
        removePlc(p->name);
        r.plcs.push_back(std::move(p));
    }
    return AGL40_SUCCESS;
}

LivePlc* plcByName(const std::string& name)
{
    for (auto& p : registry().plcs)
        if (p->name == name) return p.get();
    return nullptr;
}

// Answers the first PLC with this session. A session is either a fresh serial or is carried over
// from the PLC that was replaced.
LivePlc* plcBySession(uint64_t session)
{
    for (auto& p : registry().plcs)
        if (p->session == session) return p.get();
    return nullptr;
}

std::vector<LivePlc*> plcsAt(uint32_t ip, int port)
{
    std::vector<LivePlc*> out;
    for (auto& p : registry().plcs)
        if (p->ip == ip && p->port == port) out.push_back(p.get());
    return out;
}

bool removePlc(const std::string& name)
{
    auto& v = registry().plcs;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if ((*it)->name == name) {
            v.erase(it);
            return true;
        }
    }
    return false;
}

// nextSerial is not reset, so later loads never reuse a serial.
void resetPlcs()
{
    registry().plcs.clear();
    registry().writeLog.clear();
}

void logWrite(const std::string& line)
{
    auto& l = registry().writeLog;
    // Keeps only the newest 100000 lines, dropping the oldest first.
    l.push_back(line);
    while (l.size() > 100000) l.pop_front();
}

std::string writeLogText()
{
    std::string s;
    for (const auto& l : registry().writeLog) {
        s += l;
        s += '\n';
    }
    return s;
}

void clearWriteLog()
{
    registry().writeLog.clear();
}

}  // namespace aglsim
