#!/usr/bin/env bash
# The demo: a panel's run time (the panelhost stand-in) loads the run-time
# driver, which connects through the simulated AGLink library to a simulated
# PLC (demo/plant.aglsim), scans its channels, writes some, and answers the
# device commands ReadTag, WriteTag and SetChlTag (demo/plant.script).
#
#   bash tools/demo.sh            on this machine (x86_64)
#   bash tools/demo.sh --armv7    the ARMv7 panel build, run under qemu-arm
#   bash tools/demo.sh --script FILE   your own script instead of demo/plant.script
#
# Installs what is missing (tools/install-deps.sh demo, or demo-armv7), builds only what the demo needs in build/demo
# (or build/demo-armv7), without sanitizers, and prints a short trace.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

dir=build/demo; deps=demo; toolchain=(); script=()
while [ $# -gt 0 ]; do
  case $1 in
    --armv7) dir=build/demo-armv7; deps=demo-armv7; toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-armv7.cmake"); shift ;;
    --script) [ $# -ge 2 ] || { echo "usage: bash tools/demo.sh [--armv7] [--script FILE]" >&2; exit 2; }
      [ -f "$2" ] || { echo "demo.sh: cannot read $2" >&2; exit 2; }
      script=(--script "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"); shift 2 ;;
    *) echo "usage: bash tools/demo.sh [--armv7] [--script FILE]" >&2; exit 2 ;;
  esac
done
cd "$root"

bash tools/install-deps.sh "$deps"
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
  --aglink "$aglink" --work "$root/$dir/demo-run" "${script[@]}" "${emulator_args[@]}"
