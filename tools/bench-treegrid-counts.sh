#!/usr/bin/env bash
# Instruction counts of the tree grid's benchmarked operations under
# callgrind, at two sizes ten times apart, with the ratio (linear: about 10).
#   bash tools/bench-treegrid-counts.sh   (after: cmake --preset bench && cmake --build --preset bench)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/callgrind-count.sh
bin=build/bench/bench/bench_treegrid

for entry in 'FlatTree|CTreeGrid::InsertItem(*|10000' 'LazyTree|*::LazyTree(*|10000' 'LazyWide|*::LazyWide(*|10000' \
             'LoadNearTop|CTreeGrid::InsertItems(*|10000' \
             'DeleteNearTop|CTreeGrid::DeleteItem(*|10000' 'ExpandCollapse|CTreeGrid::*xpand(*|5000' \
             'ToggleParent|CTreeGridCellCheck::SetCheck(*|1000' 'SelectAll|CTreeGridCellCheck::SetCheck(*|1000'; do
  IFS='|' read -r name fn size <<<"$entry"
  small=$(count "$bin" "$fn" "$name/$size")
  large=$(count "$bin" "$fn" "$name/$((size * 10))")
  report "$name" "$small" "$large" 16
done
