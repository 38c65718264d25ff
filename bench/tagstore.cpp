// Tag address store benchmarks, each at 100,000 and 1,000,000 leaves so that
// the ratio shows how the cost grows (linear: about 10x for 10x the leaves).
//   LoadRun:    deserializeRun of a run form (what the panel does at InitDevice)
//   WriteRun:   serializeRun
//   Import:     initParsedTree from a parser's definitions and flat variables
//   BuildTree:  TreeVisitor::makeTree over the store's list, with node texts
//   PathToId:   IntfTag::getTagID of every leaf's path
//   IdToPath:   IntfTag::getPath of every leaf id
//   TreeLeafId: the tree's own leaf id (_GetLeafID) of every leaf node
//   TreeLookup: VirtualTree::GetTree of every leaf's path from the root
// Shape 0: blocks of 100 elementary members (DB12.Member_34); shape 1: arrays
// of a shared struct of 10 members (DB3[41].Member_7).
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <vector>

#include "DataTypeList.h"
#include "DeviceTagAddress.h"
#include "DeviceTagAddressImpl.h"
#include "TreeNodeMessage.h"
#include "TreeVisitor.h"
#include "support/TypeListGen.h"

using DevTagAddressNS::DeviceTagAddress;

namespace {

// Returns the type list and variables held in its two public fields. The fixture and Import fill
// those fields before handing the parser to initParsedTree.
class Parser : public Fileparser {
public:
    std::shared_ptr<Tag::DataTypeList> types;
    std::vector<Tag::TagVariable> vars;
    std::shared_ptr<Tag::DataTypeList> getDataTypeList() override { return types; }
    std::vector<Tag::TagVariable>& getTagVariables() override { return vars; }
};

// Everything one size and shape needs, built once by fixture(): the generated types and leaf
// paths, the variables, the serialized run form, the imported store, the tree built from it and
// that tree's leaf nodes.
struct Fixture {
    typegen::Generated g;
    std::vector<Tag::TagVariable> vars;
    utils::MemoryBuffer runForm;
    std::unique_ptr<DeviceTagAddress> store;
    std::shared_ptr<VirtualTree> tree;
    std::vector<const VirtualTree*> leaves;
};

// Builds the fixture for a leaf count and shape on first use and returns the cached one
// afterwards. The reference stays valid because std::map never moves its elements. Example: 100000
// leaves give makeBlocks(1000, 100) for shape 0, and makeArrayBlocks(100, 100, 10) for shape 1.
const Fixture& fixture(uint32_t leaves, int shape)
{
    static std::map<std::pair<uint32_t, int>, Fixture> cache;
    Fixture& f = cache[{leaves, shape}];
    // A non-null store marks the entry as built, so setup runs once per size and shape for all
    // eight benchmarks together.
    if (f.store) return f;
    f.g = shape == 0 ? typegen::makeBlocks(leaves / 100, 100) : typegen::makeArrayBlocks(leaves / 1000, 100, 10);
    f.vars = typegen::variablesOf(f.g);
    auto parser = std::make_shared<Parser>();
    // The parser gets its own copy of the generated type list, so the import works on a separate
    // list from f.g.types.
    parser->types = std::make_shared<Tag::DataTypeList>(*f.g.types);
    parser->vars = f.vars;
    f.store.reset(new DeviceTagAddress());
    f.store->initParsedTree(parser, 0);
    // The run form is written once here, so every LoadRun iteration deserializes the same bytes.
    f.store->serializeRun(&f.runForm);
    f.tree = TreeVisitor(f.store->impl()->typeList()).makeTree(f.store->impl()->nodeTexts().get());
    // Iterative depth-first walk that collects every childless node except the root, in
    // left-to-right order.
    std::vector<const VirtualTree*> stack{f.tree.get()};
    while (!stack.empty()) {
        const VirtualTree* n = stack.back();
        stack.pop_back();
        if (n->getChildCount() == 0 && n != f.tree.get()) f.leaves.push_back(n);
        // The index counts down from getChildCount() - 1 to 0, so child 0 is pushed last and
        // popped first. For three children the pushes are 2, 1, 0.
        for (int i = n->getChildCount(); i-- > 0;) stack.push_back(n->getChild(i));
    }
    return f;
}

void setLabels(benchmark::State& state, uint64_t items)
{
    // Turns the per-iteration item count into an items-per-second rate. The "leaves" counter
    // records the requested size, state.range(0), not the number actually generated.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * items));
    state.counters["leaves"] = static_cast<double>(state.range(0));
}

void LoadRun(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        DeviceTagAddress store;
        utils::memoryRef in(f.runForm.data(), f.runForm.size());
        // A load counts as failed when deserializeRun returns non-zero or the loaded leaf count
        // differs from the number of generated paths.
        if (store.deserializeRun(&in) != 0 || store.getIntfTag()->getLeafCount() != f.g.leafPaths.size())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(store.getIntfTag());
    }
    setLabels(state, f.g.leafPaths.size());
}

void WriteRun(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        utils::MemoryBuffer out;
        f.store->serializeRun(&out);
        benchmark::DoNotOptimize(out.data());
    }
    setLabels(state, f.g.leafPaths.size());
}

void Import(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        // Only initParsedTree is timed. Building the parser and copying the types and variables
        // happen while timing is paused.
        state.PauseTiming();
        auto parser = std::make_shared<Parser>();
        parser->types = std::make_shared<Tag::DataTypeList>(*f.g.types);
        parser->vars = f.vars;
        DeviceTagAddress store;
        state.ResumeTiming();
        if (store.initParsedTree(parser, 0) != 0) state.SkipWithError("import failed");
        state.PauseTiming();
        parser.reset();
        {
            // Moving the store into this block makes the imported data's destruction fall inside
            // the paused span, not at the end of the iteration where timing has resumed.
            DeviceTagAddress gone(std::move(store));
        }
        state.ResumeTiming();
    }
    setLabels(state, f.g.leafPaths.size());
}

void BuildTree(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    // The visitor is built once, outside the loop, so each iteration times only makeTree.
    TreeVisitor visitor(f.store->impl()->typeList());
    for (auto _ : state) {
        std::shared_ptr<VirtualTree> root = visitor.makeTree(f.store->impl()->nodeTexts().get());
        if (!root) state.SkipWithError("no tree");
        benchmark::DoNotOptimize(root.get());
    }
    setLabels(state, f.g.leafPaths.size());
}

void PathToId(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    const DevTagAddressNS::IntfTag* tag = f.store->getIntfTag();
    for (auto _ : state) {
        uint64_t sum = 0;
        // Summing the ids keeps the lookups from being optimized away.
        for (const std::string& p : f.g.leafPaths) sum += tag->getTagID(p);
        benchmark::DoNotOptimize(sum);
    }
    setLabels(state, f.g.leafPaths.size());
}

void IdToPath(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    const DevTagAddressNS::IntfTag* tag = f.store->getIntfTag();
    // Assumes leaf ids run densely from 0 to getLeafCount() - 1.
    const uint32_t n = tag->getLeafCount();
    for (auto _ : state) {
        size_t total = 0;
        for (uint32_t i = 0; i < n; ++i) total += tag->getPath(i).size();
        benchmark::DoNotOptimize(total);
    }
    setLabels(state, n);
}

void TreeLeafId(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const VirtualTree* leaf : f.leaves) {
            // Starts at 0, so a leaf whose call sets no id adds nothing to the sum.
            uint32_t id = 0;
            leaf->_GetLeafID(id);
            sum += id;
        }
        benchmark::DoNotOptimize(sum);
    }
    setLabels(state, f.leaves.size());
}

void TreeLookup(benchmark::State& state)
{
    const Fixture& f = fixture(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        size_t found = 0;
        // Counts hits only; a path that is not found is not reported as an error.
        for (const std::string& p : f.g.leafPaths) found += f.tree->GetTree(p) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    setLabels(state, f.g.leafPaths.size());
}

// Gives each benchmark four runs: shapes 0 and 1, each at 100000 and 1000000 leaves, reported in
// milliseconds.
void sizes(benchmark::internal::Benchmark* b)
{
    for (int shape : {0, 1})
        for (int64_t leaves : {100000, 1000000}) b->Args({leaves, shape});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(LoadRun)->Apply(sizes);
BENCHMARK(WriteRun)->Apply(sizes);
BENCHMARK(Import)->Apply(sizes);
BENCHMARK(BuildTree)->Apply(sizes);
BENCHMARK(PathToId)->Apply(sizes);
BENCHMARK(IdToPath)->Apply(sizes);
BENCHMARK(TreeLeafId)->Apply(sizes);
BENCHMARK(TreeLookup)->Apply(sizes);
