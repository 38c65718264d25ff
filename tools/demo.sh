#!/usr/bin/env bash
# The demo: a panel's run time (the panelhost stand-in) loads the run-time
# driver, which connects through the simulated AGLink library to a simulated
# PLC (demo/plant.aglsim), scans its channels, writes some, and answers the
# device commands ReadTag, WriteTag and SetChlTag (demo/plant.script).
#
#   bash tools/demo.sh            on this machine (x86_64)
#   bash tools/demo.sh --armv7    the ARMv7 panel build, run under qemu-arm
#
# Installs what is missing, builds only what the demo needs in build/demo
# (or build/demo-armv7), without sanitizers, and prints a short trace.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

case "${1:-}" in
  "") dir=build/demo; toolchain=() ;;
  --armv7) dir=build/demo-armv7; toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-armv7.cmake") ;;
  *) echo "usage: bash tools/demo.sh [--armv7]" >&2; exit 2 ;;
esac

bash tools/install-deps.sh
mkdir -p "$dir"

echo "=== building the demo in $dir"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${toolchain[@]}" \
  -DVARNEL_PLUGIN=OFF -DVARNEL_TESTS=OFF -DVARNEL_FUZZ=OFF >"$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" --target varnel_demo -j "${VARNEL_JOBS:-$(nproc)}" >"$dir.build.log" 2>&1 ||
  { grep -E "error|Error|FAILED" "$dir.build.log" | head -40; exit 1; }

# shellcheck source=/dev/null
. "$dir/demo/demo-programs.sh"
emulator_args=()
IFS=';' read -r -a words <<< "$emulator"
for w in "${words[@]}"; do emulator_args+=(--emulator "$w"); done
echo "=== running the demo"
bash demo/run-demo.sh --blob-tool "$blob_tool" --panelhost "$panelhost" --driver "$driver" \
  --aglink "$aglink" --work "$root/$dir/demo-run" "${emulator_args[@]}"
