// Wide tag model benchmarks, each at 100,000 and 1,000,000 leaves so that the
// ratio shows how the cost grows (linear: about 10x for 10x the leaves).
//   WideBuild:      the store's makeTree: wide type list and wide tree
//   WidePathToId:   IntfTagWide::getTagID of every leaf's path
//   WideIdToPath:   IntfTagWide::getPath of every leaf id
//   WideTreeLookup: VirtualTreeWide::GetTree of every leaf's path from the root
//   StoreHeapPerNode: heap bytes (glibc's count, chunk overhead included) that
//                   a store loaded from its run form holds per tree node, with
//                   the wide tree and the narrow tree the host may ask for;
//                   the plug-in's node limit (VirtualTreeWide::MAX_NODES) is
//                   derived from it
// Shape 0: blocks of 100 elementary members (DB12.Member_34); shape 1: arrays
// of a shared struct of 10 members (DB3[41].Member_7).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <vector>

#include "DataTypeList.h"
#include "DeviceTagAddress.h"
#include "DeviceTagAddressImpl.h"
#include "IntfTagWide.h"
#include "TreeVisitor.h"
#include "VirtualTreeWide.h"
#include "WinStringConvert.h"
#include "support/TypeListGen.h"

using DevTagAddressNS::DeviceTagAddress;

namespace {

struct Fixture {
    typegen::Generated g;
    std::unique_ptr<DeviceTagAddress> store;
    std::vector<CString> paths;
};

const Fixture& fixture(uint32_t leaves, int shape)
{
    static std::map<std::pair<uint32_t, int>, Fixture> cache;
    Fixture& f = cache[{leaves, shape}];
    if (f.store) return f;
    f.g = shape == 0 ? typegen::makeBlocks(leaves / 100, 100) : typegen::makeArrayBlocks(leaves / 1000, 100, 10);
    auto list = std::make_shared<InteriorDataTypeList>();
    list->initDataTypeList(f.g.types, f.g.mainName);
    f.store.reset(new DeviceTagAddress());
    f.store->initParsedTree(list);
    f.paths.reserve(f.g.leafPaths.size());
    for (const std::string& p : f.g.leafPaths) {
        CString w;
        Utf8ToWide(p, w);
        f.paths.push_back(w);
    }
    return f;
}

void setLabels(benchmark::State& state, uint64_t items)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * items));
    state.counters["leaves"] = static_cast<double>(state.range(0));
}

void WideBuild(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        f.store->impl()->makeTree();
        if (f.store->getIntfTreeWide() == nullptr) state.SkipWithError("no tree");
        benchmark::DoNotOptimize(f.store->getIntfTreeWide());
    }
    setLabels(state, f.paths.size());
}

void WidePathToId(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    const DevTagAddressNS::IntfTagWide* tag = f.store->getIntfTagWide();
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const CString& p : f.paths) sum += tag->getTagID(p);
        benchmark::DoNotOptimize(sum);
    }
    setLabels(state, f.paths.size());
}

void WideIdToPath(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    const DevTagAddressNS::IntfTagWide* tag = f.store->getIntfTagWide();
    const uint32_t n = tag->getLeafCount();
    for (auto _ : state) {
        size_t total = 0;
        for (uint32_t i = 0; i < n; ++i) total += static_cast<size_t>(tag->getPath(i).GetLength());
        benchmark::DoNotOptimize(total);
    }
    setLabels(state, n);
}

void WideTreeLookup(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    const DEVICE::ITreeWide* root = f.store->getIntfTreeWide();
    for (auto _ : state) {
        size_t found = 0;
        for (const CString& p : f.paths) found += root->GetTree(p) != nullptr;
        if (found != f.paths.size()) state.SkipWithError("a path was not found");
        benchmark::DoNotOptimize(found);
    }
    setLabels(state, f.paths.size());
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void StoreHeapPerNode(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    utils::MemoryBuffer runForm;
    f.store->serializeRun(&runForm);
    const uint64_t nodes = TreeVisitor::countTreeNodes(f.store->impl()->typeList()->getMainDataType(), false);
    double perNode = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        auto store = std::make_unique<DeviceTagAddress>();
        utils::memoryRef bytes(runForm.data(), runForm.size());
        if (store->deserializeRun(&bytes) != DevTagAddressNS::STORE_OK || store->getIntfTree() == nullptr)
            state.SkipWithError("the store did not load");
        perNode = static_cast<double>(heapInUse() - before) / static_cast<double>(nodes);
        benchmark::DoNotOptimize(store.get());
    }
    setLabels(state, f.paths.size());
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["bytes_per_node"] = perNode;
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int shape : {0, 1})
        for (int64_t leaves : {100000, 1000000}) b->Args({leaves, shape});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(WideBuild)->Apply(sizes);
BENCHMARK(WidePathToId)->Apply(sizes);
BENCHMARK(WideIdToPath)->Apply(sizes);
BENCHMARK(WideTreeLookup)->Apply(sizes);
BENCHMARK(StoreHeapPerNode)->Apply(sizes);
