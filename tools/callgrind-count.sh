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
#   that did not load), valgrind's exit status is not 0 (a program that died
#   by a signal makes it 128 + the signal: callgrind still prints what it
#   collected until then), no count comes out, or the count is 0 (the
#   pattern matched no function): such a run gives no figure. Call it as
#   x=$(count ...) so that the failure ends a script run with set -e.
# report <name> <small count> <large count> [name width]
#   Prints the name, both counts whole (awk's %d would print any count above
#   2^31 - 1 as 2147483647) and their ratio. Fails, printing nothing, when a
#   count is not a positive whole number.

count()
{
  local program=$1 functions=$2 name=$3 iterations=${4:-1} out status figure
  if [ ! -x "$program" ]; then
    echo "count: $program is not built (cmake --preset bench && cmake --build --preset bench)" >&2
    return 1
  fi
  status=0
  out=$(VARNEL_BENCH_ITERATIONS=$iterations valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    --collect-atstart=no --toggle-collect="$functions" "$program" --benchmark_filter="^$name(/|\$)" 2>&1) ||
    status=$?
  if grep -q 'ERROR OCCURRED' <<<"$out"; then
    echo "count: $name: $(grep 'ERROR OCCURRED' <<<"$out")" >&2
    return 1
  fi
  if grep -q 'Failed to match any benchmarks' <<<"$out"; then
    echo "count: $name: no benchmark of that name" >&2
    return 1
  fi
  if [ "$status" -ne 0 ]; then
    if [ "$status" -gt 128 ]; then
      echo "count: $name: the program died by signal $((status - 128))" >&2
    else
      echo "count: $name: valgrind ended with status $status" >&2
    fi
    return 1
  fi
  figure=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' <<<"$out")
  if [ -z "$figure" ]; then
    echo "count: $name: no count came out (valgrind failed?)" >&2
    return 1
  fi
  if [ "$figure" = 0 ]; then
    echo "count: $name: the count is 0 (no function matches $functions)" >&2
    return 1
  fi
  echo "$figure"
}

report()
{
  local count
  for count in "$2" "$3"; do
    if ! [[ $count =~ ^[0-9]+$ && $count =~ [1-9] ]]; then
      echo "report: $1: '$count' is not a positive whole count" >&2
      return 1
    fi
  done
  awk -v name="$1" -v a="$2" -v b="$3" -v width="${4:-16}" \
    'BEGIN { printf "%-*s %14.0f %14.0f  ratio %.2f\n", width, name, a, b, b / a }'
}
