#!/usr/bin/env bash
# Instruction counts of the tree grid's benchmarked operations under
# callgrind, at two sizes ten times apart, with the ratio (linear: about 10).
#   bash tools/bench-treegrid-counts.sh   (after: cmake --preset bench && cmake --build --preset bench)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bench/bench/bench_treegrid

# count <function pattern> <benchmark name>
count()
{
  VARNEL_BENCH_ITERATIONS=1 valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
    --toggle-collect="$1" "$bin" --benchmark_filter="^$2(/|\$)" 2>&1 | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

report()
{
  awk -v name="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%-16s %14d %14d  ratio %.2f\n", name, a, b, b / a }'
}

for entry in 'FlatTree|CTreeGrid::InsertItem(*|10000' 'LazyTree|*::LazyTree(*|10000' 'LazyWide|*::LazyWide(*|10000' \
             'LoadNearTop|CTreeGrid::InsertItems(*|10000' \
             'DeleteNearTop|CTreeGrid::DeleteItem(*|10000' 'ExpandCollapse|CTreeGrid::*xpand(*|5000' \
             'ToggleParent|CTreeGridCellCheck::SetCheck(*|1000' 'SelectAll|CTreeGridCellCheck::SetCheck(*|1000'; do
  IFS='|' read -r name fn small <<<"$entry"
  report "$name" "$(count "$fn" "$name/$small")" "$(count "$fn" "$name/$((small * 10))")"
done
