// Grid input benchmarks at 10,000 and 100,000 rows of 4 columns, so that the
// ratio shows how the cost grows (linear: at most 11x for 10x the rows):
//   SelectAllAndCopy: OnEditSelectAll over every cell, then the clipboard
//                     text of the selection (BuildCopyText)
//   SelectAll, Copy:  the two steps alone
// Every timed round starts with cold caches (see EvictCaches).
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "LayoutGrid.h"

namespace {

std::unique_ptr<LayoutGrid> FilledGrid(int rows)
{
    auto grid = std::make_unique<LayoutGrid>(rows + 1, 5, 1, 1);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 4; ++c) grid->SetItemTextFmt(r, c, _T("DB%d.Tag_%d"), r, c);
    return grid;
}

// Writes over a buffer larger than the caches, so that each timed round
// starts cold whatever the grid's size (a small grid would otherwise stay in
// the cache between rounds and a large one not, which says nothing of how
// the work grows).
void EvictCaches()
{
    static std::vector<char> buffer(size_t{256} << 20);
    static char round = 0;
    ++round;
    for (size_t i = 0; i < buffer.size(); i += 64) buffer[i] = round;
    benchmark::ClobberMemory();
}

void Copy(benchmark::State& state, LayoutGrid& grid)
{
    CString text;
    if (grid.BuildCopyText({}, text) != GridCopyResult::Copied) state.SkipWithError("copy refused");
    benchmark::DoNotOptimize(text);
}

void SelectAllAndCopy(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    auto grid = FilledGrid(rows);
    for (auto _ : state) {
        state.PauseTiming();
        grid->ResetSelectedRange();
        EvictCaches();
        state.ResumeTiming();
        grid->OnEditSelectAll();
        Copy(state, *grid);
    }
    state.SetItemsProcessed(state.iterations() * rows * 4);
}
BENCHMARK(SelectAllAndCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void SelectAll(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    auto grid = FilledGrid(rows);
    for (auto _ : state) {
        state.PauseTiming();
        grid->ResetSelectedRange();
        EvictCaches();
        state.ResumeTiming();
        grid->OnEditSelectAll();
    }
    state.SetItemsProcessed(state.iterations() * rows * 4);
}
BENCHMARK(SelectAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void CopyOnly(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    auto grid = FilledGrid(rows);
    grid->OnEditSelectAll();
    for (auto _ : state) {
        state.PauseTiming();
        EvictCaches();
        state.ResumeTiming();
        Copy(state, *grid);
    }
    state.SetItemsProcessed(state.iterations() * rows * 4);
}
BENCHMARK(CopyOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
