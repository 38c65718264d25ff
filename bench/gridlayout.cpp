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
//   LoadWideHeading: Load of a file whose first line has n fields, at 2,000
//                  and 20,000 (linear: the columns are added as one run)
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

// A file of this process's own in the temporary folder (no two runs share
// one), removed with its folder when the object goes; no name when its
// folder could not be made or the file could not be written, and the
// benchmark then skips with an error.
class TempFile {
public:
    explicit TempFile(const std::string& content)
    {
        if (m_dir.path().empty()) return;
        const std::string path = (m_dir.path() / "load.csv").string();
        std::ofstream out(path, std::ios::binary);
        out << content;
        out.close();
        if (out) m_path = path;
    }
    CString Name() const { return Wide(m_path); }

private:
    ScratchDir m_dir;
    std::string m_path;
};

// Loads the file of content once per iteration. A file that cannot be made,
// or a load that is refused or gives other than rows rows, ends the run with
// an error instead of a figure.
void LoadEach(benchmark::State& state, const std::string& content, int rows)
{
    const TempFile file(content);
    const CString name = file.Name();
    if (name.IsEmpty()) {
        state.SkipWithError("no temporary file");
        return;
    }
    for (auto _ : state) {
        LayoutGrid grid;
        if (!grid.Load(name, _T(','))) {
            state.SkipWithError("Load refused the file");
            break;
        }
        if (grid.GetRowCount() != rows) {
            state.SkipWithError("Load gave another number of rows");
            break;
        }
        benchmark::DoNotOptimize(grid.GetColumnCount());
    }
}

void LoadFile(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    std::string content = "Name,Type,Address,\xe6\xb3\xa8\xe9\x87\x8a\r\n";
    for (int i = 0; i < lines; ++i)
        content +=
            "DB1.Tag_" + std::to_string(i) + ",INT,%DB1.DBW" + std::to_string(2 * i) + ",\xe6\xb8\xa9\xe5\xba\xa6\r\n";
    LoadEach(state, content, lines + 1);
    state.SetItemsProcessed(state.iterations() * lines);
}

// A first line of n fields and two lines of data: the columns come as one run.
void LoadWideHeading(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    // fields of one width, so that ten times the fields are ten times the bytes
    std::string heading, data;
    char field[16];
    for (int i = 0; i < fields; ++i) {
        std::snprintf(field, sizeof field, "%sTag_%05d", i ? "," : "", i);
        heading += field;
        std::snprintf(field, sizeof field, "%s%05d", i ? "," : "", i);
        data += field;
    }
    LoadEach(state, heading + "\r\n" + data + "\r\n" + data + "\r\n", 3);
    state.SetItemsProcessed(state.iterations() * fields);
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
        double warmUp = 0;  // seconds run before the wall figures are taken
    };
    const Entry entries[] = {
        {"SortRows", SortRows, {{10000}, {100000}}, benchmark::kMillisecond},
        {"PaintGeometry", PaintGeometry, {{10000, 0}, {100000, 0}, {10000, 1}, {100000, 1}}, benchmark::kNanosecond},
        {"LineDown", LineDown, {{10000}, {100000}}, benchmark::kNanosecond},
        {"LoadFile", LoadFile, {{10000}, {100000}}, benchmark::kMillisecond},
        {"LoadWideHeading", LoadWideHeading, {{2000}, {20000}}, benchmark::kMillisecond, 0.5},
        {"ExpandRows", ExpandRows, {{10000}, {100000}}, benchmark::kMillisecond},
    };
    for (const Entry& entry : entries)
        for (const auto& args : entry.args) {
            auto* bench = benchmark::RegisterBenchmark(entry.name, entry.fn)->Args(args)->Unit(entry.unit);
            if (fixed != nullptr)
                bench->Iterations(std::atoi(fixed));
            else if (entry.warmUp > 0)
                bench->MinWarmUpTime(entry.warmUp);
        }
    return true;
}();

}  // namespace
