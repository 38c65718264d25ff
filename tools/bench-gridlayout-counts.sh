#!/usr/bin/env bash
# Instruction counts of the grid layout's benchmarked operations under
# callgrind, at 10,000 and 100,000 rows, with the ratio (linear: about 10;
# PaintGeometry: about 1, the same client at both sizes).
#   bash tools/bench-gridlayout-counts.sh   (after: cmake --preset bench && cmake --build --preset bench)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bench/bench/bench_gridlayout
declare -A collect=(
  [SortRows]='CGridLayout::SortTextItems(*'
  [PaintGeometry/top]='*PaintOnce(*'
  [PaintGeometry/bottom]='*PaintOnce(*'
  [LoadFile]='CGridLayout::Load(*'
  [ExpandRows]='CGridLayout::ExpandRowsToFit(*'
)
declare -A filter=(
  [SortRows]='SortRows/%d(/|$)'
  [PaintGeometry/top]='PaintGeometry/%d/0(/|$)'
  [PaintGeometry/bottom]='PaintGeometry/%d/1(/|$)'
  [LoadFile]='LoadFile/%d(/|$)'
  [ExpandRows]='ExpandRows/%d(/|$)'
)
for name in SortRows PaintGeometry/top PaintGeometry/bottom LoadFile ExpandRows; do
  counts=()
  for rows in 10000 100000; do
    # shellcheck disable=SC2059
    pattern=$(printf "${filter[$name]}" "$rows")
    n=$(VARNEL_BENCH_ITERATIONS=1 valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
          --toggle-collect="${collect[$name]}" "$bin" --benchmark_filter="^$pattern" 2>&1 |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
    counts+=("$n")
  done
  awk -v name="$name" -v a="${counts[0]}" -v b="${counts[1]}" \
    'BEGIN { printf "%-18s %14d %14d  ratio %.2f\n", name, a, b, b / a }'
done
