// Tag selection dialog benchmarks at two sizes ten times apart (10k, 100k
// tags), so that the ratio shows how the cost grows (linear: at most 11x).
// The tree: a struct "DB" of n tags and an array "Arr" of n elements, either
// the tests' tree of single nodes (second argument 0) or the plug-in's wide
// tree over a compiled type list (1), whose nodes lie in arrays.
//   OpenPreselected: the dialog opens with every second tag of DB and of Arr
//                    as a channel (selection map, first rows)
//   OkOnRoot:        DB and Arr checked without ever being expanded, OK
//                    collects the 2n leaves
//   FindWildcard:    "Find next" with a wildcard pattern ("[*9]", the
//                    elements of Arr whose index ends in 9): the search over
//                    the whole tree and the first result shown (Arr loaded
//                    and expanded)
//   ExpandArray:     a double click on Arr (the last row) loads and opens its
//                    n elements
//   ExpandStruct:    the same for DB, whose rows go in above Arr's: the
//                    grid's inserts in the middle of the rows
#include <benchmark/benchmark.h>

#include "DeviceTagAddress.h"
#include "FakeTagTree.h"
#include "SelectTestGrid.h"
#include "support/TypeListGen.h"

using tagselectfx::FakeTagTree;
using tagselectfx::SelectTestGrid;

namespace {

// The tree of n tags in DB and n elements in Arr, with what keeps it alive.
struct Tree {
    Tree(int n, bool wide)
    {
        if (!wide) {
            fake = FakeTagTree::Large(n);
            root = fake.get();
            return;
        }
        using namespace typegen;
        std::vector<std::pair<std::string, std::string>> members;
        for (int i = 0; i < n; ++i) members.emplace_back("T" + std::to_string(i), "Int");
        auto defs = listOf({structDef("DB_T", members), arrayDef("Arr_T", "Int", {{0, n - 1}}),
                            structDef("Root", {{"DB", "DB_T"}, {"Arr", "Arr_T"}})});
        addBasicTypes(*defs);
        auto list = std::make_shared<InteriorDataTypeList>();
        store = std::make_shared<DevTagAddressNS::DeviceTagAddress>();
        if (list->initDataTypeList(defs, "Root") == 0 && store->initParsedTree(list) == 0)
            root = store->getIntfTreeWide();
    }
    const DEVICE::ITreeWide* operator->() const { return root; }
    bool ok() const { return root != nullptr && root->getChildCount() == 2; }
    std::unique_ptr<FakeTagTree> fake;
    std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store;
    const DEVICE::ITreeWide* root = nullptr;
};

struct Opened {
    explicit Opened(const Tree& tree, const std::vector<const DEVICE::ITreeWide*>& preselected = {}) : model(grid)
    {
        model.SetTagTree(tree.root);
        model.SetSelectTag(preselected);
        model.InitUI();
    }
    SelectTestGrid grid;
    DEVICE::TagSeletListModel model;
};

void OpenPreselected(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Tree tree(n, state.range(1) != 0);
    if (!tree.ok()) {
        state.SkipWithError("no tree");
        return;
    }
    std::vector<const DEVICE::ITreeWide*> channels;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < n; i += 2) channels.push_back(tree->getChild(k)->getChild(static_cast<uint32_t>(i)));
    for (auto _ : state) {
        Opened dialog(tree, channels);
        benchmark::DoNotOptimize(dialog.model.SelectionMap().Size());
    }
    state.SetComplexityN(n);
}

void OkOnRoot(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Tree tree(n, state.range(1) != 0);
    if (!tree.ok()) {
        state.SkipWithError("no tree");
        return;
    }
    Opened dialog(tree);
    dialog.model.CheckAll(1);
    for (auto _ : state) {
        dialog.model.Ok(true);
        std::vector<const DEVICE::ITreeWide*> out;
        if (dialog.model.GetSelectTag(out) != 2 * n) state.SkipWithError("wrong count");
    }
    state.SetComplexityN(n);
}

void FindWildcard(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Tree tree(n, state.range(1) != 0);
    if (!tree.ok()) {
        state.SkipWithError("no tree");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<Opened>(tree);
        state.ResumeTiming();
        dialog->model.FindNext(_T("[*9]"));
        benchmark::DoNotOptimize(dialog->model.FindResults().size());
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void Expand(benchmark::State& state, uint32_t child)
{
    const int n = static_cast<int>(state.range(0));
    const Tree tree(n, state.range(1) != 0);
    if (!tree.ok()) {
        state.SkipWithError("no tree");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<Opened>(tree);
        const int row = dialog->model.RowOf(tree->getChild(child));
        state.ResumeTiming();
        dialog->model.OnDoubleClick(row);
        benchmark::DoNotOptimize(dialog->grid.GetRowCount());
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void ExpandArray(benchmark::State& state)
{
    Expand(state, 1);
}

void ExpandStruct(benchmark::State& state)
{
    Expand(state, 0);
}

}  // namespace

BENCHMARK(OpenPreselected)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(OkOnRoot)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(FindWildcard)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(ExpandArray)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(ExpandStruct)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
