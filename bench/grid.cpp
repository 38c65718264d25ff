// Grid model benchmarks at 10,000 and 100,000 rows of 4 columns (one fixed
// row and column), so that the ratio shows how the cost grows (linear: about
// 10x for 10x the rows):
//   InsertRows:   InsertRow at the end, one row at a time
//   SetCells:     SetItemText of every cell (4 per row)
//   DeleteAll:    DeleteAllItems of a filled grid
//   DeleteRows:   DeleteRow from the last row up
//   SelectAll:    selecting every cell through SetItemState, then clearing
// Wall times on a shared machine include cache and allocator effects; for the
// cost ratio, tools/bench-grid-counts.sh counts the instructions of each
// operation under callgrind (VARNEL_BENCH_ITERATIONS fixes the iterations).
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "GridModel.h"

namespace {

constexpr int Columns = 4;

void MakeColumns(CGridModel& grid)
{
    grid.SetColumnCount(Columns);
    grid.SetFixedColumnCount(1);
    grid.SetRowCount(1);
    grid.SetFixedRowCount(1);
}

void Filled(CGridModel& grid, int rows)
{
    MakeColumns(grid);
    grid.SetRowCount(rows + 1);
}

void InsertRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CGridModel grid;
        MakeColumns(grid);
        for (int i = 0; i < rows; ++i) grid.InsertRow(_T("row"));
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void SetCells(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    CGridModel grid;
    Filled(grid, rows);
    const CString text(_T("DB12.Member_34"));
    for (auto _ : state) {
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c < Columns; ++c) grid.SetItemText(r, c, text);
    }
    state.SetItemsProcessed(state.iterations() * rows * Columns);
}

// Times op on a freshly filled grid of state.range(0) rows, per iteration.
template <class Op> void OnFilledGrid(benchmark::State& state, Op op)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CGridModel grid;
        Filled(grid, rows);
        state.ResumeTiming();
        op(grid, rows);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void DeleteAll(benchmark::State& state)
{
    OnFilledGrid(state, [](CGridModel& grid, int) { grid.DeleteAllItems(); });
}

void DeleteRows(benchmark::State& state)
{
    OnFilledGrid(state, [](CGridModel& grid, int rows) {
        for (int r = rows; r >= 1; --r) grid.DeleteRow(r);
    });
}

void SelectAll(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    CGridModel grid;
    Filled(grid, rows);
    for (auto _ : state) {
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c < Columns; ++c) grid.SetItemState(r, c, CellState::Selected);
        grid.ResetSelectedRange();
    }
    state.SetItemsProcessed(state.iterations() * rows * (Columns - 1));
}

const bool registered = [] {
    const char* fixed = std::getenv("VARNEL_BENCH_ITERATIONS");
    const std::pair<const char*, void (*)(benchmark::State&)> benches[] = {
        {"InsertRows", InsertRows}, {"SetCells", SetCells},   {"DeleteAll", DeleteAll},
        {"DeleteRows", DeleteRows}, {"SelectAll", SelectAll},
    };
    for (const auto& [name, fn] : benches)
        for (int rows : {10000, 100000}) {
            auto* bench = benchmark::RegisterBenchmark(name, fn)->Arg(rows)->Unit(benchmark::kMillisecond);
            if (fixed != nullptr) bench->Iterations(std::atoi(fixed));
        }
    return true;
}();
}  // namespace
