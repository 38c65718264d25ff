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
source tools/callgrind-count.sh
bin=build/bench/bench/bench_gridlayout

for entry in 'SortRows|CGridLayout::SortTextItems(*|SortRows/%d|10000' 'LoadFile|CGridLayout::Load(*|LoadFile/%d|10000' \
             'LoadWideHeading|CGridLayout::Load(*|LoadWideHeading/%d|2000' \
             'ExpandRows|CGridLayout::ExpandRowsToFit(*|ExpandRows/%d|10000'; do
  IFS='|' read -r name fn pattern size <<<"$entry"
  # shellcheck disable=SC2059
  small=$(count "$bin" "$fn" "$(printf "$pattern" "$size")")
  # shellcheck disable=SC2059
  large=$(count "$bin" "$fn" "$(printf "$pattern" $((size * 10)))")
  report "$name" "$small" "$large" 20
done
for where in 0 1; do
  counts=()
  for rows in 10000 100000; do
    many=$(count "$bin" '*PaintOnce(*' "PaintGeometry/$rows/$where" 200)
    few=$(count "$bin" '*PaintOnce(*' "PaintGeometry/$rows/$where" 100)
    counts+=($(( (many - few) / 100 )))
  done
  report "PaintGeometry/$([ $where = 0 ] && echo top || echo bottom)" "${counts[0]}" "${counts[1]}" 20
done
