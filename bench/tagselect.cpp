// Tag selection dialog benchmarks at two sizes ten times apart (10k, 100k
// tags), so that the ratio shows how the cost grows (linear: at most 11x).
// The tree: a struct "DB" of n tags and an array "Arr" of n elements.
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

#include "FakeTagTree.h"
#include "SelectTestGrid.h"

using tagselectfx::FakeTagTree;
using tagselectfx::SelectTestGrid;

namespace {

struct Opened {
    explicit Opened(const FakeTagTree& tree, const std::vector<const DEVICE::ITreeWide*>& preselected = {})
        : model(grid)
    {
        model.SetTagTree(&tree);
        model.SetSelectTag(preselected);
        model.InitUI();
    }
    SelectTestGrid grid;
    DEVICE::TagSeletListModel model;
};

void OpenPreselected(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto tree = FakeTagTree::Large(n);
    std::vector<const DEVICE::ITreeWide*> channels;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < n; i += 2) channels.push_back(tree->getChild(k)->getChild(static_cast<uint32_t>(i)));
    for (auto _ : state) {
        Opened dialog(*tree, channels);
        benchmark::DoNotOptimize(dialog.model.SelectionMap().Size());
    }
    state.SetComplexityN(n);
}

void OkOnRoot(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto tree = FakeTagTree::Large(n);
    Opened dialog(*tree);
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
    const auto tree = FakeTagTree::Large(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<Opened>(*tree);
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
    const auto tree = FakeTagTree::Large(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<Opened>(*tree);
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

BENCHMARK(OpenPreselected)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OkOnRoot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindWildcard)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpandArray)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpandStruct)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
