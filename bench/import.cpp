// Symbol import benchmarks: the parse of a symbol tree served by a scripted
// AGLink, the selection of its PLC and the tag store built from the result,
// at 10,000, 100,000 and 1,000,000 leaves (linear: about 10x per step;
// instruction counts: tools/bench-import-counts.sh).
// Shapes:
//   0 Flat:      one data block of N Real members
//   1 Udt:       N/10 data blocks' members of one ten-member data type
//   2 Anonymous: N/10 alike anonymous structures of ten Int members
//   3 Array:     one Array[0..N-1] of Real
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

#include "DeviceTagAddress.h"
#include "ScriptedAGLink.h"
#include "SiemensS7PlusFileparser.h"

using importtest::ScriptedAGLink;
using importtest::ScriptNode;

namespace {

enum Shape {
    FLAT,
    UDT,
    ANONYMOUS,
    ARRAY
};

// Root -> PLC "P" -> data block "DB"; answers the block's handle.
int plcWithBlock(ScriptedAGLink& s, int& plc)
{
    s.add(ScriptNode());
    plc = s.addChild(1, "P", 1107, AGL40_HIERARCHY_STRUCT);
    return -1;
}

int addBlock(ScriptedAGLink& s, int plc)
{
    const int db = s.addChild(plc, "DB", 1108, AGL40_HIERARCHY_STRUCT);
    s.node(db).segment = AGL40_SEGMENT_DATABLOCK;
    return db;
}

// Ten members shared by every structure of the same layout.
void addTen(ScriptedAGLink& s, int parent, int systemType, int valueType)
{
    for (int m = 0; m < 10; ++m)
        s.addChild(parent, "m" + std::to_string(m), systemType, AGL40_HIERARCHY_ELEMENTARY, valueType);
}

void build(ScriptedAGLink& s, Shape shape, int leaves)
{
    int plc = 0;
    plcWithBlock(s, plc);
    switch (shape) {
        case FLAT: {
            const int db = addBlock(s, plc);
            for (int i = 0; i < leaves; ++i)
                s.addChild(db, "r" + std::to_string(i), 1082, AGL40_HIERARCHY_ELEMENTARY, AGL40_VT_FLOAT32);
            break;
        }
        case UDT: {
            const int folder = s.addChild(plc, "\"PLC data types\"", 1104, AGL40_HIERARCHY_FOLDER);
            const int def = s.addChild(folder, "Motor", 1109, AGL40_HIERARCHY_STRUCT);
            addTen(s, def, 1082, AGL40_VT_FLOAT32);
            const int db = addBlock(s, plc);
            const std::vector<int> members = s.node(def).children;
            for (int i = 0; i < leaves / 10; ++i) {
                const int inst = s.addChild(db, "u" + std::to_string(i), 1110, AGL40_HIERARCHY_STRUCT);
                s.node(inst).typeNode = def;
                s.node(inst).children = members;
            }
            break;
        }
        case ANONYMOUS: {
            const int db = addBlock(s, plc);
            const int first = s.addChild(db, "s0", 1088, AGL40_HIERARCHY_STRUCT);
            addTen(s, first, 1060, AGL40_VT_INT16);
            const std::vector<int> members = s.node(first).children;
            for (int i = 1; i < leaves / 10; ++i) {
                const int st = s.addChild(db, "s" + std::to_string(i), 1088, AGL40_HIERARCHY_STRUCT);
                s.node(st).children = members;
            }
            break;
        }
        case ARRAY: {
            const int db = addBlock(s, plc);
            const int array = s.addChild(db, "a", 1082, AGL40_HIERARCHY_ARRAY);
            s.node(array).dims = {{0, leaves - 1}};
            const int element = s.addChild(array, "[0]", 1082, AGL40_HIERARCHY_ELEMENTARY, AGL40_VT_FLOAT32);
            s.node(array).children.assign(static_cast<size_t>(leaves), element);
            break;
        }
    }
}

std::shared_ptr<SiemensS7Plus::SiemensS7PlusFileparser> parseAndSelect(const std::shared_ptr<AGL_SymbolLoad>& binding)
{
    auto parser = std::make_shared<SiemensS7Plus::SiemensS7PlusFileparser>();
    parser->setSymbolLoad(binding);
    int root = 1;
    if (parser->parseSymbols(&root) != 0 || parser->selectPlc(_T("P"), false) != 0) return nullptr;
    return parser;
}

// withStore: the tag store is built from the parser's output as well.
void run(benchmark::State& state, bool withStore)
{
    const Shape shape = static_cast<Shape>(state.range(0));
    const int leaves = static_cast<int>(state.range(1));
    ScriptedAGLink script;
    build(script, shape, leaves);
    const std::shared_ptr<AGL_SymbolLoad> binding = script.binding();
    for (auto _ : state) {
        std::shared_ptr<SiemensS7Plus::SiemensS7PlusFileparser> parser = parseAndSelect(binding);
        if (!parser) {
            state.SkipWithError("parse failed");
            return;
        }
        if (withStore) {
            DevTagAddressNS::DeviceTagAddress store;
            if (store.initParsedTree(parser, 1) != 0 || !store.getIntfTag() ||
                store.getIntfTag()->getLeafCount() != static_cast<uint32_t>(leaves)) {
                state.SkipWithError("store failed");
                return;
            }
            benchmark::DoNotOptimize(store);
        }
        benchmark::DoNotOptimize(parser);
    }
    state.SetItemsProcessed(state.iterations() * leaves);
}

// The parse and the selection alone.
void BM_Parse(benchmark::State& state)
{
    run(state, false);
}

void BM_ParseAndStore(benchmark::State& state)
{
    run(state, true);
}

// Wall times after a warm-up (the first runs pay for the allocator's first
// pages); VARNEL_BENCH_ITERATIONS fixes the iterations and drops the warm-up
// for instruction counts (tools/bench-import-counts.sh).
void shapes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"shape", "leaves"});
    for (int shape = FLAT; shape <= ARRAY; ++shape)
        for (int leaves : {10000, 100000, 1000000}) b->Args({shape, leaves});
    b->Unit(benchmark::kMillisecond);
    if (const char* fixed = std::getenv("VARNEL_BENCH_ITERATIONS"))
        b->Iterations(std::atoi(fixed));
    else
        b->MinWarmUpTime(1.0);
}

BENCHMARK(BM_Parse)->Apply(shapes);
BENCHMARK(BM_ParseAndStore)->Apply(shapes);

}  // namespace
