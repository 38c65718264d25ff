#!/usr/bin/env bash
# Instruction counts of the grid layout's benchmarked operations under
# callgrind, at 10,000 and 100,000 rows (LoadWideHeading: 2,000 and 20,000
# fields of a first line), with the ratio (linear: about 10;
# SortRows n log n: about 12.5; PaintGeometry: about 1, the same client at
# both sizes).
#   bash tools/bench-gridlayout-counts.sh   (after: cmake --preset bench && cmake --build --preset bench)
# A paint is counted as the difference between 200 and 100 paints: the first
# allocation after building a large grid costs the allocator a one-off sweep
# of the heap that says nothing about painting.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bench/bench/bench_gridlayout

# count <function pattern> <benchmark pattern> <iterations>
# Fails (and so ends the script) when the benchmark reports an error, such as
# a file that did not load: such a run gives no figure.
count()
{
  local out
  out=$(VARNEL_BENCH_ITERATIONS=$3 valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
    --toggle-collect="$1" "$bin" --benchmark_filter="^$2(/|\$)" 2>&1)
  if grep -q 'ERROR OCCURRED' <<<"$out"; then
    echo "$2: $(grep 'ERROR OCCURRED' <<<"$out")" >&2
    return 1
  fi
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' <<<"$out"
}

report()
{
  awk -v name="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%-20s %14.0f %14.0f  ratio %.2f\n", name, a, b, b / a }'
}

for entry in 'SortRows|CGridLayout::SortTextItems(*|SortRows/%d|10000' 'LoadFile|CGridLayout::Load(*|LoadFile/%d|10000' \
             'LoadWideHeading|CGridLayout::Load(*|LoadWideHeading/%d|2000' \
             'ExpandRows|CGridLayout::ExpandRowsToFit(*|ExpandRows/%d|10000'; do
  IFS='|' read -r name fn pattern size <<<"$entry"
  # shellcheck disable=SC2059
  small=$(count "$fn" "$(printf "$pattern" "$size")" 1)
  # shellcheck disable=SC2059
  large=$(count "$fn" "$(printf "$pattern" $((size * 10)))" 1)
  report "$name" "$small" "$large"
done
for where in 0 1; do
  counts=()
  for rows in 10000 100000; do
    many=$(count '*PaintOnce(*' "PaintGeometry/$rows/$where" 200)
    few=$(count '*PaintOnce(*' "PaintGeometry/$rows/$where" 100)
    counts+=($(( (many - few) / 100 )))
  done
  report "PaintGeometry/$([ $where = 0 ] && echo top || echo bottom)" "${counts[0]}" "${counts[1]}"
done
