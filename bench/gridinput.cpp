// Grid input benchmarks at 10,000 and 100,000 rows of 4 columns, so that the
// ratio shows how the cost grows (linear: at most 11x for 10x the rows):
//   SelectAllAndCopy: OnEditSelectAll over every cell, then the clipboard
//                     text of the selection (BuildCopyText)
#include <benchmark/benchmark.h>

#include "LayoutGrid.h"

namespace {

void SelectAllAndCopy(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    LayoutGrid grid(rows + 1, 5, 1, 1);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 4; ++c) grid.SetItemTextFmt(r, c, _T("DB%d.Tag_%d"), r, c);
    size_t length = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grid.ResetSelectedRange();
        state.ResumeTiming();
        grid.OnEditSelectAll();
        CString text;
        if (grid.BuildCopyText({}, text) != GridCopyResult::Copied) state.SkipWithError("copy refused");
        length = static_cast<size_t>(text.GetLength());
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * rows * 4);
    state.counters["chars"] = static_cast<double>(length);
}
BENCHMARK(SelectAllAndCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
