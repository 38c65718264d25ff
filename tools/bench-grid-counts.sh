#!/usr/bin/env bash
# Instruction counts of the grid model's benchmarked operations under callgrind,
# at 10,000 and 100,000 rows, with the ratio (linear: about 10).
#   bash tools/bench-grid-counts.sh   (after: cmake --preset bench && cmake --build --preset bench)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bench/bench/bench_grid
declare -A collect=(
  [InsertRows]='CGridModel::InsertRow(*'
  [SetCells]='CGridModel::SetItemText(*'
  [DeleteAll]='CGridModel::DeleteAllItems(*'
  [DeleteRows]='CGridModel::DeleteRow(*'
  [SelectAll]='CGridModel::SetItemState(*'
)
for name in InsertRows SetCells DeleteAll DeleteRows SelectAll; do
  counts=()
  for rows in 10000 100000; do
    n=$(VARNEL_BENCH_ITERATIONS=1 valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
          --toggle-collect="${collect[$name]}" "$bin" --benchmark_filter="^$name/$rows(/|\$)" 2>&1 |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
    counts+=("$n")
  done
  awk -v name="$name" -v a="${counts[0]}" -v b="${counts[1]}" \
    'BEGIN { printf "%-11s %14d %14d  ratio %.2f\n", name, a, b, b / a }'
done
