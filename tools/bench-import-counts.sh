#!/usr/bin/env bash
# Instruction counts of the symbol import's parse (parseSymbols inside
# BM_Parse) under callgrind, at 100,000 and 1,000,000 leaves for each shape,
# with the ratio (linear: about 10).
#   bash tools/bench-import-counts.sh   (after: cmake --preset bench && cmake --build --preset bench)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bench/bench/bench_import

# count <benchmark name>
count()
{
  VARNEL_BENCH_ITERATIONS=1 valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
    --toggle-collect='SiemensS7Plus::SiemensS7PlusFileparser::parseSymbols(*' "$bin" --benchmark_filter="^$1\$" 2>&1 |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

for shape in 0:Flat 1:Udt 2:Anonymous 3:Array; do
  IFS=: read -r n name <<<"$shape"
  a=$(count "BM_Parse/shape:$n/leaves:100000/iterations:1")
  b=$(count "BM_Parse/shape:$n/leaves:1000000/iterations:1")
  awk -v name="$name" -v a="$a" -v b="$b" 'BEGIN { printf "%-10s %14d %14d  ratio %.2f\n", name, a, b, b / a }'
done
