#!/usr/bin/env bash
# Instruction counts of the grid model's benchmarked operations under callgrind,
# at 10,000 and 100,000 rows, with the ratio (linear: about 10).
#   bash tools/bench-grid-counts.sh   (after: cmake --preset bench && cmake --build --preset bench)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/callgrind-count.sh
bin=build/bench/bench/bench_grid
declare -A collect=(
  [InsertRows]='CGridModel::InsertRow(*'
  [SetCells]='CGridModel::SetItemText(*'
  [DeleteAll]='CGridModel::DeleteAllItems(*'
  [DeleteRows]='CGridModel::DeleteRow(*'
  [SelectAll]='CGridModel::SetItemState(*'
)
for name in InsertRows SetCells DeleteAll DeleteRows SelectAll; do
  small=$(count "$bin" "${collect[$name]}" "$name/10000")
  large=$(count "$bin" "${collect[$name]}" "$name/100000")
  report "$name" "$small" "$large" 11
done
