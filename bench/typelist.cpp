// Type list benchmarks, each at 100,000 and 1,000,000 leaves so that the
// ratio shows how the cost grows (linear: about 10x for 10x the leaves).
//   Load:     deserialize the stored list (what the panel does at InitDevice)
//   Build:    initDataTypeList from imported definitions (the plug-in's import)
//   Convert:  ConvertDataType::Convert of flat variable paths
//   LeafIds:  getTagID of every leaf's path
//   Paths:    getPath of every leaf id
// The lists are blocks of 100 elementary members ("DB12.Member_34"); Arrays
// variants hold the same number of leaves as arrays of a struct.
#include <benchmark/benchmark.h>
#include <map>

#include "ConvertDataType.h"
#include "DataTypeList.h"
#include "support/TypeListGen.h"

using namespace typegen;

namespace {

constexpr uint32_t kMembers = 100;

struct Fixture {
    Generated g;
    std::vector<uint8_t> bytes;
    std::unique_ptr<InteriorDataTypeList> list;
};

const Fixture& blocks(uint32_t leaves)
{
    static std::map<uint32_t, Fixture> cache;
    Fixture& f = cache[leaves];
    if (!f.list) {
        f.g = makeBlocks(leaves / kMembers, kMembers);
        f.list = compile(f.g);
        f.bytes = toBytes(*f.list);
    }
    return f;
}

const Fixture& arrays(uint32_t leaves)
{
    static std::map<uint32_t, Fixture> cache;
    Fixture& f = cache[leaves];
    if (!f.list) {
        f.g = makeArrayBlocks(leaves / 1000, 100, 10);
        f.list = compile(f.g);
        f.bytes = toBytes(*f.list);
    }
    return f;
}

void Load(benchmark::State& state)
{
    const Fixture& f = blocks(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        InteriorDataTypeList list;
        utils::memoryRef in(f.bytes.data(), f.bytes.size());
        if (list.deserialize(&in) != 0 || list.getLeafCount() != f.g.leafPaths.size())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(list.getMainDataType());
    }
    state.counters["bytes"] = static_cast<double>(f.bytes.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Build(benchmark::State& state)
{
    const Fixture& f = blocks(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        InteriorDataTypeList list;
        if (list.initDataTypeList(f.g.types, f.g.mainName) != 0) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(list.getMainDataType());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Convert(benchmark::State& state)
{
    const Fixture& f = blocks(static_cast<uint32_t>(state.range(0)));
    const std::vector<Tag::TagVariable> vars = variablesOf(f.g);
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto types = std::make_shared<Tag::DataTypeList>();
            addBasicTypes(*types);
            std::vector<Tag::TagVariable> v = vars;
            state.ResumeTiming();
            const std::string root = ConvertDataType::Convert(types, v, false);
            state.PauseTiming();
            if (types->getDataTypeCount() !=
                basicTypeNames().size() + f.g.types->getDataTypeCount() - basicTypeNames().size())
                state.SkipWithError("convert failed");
        }  // freeing the lists is not timed
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <const Fixture& (*Make)(uint32_t)> void LeafIds(benchmark::State& state)
{
    const Fixture& f = Make(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const std::string& p : f.g.leafPaths) sum += f.list->getTagID(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <const Fixture& (*Make)(uint32_t)> void Paths(benchmark::State& state)
{
    const Fixture& f = Make(static_cast<uint32_t>(state.range(0)));
    const uint32_t n = static_cast<uint32_t>(f.g.leafPaths.size());
    for (auto _ : state) {
        size_t total = 0;
        for (uint32_t id = 0; id < n; ++id) total += f.list->getPath(id).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(Load)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Build)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LeafIds, blocks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Paths, blocks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LeafIds, arrays)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Paths, arrays)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
