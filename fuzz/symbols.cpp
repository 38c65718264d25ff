// Fuzz target of the symbol parser: the input describes a symbol tree that a
// scripted AGLink serves behind the binding's function table (cycles, any
// depth, long or duplicate names, disagreeing counts, calls failing from the
// Nth on); the target parses it, selects its first PLC and builds the tag
// store from the result. Every answer must be 0 or -1, in bounded time.
//
// Input, byte by byte (missing bytes read as 0):
//   node count - 1 (mod 48), then per node:
//     system type selector, hierarchy + 1 (mod 5), segment (mod 3),
//     value type (mod 17), name form, child count (mod 5) and that many
//     child selectors (mod node count), dimension count (mod 4) and per
//     dimension a signed lower bound and an extent - 1 (mod 5, 4 = reversed),
//     type node selector (mod node count + 1, 0 = none), count override
//     (255: the next byte is the reported child count)
//   then two bytes: the call from which every scripted call fails (0 = none).
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>

#include "DeviceTagAddress.h"
#include "ScriptedAGLink.h"
#include "SiemensS7PlusFileparser.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t next() { return m_pos < m_size ? m_data[m_pos++] : 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

const int kSystemTypes[] = {1106, 1102, 1103, 1104, 1105, 1107, 1108, 1109, 1110, 1088, 1027,
                            1020, 1060, 1082, 1087, 1091, 1111, 1080, 1012, 1022, 1101, 7777};

std::string nameFor(int index, uint8_t form)
{
    if (form < 180) return "n" + std::to_string(index);
    if (form < 210) return std::string(static_cast<size_t>(form) * 2, 'a');  // 360..418 bytes
    if (form < 240) return "dup";
    return "\"quoted name\"";
}

void build(importtest::ScriptedAGLink& script, Reader& in)
{
    const int count = 1 + in.next() % 48;
    for (int i = 0; i < count; ++i) script.add(importtest::ScriptNode());
    for (int i = 1; i <= count; ++i) {
        importtest::ScriptNode& n = script.node(i);
        n.systemType = kSystemTypes[in.next() % (sizeof kSystemTypes / sizeof kSystemTypes[0])];
        n.hierarchy = in.next() % 5 - 1;
        n.segment = in.next() % 3;
        n.valueType = in.next() % 17;
        const uint8_t form = in.next();
        n.name = nameFor(i, form);
        n.path = i == 1 ? std::string() : (form >= 210 && form < 240 ? "dup" : "p" + std::to_string(i) + "." + n.name);
        const int children = in.next() % 5;
        for (int c = 0; c < children; ++c) n.children.push_back(1 + in.next() % count);
        const int dims = in.next() % 4;
        for (int d = 0; d < dims; ++d) {
            const int lo = static_cast<int8_t>(in.next());
            const int extent = in.next() % 5;
            n.dims.emplace_back(lo, extent == 4 ? lo - 1 : lo + extent);
        }
        n.typeNode = in.next() % (count + 1);
        if (in.next() == 255) n.reportedCount = in.next();
    }
    const long failFrom = static_cast<long>(in.next()) << 8 | in.next();
    script.failFromCall(failFrom);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    importtest::ScriptedAGLink script;
    build(script, in);
    const std::shared_ptr<AGL_SymbolLoad> binding = script.binding();
    auto parser = std::make_shared<SiemensS7Plus::SiemensS7PlusFileparser>();
    parser->setSymbolLoad(binding);
    parser->setVisitLimit(100000);
    int root = 1;
    const int parsed = parser->parseSymbols(&root);
    assert(parsed == 0 || parsed == -1);
    if (parsed != 0) {
        assert(parser->getTagVariables().empty() && parser->getPlcNames().empty());
        return 0;
    }
    const std::vector<CString> plcs = parser->getPlcNames();
    for (unsigned i = 0; i < plcs.size(); ++i) (void)parser->isNestedPlc(i);
    if (plcs.empty()) return 0;
    const int selected = parser->selectPlc(plcs.front(), (size & 1) != 0);
    assert(selected == 0 || selected == -1);
    if (selected != 0) return 0;
    assert(parser->getTagVariables().size() == 1);
    DevTagAddressNS::DeviceTagAddress store;
    if (store.initParsedTree(parser, 1) != 0) return 0;
    const DevTagAddressNS::IntfTag* tags = store.getIntfTag();
    if (!tags) return 0;
    const uint32_t leaves = tags->getLeafCount();
    for (uint32_t id = 0; id < leaves && id < 256; ++id) {
        const std::string path = tags->getPath(id);
        if (!path.empty()) assert(tags->getTagID(path) == id);
    }
    return 0;
}
