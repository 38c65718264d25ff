#!/usr/bin/env bash
# Builds every configuration and runs every test suite:
#   native  x86_64 Linux under AddressSanitizer + UndefinedBehaviorSanitizer
#   armv5   ARMv5TE panel build, tests under qemu-arm
#   armv7   ARMv7 Thumb-2 panel build, tests under qemu-arm
#   win64   64-bit Windows build, tests under wine64
#   win32   32-bit Windows deliverable, built and linked only; its DLLs' imports checked
# and then, across builds, the blobs varnel.dll saved under wine64 read by the
# native run-time driver, and a scan blob it saved read by the native and the
# armv7 driver (under qemu), which scan the simulated PLC.
# Last, the engineer's whole road (demo/run-road.sh): devenv.exe under wine64
# imports through the plug-in's dialogs and saves, the native and the armv7
# panel scan and write.
# Ends with the line "N passed, N failed" summed over all suites; exits non-zero
# if anything failed. Build folders under build/ are reused by later runs.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

jobs=${VARNEL_JOBS:-$(nproc)}
presets=${VARNEL_PRESETS:-"native armv5 armv7 win64 win32"}

# shellcheck disable=SC2086 # one word per preset
bash tools/install-deps.sh format $presets || { echo "dependency installation failed"; exit 1; }

# Formatting first: cheap, and before the slow builds.
bash tools/format.sh --check || { echo "0 passed, 1 failed"; exit 1; }
mkdir -p build
passed=0; failed=0; broken=()

for preset in $presets; do
  echo "=== $preset: configure and build"
  if ! cmake --preset "$preset" >"build/$preset.configure.log" 2>&1; then
    cat "build/$preset.configure.log"; broken+=("$preset (configure)"); continue
  fi
  if ! cmake --build --preset "$preset" -j "$jobs" >"build/$preset.build.log" 2>&1; then
    grep -E "error|Error|FAILED" "build/$preset.build.log" | head -60; broken+=("$preset (build)"); continue
  fi
  if [ "$preset" = win32 ]; then
    # Built only (this machine cannot run 32-bit x86 code); its DLLs' imports are checked.
    echo "=== win32: shipped binaries (tests cannot run here)"
    if bash tools/check-binaries.sh "build/$preset"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    continue
  fi
  echo "=== $preset: tests"
  log=build/$preset.test.log
  # the engineer's road needs the win64 build too: it runs across builds below
  skip=(); [ "$preset" = native ] && skip=(-E '^e2e_engineer_road$')
  # win64: the whole suite on one virtual display, so that every wine program
  # (with windows or without) talks to the same display and wine server
  display=(); [ "$preset" = win64 ] && display=(xvfb-run -a -s "-screen 0 1024x768x24")
  "${display[@]}" ctest --preset "$preset" -j "$jobs" --timeout 900 "${skip[@]}" 2>&1 | tee "$log" | grep -E "Test +#|tests passed|Failed|\*\*\*" || true
  total=$(grep -Eo 'tests failed out of [0-9]+' "$log" | grep -Eo '[0-9]+$' || echo 0)
  nfail=$(grep -Eo '[0-9]+ tests failed out of' "$log" | grep -Eo '^[0-9]+' || echo 0)
  [ -z "$total" ] && total=0; [ -z "$nfail" ] && nfail=0
  if [ "$total" = 0 ]; then
    echo "$preset: no tests ran"; broken+=("$preset (no tests)")
  fi
  passed=$((passed + total - nfail)); failed=$((failed + nfail))
done

# Across builds: the blobs that varnel.dll saved under wine64 (the win64 e2e
# sessions of devenv.exe) initialise a device of the native run-time driver
# through panelhost.
if [[ " $presets " == *" native "* && " $presets " == *" win64 "* ]]; then
  echo "=== e2e across builds: blobs saved under wine64, read by the native driver"
  for blob in build/win64/tests/e2e/plugin_blob/saved_en_1.blob build/win64/tests/e2e/plugin_blob/saved_zh_1.blob; do
    if [ -f "$blob" ] && build/native/platform/panel/panelhost --driver build/native/run/libvarnel.so --blob "$blob" \
      --channels 3 --scan 1 >"build/e2e-$(basename "$blob").log" 2>&1; then
      echo "PASS $blob"; passed=$((passed + 1))
    else
      echo "FAIL $blob (build/e2e-$(basename "$blob").log)"; failed=$((failed + 1))
    fi
  done
fi

# Across builds, the scan: varnel.dll under wine64 saves a device of the
# simulated PLC with the panel build's simulated library next to it, and the
# run-time driver of that build (natively, and on armv7 under qemu) reads the
# blob through panelhost and scans the PLC (tests/e2e/panel-scans-devenv-blob.sh).
# The source device comes from the native e2e tests.
if [[ " $presets " == *" native "* && " $presets " == *" win64 "* ]]; then
  for panel in native armv7; do
    [[ " $presets " == *" $panel "* ]] || continue
    runner=()
    [ "$panel" = armv7 ] && runner=(bash cmake/qemu-run.sh arm-linux-gnueabihf)
    echo "=== e2e across builds: a scan blob saved under wine64, read by the $panel driver"
    log=build/e2e-scan-$panel.log
    if bash tests/e2e/panel-scans-devenv-blob.sh "build/$panel" build/native/tests/e2e/plugin_blob/scan.blob \
      "build/e2e-scan-$panel" "${runner[@]}" >"$log" 2>&1; then
      echo "PASS $panel ($log)"; passed=$((passed + 1))
    else
      echo "FAIL $panel ($log)"; failed=$((failed + 1))
    fi
  done
fi

# The engineer's whole road, as the demo runs it: the native build's ctest
# e2e_engineer_road (on build/win64's plug-in), then the armv7 panel.
if [[ " $presets " == *" native "* && " $presets " == *" win64 "* ]]; then
  echo "=== e2e across builds: the engineer's road, plug-in under wine64, native panel"
  log=build/e2e-road-native.log
  if ctest --test-dir build/native -R '^e2e_engineer_road$' --output-on-failure >"$log" 2>&1 &&
    grep -q "100% tests passed" "$log"; then
    echo "PASS native ($log)"; passed=$((passed + 1))
  else
    echo "FAIL native ($log)"; failed=$((failed + 1))
  fi
  if [[ " $presets " == *" armv7 "* ]]; then
    echo "=== e2e across builds: the engineer's road, plug-in under wine64, armv7 panel"
    log=build/e2e-road-armv7.log
    if bash demo/run-road.sh --win build/win64 --panelhost build/armv7/platform/panel/panelhost \
      --driver build/armv7/run/libvarnel_armv7.so --aglink build/armv7/platform/aglink/libAGLink40.so \
      --work build/e2e-road-armv7 --emulator bash --emulator cmake/qemu-run.sh \
      --emulator arm-linux-gnueabihf >"$log" 2>&1; then
      echo "PASS armv7 ($log)"; passed=$((passed + 1))
    else
      echo "FAIL armv7 ($log)"; failed=$((failed + 1))
    fi
  fi
fi

if [ ${#broken[@]} -gt 0 ]; then
  echo "broken: ${broken[*]}"
fi
echo "$passed passed, $failed failed"
[ "$failed" = 0 ] && [ ${#broken[@]} = 0 ]
