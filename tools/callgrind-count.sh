# shellcheck shell=bash
# The counting shared by the tools/bench-*-counts.sh scripts, which source it
# (it does nothing when run on its own):
#   source tools/callgrind-count.sh
#
# count <benchmark program> <function pattern> <benchmark name> [iterations]
#   Prints the instructions that callgrind collects inside the functions that
#   match the pattern while the benchmark of that name runs (its variants
#   named <name>/... too), with VARNEL_BENCH_ITERATIONS iterations (1 unless
#   given). Fails, saying why on stderr, when the program is missing, no
#   benchmark has that name, the benchmark reports an error (such as a file
#   that did not load) or no count comes out: such a run gives no figure. Call it as x=$(count ...) so that
#   the failure ends a script run with set -e.
# report <name> <small count> <large count> [name width]
#   Prints the name, both counts whole (awk's %d would print any count above
#   2^31 - 1 as 2147483647) and their ratio.

count()
{
  local program=$1 functions=$2 name=$3 iterations=${4:-1} out figure
  if [ ! -x "$program" ]; then
    echo "count: $program is not built (cmake --preset bench && cmake --build --preset bench)" >&2
    return 1
  fi
  out=$(VARNEL_BENCH_ITERATIONS=$iterations valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    --collect-atstart=no --toggle-collect="$functions" "$program" --benchmark_filter="^$name(/|\$)" 2>&1)
  if grep -q 'ERROR OCCURRED' <<<"$out"; then
    echo "count: $name: $(grep 'ERROR OCCURRED' <<<"$out")" >&2
    return 1
  fi
  if grep -q 'Failed to match any benchmarks' <<<"$out"; then
    echo "count: $name: no benchmark of that name" >&2
    return 1
  fi
  figure=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' <<<"$out")
  if [ -z "$figure" ]; then
    echo "count: $name: no count came out (valgrind failed?)" >&2
    return 1
  fi
  echo "$figure"
}

report()
{
  awk -v name="$1" -v a="$2" -v b="$3" -v width="${4:-16}" \
    'BEGIN { printf "%-*s %14.0f %14.0f  ratio %.2f\n", width, name, a, b, b / a }'
}
