// Grid layout, sorting and text file benchmarks at 10,000 and 100,000 rows,
// so that the ratio shows how the cost grows:
//   SortRows:      SortTextItems of a column of shuffled texts (n log n)
//   PaintGeometry: the plan of one full paint of a 1000 x 700 client
//                  (top-left cell, visible range, every visible cell's
//                  rectangle, grid lines and fills), at the top and at the bottom of the grid, with
//                  every other row hidden: the cost per visible cell must not
//                  grow with the row count
//   LineDown:      SB_LINEDOWN through hidden rows (one row in 100 shown)
//   LoadFile:      Load of a file of n lines of 4 fields (linear)
//   ExpandRows:    ExpandRowsToFit of n rows (linear)
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "LayoutGrid.h"
#include "ScratchDir.h"
#include "WinStringConvert.h"

namespace {

CString Wide(const std::string& utf8)
{
    CString out;
    Utf8ToWide(utf8, out);
    return out;
}

void SortRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    LayoutGrid grid(rows + 1, 3, 1, 1);
    std::mt19937 random(7);
    std::vector<CString> texts(static_cast<size_t>(rows));
    for (CString& text : texts) text.Format(_T("DB%d.Tag_%u"), static_cast<int>(random() % 100), random());
    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 1; r <= rows; ++r) grid.SetItemText(r, 1, texts[static_cast<size_t>(r - 1)]);
        state.ResumeTiming();
        grid.SortTextItems(1, TRUE);
        benchmark::DoNotOptimize(grid.GetItemText(1, 1));
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// A grid of rows rows (every other one hidden) and 12 columns of 90 in a
// 1000 x 700 window.
void MakePaintGrid(LayoutGrid& grid, int rows)
{
    grid.SetRedraw(FALSE);
    grid.SetRowCount(rows + 1);
    grid.SetColumnCount(12);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int c = 0; c < 12; ++c) grid.SetColumnWidth(c, 90);
    for (int r = 0; r <= rows; ++r) grid.SetRowHeight(r, r % 2 == 0 ? 20 : 0);
    grid.SetRedraw(TRUE, TRUE);
    grid.SetOuterSize(1000, 700);
}

// The plan of one full paint (every cell, line and fill): answers the number
// of cells drawn.
[[gnu::noinline, gnu::noclone]] int64_t PaintOnce(LayoutGrid& grid, GridPaintPlan& plan)
{
    grid.GetTopleftNonFixedCell(TRUE);
    grid.PlanPaint(RECT{0, 0, 1000, 700}, plan);
    benchmark::DoNotOptimize(plan.gridLines.data());
    return static_cast<int64_t>(plan.corner.cells.size() + plan.fixedColumns.cells.size() +
                                plan.fixedRows.cells.size() + plan.scrolled.cells.size());
}

void PaintGeometry(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool bottom = state.range(1) != 0;
    LayoutGrid grid;
    MakePaintGrid(grid, rows);
    grid.OnVScroll(bottom ? GridScrollCode::Bottom : GridScrollCode::Top);
    GridPaintPlan plan;  // as the window keeps it from paint to paint
    int64_t cells = 0;
    for (auto _ : state) cells += PaintOnce(grid, plan);
    state.SetItemsProcessed(cells);
}

void LineDown(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    LayoutGrid grid;
    MakePaintGrid(grid, rows);
    grid.SetRedraw(FALSE);
    for (int r = 1; r <= rows; ++r) grid.SetRowHeight(r, r % 100 == 0 ? 20 : 0);
    grid.SetRedraw(TRUE, TRUE);
    int64_t steps = 0;
    for (auto _ : state) {
        grid.OnVScroll(GridScrollCode::LineDown);
        if (grid.GetScrollPos32(GridBar::Vert) >= grid.GetScrollMax(GridBar::Vert) - 700)
            grid.OnVScroll(GridScrollCode::Top);
        ++steps;
    }
    state.SetItemsProcessed(steps);
}

void LoadFile(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const ScratchDir dir;
    const std::string path = (dir.path() / ("grid_" + std::to_string(lines) + ".csv")).string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "Name,Type,Address,\xe6\xb3\xa8\xe9\x87\x8a\r\n";
        for (int i = 0; i < lines; ++i)
            out << "DB1.Tag_" << i << ",INT,%DB1.DBW" << 2 * i << ",\xe6\xb8\xa9\xe5\xba\xa6\r\n";
    }
    const CString name = Wide(path);
    for (auto _ : state) {
        LayoutGrid grid;
        grid.Load(name, _T(','));
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

void ExpandRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    LayoutGrid grid;
    MakePaintGrid(grid, rows);
    int height = 0;
    for (auto _ : state) {
        // alternate so that every run moves every row
        grid.SetOuterSize(1000, (height++ % 2) ? 700 : 100000000);
        grid.ExpandRowsToFit(FALSE);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// VARNEL_BENCH_ITERATIONS fixes the iterations (for instruction counts).
const bool registered = [] {
    const char* fixed = std::getenv("VARNEL_BENCH_ITERATIONS");
    struct Entry {
        const char* name;
        void (*fn)(benchmark::State&);
        std::vector<std::vector<int64_t>> args;
        benchmark::TimeUnit unit;
    };
    const Entry entries[] = {
        {"SortRows", SortRows, {{10000}, {100000}}, benchmark::kMillisecond},
        {"PaintGeometry", PaintGeometry, {{10000, 0}, {100000, 0}, {10000, 1}, {100000, 1}}, benchmark::kNanosecond},
        {"LineDown", LineDown, {{10000}, {100000}}, benchmark::kNanosecond},
        {"LoadFile", LoadFile, {{10000}, {100000}}, benchmark::kMillisecond},
        {"ExpandRows", ExpandRows, {{10000}, {100000}}, benchmark::kMillisecond},
    };
    for (const Entry& entry : entries)
        for (const auto& args : entry.args) {
            auto* bench = benchmark::RegisterBenchmark(entry.name, entry.fn)->Args(args)->Unit(entry.unit);
            if (fixed != nullptr) bench->Iterations(std::atoi(fixed));
        }
    return true;
}();

}  // namespace
