#!/usr/bin/env bash
# Runs the demo with demo_mismatch.script and checks that its trace explains
# the failures: each mismatch names its script line, the channels of a failed
# scan are "not read", those of a scan that answers 6 (one channel could not
# be read) "unchanged", and the run ends in FAIL with a non-zero exit code.
# Arguments: those of demo/run-demo.sh, without --script.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(bash "$here/../../demo/run-demo.sh" --script "$here/demo_mismatch.script" "$@" 2>&1)
rc=$?
echo "$out"
fail() {
  echo "e2e_demo_mismatch: $1"
  exit 1
}
[ $rc != 0 ] || fail "the run exited with 0"
expected=(
  "MISMATCH at demo_mismatch.script:6 (expect-channel 0 41): Station.FlowRate is 42.5"
  "-- scan #2: CollectDevData = 4 (mixed read failed)"
  "   (9 channels not read)"
  "MISMATCH at demo_mismatch.script:9 (expect-answer 0): the answer was 4"
  "-- scan #4: CollectDevData = 6 (a channel of the group could not be read)"
  "   (9 channels unchanged)"
  "script: 2 of 5 expectations not met"
)
for line in "${expected[@]}"; do
  grep -qF -- "$line" <<<"$out" || fail "missing: $line"
done
[ "$(tail -n 1 <<<"$out")" = FAIL ] || fail "the last line is not FAIL"
echo "e2e_demo_mismatch: the trace explains the failures"
