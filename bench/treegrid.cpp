// Tree grid benchmarks at two sizes ten times apart, so that the ratio shows
// how the cost grows (linear: at most 11x):
//   FlatTree:        n top-level nodes appended (10k, 100k)
//   LazyTree:        n/100 collapsed nodes with a placeholder each, then in
//                    order each node's 100 children loaded in one batch, the
//                    placeholder deleted and the node expanded, as the
//                    selection dialog does (10k, 100k)
//   LazyWide:        the same with 1000 nodes of n/1000 children each
//                    (10k, 100k)
//   LoadNearTop:     n/2 children loaded in one batch under a node near the
//                    top with n/2 rows below it (10k, 100k)
//   DeleteNearTop:   deleting a node with n/2 children near the top, n/2 rows
//                    below it (10k, 100k)
//   ExpandCollapse:  expanding and collapsing a node with n descendants (5k, 50k)
//   ToggleParent:    checking and clearing a parent of n leaves (1k, 10k)
//   SelectAll:       SetCheck(1) on every row of n rows, 100 leaves to a
//                    parent, then SetCheck(0) on every row (1k, 10k)
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <vector>

#include "TreeTestGrid.h"

namespace {

void FlatTree(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TreeTestGrid grid;
        for (int i = 0; i < n; ++i) grid.InsertItem(_T("tag"), TreeInsert::Root(), TreeInsert::Last(), false);
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
    state.SetComplexityN(n);
}

// parents collapsed nodes with a hidden placeholder each; then, in order,
// each node's children loaded in one batch, its placeholder deleted and the
// node expanded.
void BuildLazily(int parents, int children)
{
    TreeTestGrid grid;
    std::vector<CTreeNode*> nodes;
    for (int p = 0; p < parents; ++p) {
        CTreeNode* node = grid.InsertItem(_T("DB"), TreeInsert::Root(), TreeInsert::Last(), false);
        CTreeNode* placeholder = grid.InsertItem(_T("VEXA Default item"), node, TreeInsert::Last(), false);
        grid.ShowItem(grid.GetNodeRow(placeholder), false);
        grid.GetTreeCell(node)->SetExpanded(false);
        grid.Collapse(node);
        nodes.push_back(node);
    }
    std::vector<TreeBatchItem> batch(static_cast<size_t>(children));
    for (TreeBatchItem& child : batch) {
        child.text = _T("tag");
        child.syncWithParent = true;
    }
    for (CTreeNode* node : nodes) {
        CTreeNode* placeholder = grid.GetChildNode(node);
        grid.InsertItems(batch, node, TreeInsert::Last(), false);
        grid.DeleteItem(placeholder);
        grid.Expand(node);
    }
    benchmark::DoNotOptimize(grid.GetRowCount());
}

void LazyTree(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) BuildLazily(n / 100, 100);
    state.SetComplexityN(n);
}

void LazyWide(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) BuildLazily(1000, n / 1000);
    state.SetComplexityN(n);
}

// A grid with a top node and below rows under the root after it.
std::unique_ptr<TreeTestGrid> NearTop(int below, CTreeNode*& top)
{
    auto grid = std::make_unique<TreeTestGrid>();
    top = grid->InsertItem(_T("DB"), TreeInsert::Root(), TreeInsert::Last(), false);
    for (int i = 0; i < below; ++i) grid->InsertItem(_T("below"), TreeInsert::Root(), TreeInsert::Last(), false);
    return grid;
}

// Times step(grid, top, children) on a grid of n/2 rows below a top node,
// with n/2 children for it; building and freeing the grid are not timed.
template <class Step> void NearTopStep(benchmark::State& state, bool loaded, Step&& step)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<TreeBatchItem> children(static_cast<size_t>(n / 2));
    for (TreeBatchItem& child : children) child.text = _T("tag");
    for (auto _ : state) {
        state.PauseTiming();
        CTreeNode* top = nullptr;
        auto grid = NearTop(n / 2, top);
        if (loaded) grid->InsertItems(children, top, TreeInsert::Last(), false);
        state.ResumeTiming();
        step(*grid, top, children);
        benchmark::DoNotOptimize(grid->GetRowCount());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void LoadNearTop(benchmark::State& state)
{
    NearTopStep(state, false, [](TreeTestGrid& grid, CTreeNode* top, const std::vector<TreeBatchItem>& children) {
        grid.InsertItems(children, top, TreeInsert::Last(), false);
    });
}

void DeleteNearTop(benchmark::State& state)
{
    NearTopStep(state, true,
                [](TreeTestGrid& grid, CTreeNode* top, const std::vector<TreeBatchItem>&) { grid.DeleteItem(top); });
}

void ExpandCollapse(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TreeTestGrid grid;
    CTreeNode* top = grid.InsertItem(_T("DB"), TreeInsert::Root(), TreeInsert::Last(), false);
    for (int i = 0; i < n / 10; ++i) {
        CTreeNode* mid = grid.InsertItem(_T("S"), top, TreeInsert::Last(), false);
        for (int c = 0; c < 9; ++c) grid.InsertItem(_T("tag"), mid, TreeInsert::Last(), false);
    }
    grid.InsertItem(_T("after"), TreeInsert::Root(), TreeInsert::Last(), false);
    for (auto _ : state) {
        grid.Collapse(top);
        grid.Expand(top);
    }
    state.SetComplexityN(n);
}

void ToggleParent(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TreeTestGrid grid;
    CTreeNode* top = grid.InsertItem(_T("DB"), TreeInsert::Root(), TreeInsert::Last(), false);
    CTreeNode* parent = grid.InsertItem(_T("Array"), top, TreeInsert::Last(), false);
    grid.InsertItem(_T("sibling"), top, TreeInsert::Last(), false);
    for (int i = 0; i < n; ++i) grid.InsertItem(_T("tag"), parent, TreeInsert::Last(), false);
    CTreeGridCellCheck* cell = grid.GetCheckCell(parent);
    for (auto _ : state) {
        cell->SetCheck(1);
        cell->SetCheck(0);
    }
    state.SetComplexityN(n);
}

void SelectAll(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TreeTestGrid grid;
    for (int p = 0; p < n / 100; ++p) {
        CTreeNode* parent = grid.InsertItem(_T("DB"), TreeInsert::Root(), TreeInsert::Last(), false);
        for (int c = 0; c < 99; ++c) grid.InsertItem(_T("tag"), parent, TreeInsert::Last(), false);
    }
    std::vector<CTreeGridCellCheck*> cells;
    for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
        cells.push_back(grid.GetCheckCell(grid.GetNodeAtRow(row)));
    for (auto _ : state) {
        for (CTreeGridCellCheck* cell : cells) cell->SetCheck(1);
        for (CTreeGridCellCheck* cell : cells) cell->SetCheck(0);
    }
    state.SetComplexityN(n);
}

// VARNEL_BENCH_ITERATIONS fixes the iterations (for instruction counts);
// VARNEL_BENCH_SCALE multiplies both sizes (timings where the smaller size no
// longer fits the caches either).
const bool registered = [] {
    const char* fixed = std::getenv("VARNEL_BENCH_ITERATIONS");
    const char* scaled = std::getenv("VARNEL_BENCH_SCALE");
    const int64_t scale = scaled != nullptr && std::atoi(scaled) > 0 ? std::atoi(scaled) : 1;
    struct Entry {
        const char* name;
        void (*fn)(benchmark::State&);
        int64_t small;
    };
    const Entry entries[] = {{"FlatTree", FlatTree, 10000},        {"LazyTree", LazyTree, 10000},
                             {"LazyWide", LazyWide, 10000},        {"DeleteNearTop", DeleteNearTop, 10000},
                             {"LoadNearTop", LoadNearTop, 10000},  {"ExpandCollapse", ExpandCollapse, 5000},
                             {"ToggleParent", ToggleParent, 1000}, {"SelectAll", SelectAll, 1000}};
    for (const Entry& entry : entries)
        for (const int64_t n : {scale * entry.small, 10 * scale * entry.small}) {
            auto* bench = benchmark::RegisterBenchmark(entry.name, entry.fn)->Arg(n)->Unit(benchmark::kMillisecond);
            if (fixed != nullptr) bench->Iterations(std::atoi(fixed));
        }
    return true;
}();

}  // namespace
