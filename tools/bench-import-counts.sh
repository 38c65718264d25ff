#!/usr/bin/env bash
# Instruction counts of the symbol import's parse (parseSymbols inside
# BM_Parse) under callgrind, at 100,000 and 1,000,000 leaves for each shape,
# with the ratio (linear: about 10).
#   bash tools/bench-import-counts.sh   (after: cmake --preset bench && cmake --build --preset bench)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/callgrind-count.sh
bin=build/bench/bench/bench_import
parse='SiemensS7Plus::SiemensS7PlusFileparser::parseSymbols(*'

for shape in 0:Flat 1:Udt 2:Anonymous 3:Array; do
  IFS=: read -r n name <<<"$shape"
  small=$(count "$bin" "$parse" "BM_Parse/shape:$n/leaves:100000/iterations:1")
  large=$(count "$bin" "$parse" "BM_Parse/shape:$n/leaves:1000000/iterations:1")
  report "$name" "$small" "$large" 10
done
