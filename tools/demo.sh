#!/usr/bin/env bash
# The demo: the engineer's whole road on a simulated PLC (demo/plant.aglsim).
# The development environment's stand-in (devenv.exe, under wine64 on a
# virtual display) loads the configuration plug-in, which imports the PLC's
# tags through its dialogs, lets the tags be checked and saves the device's
# configuration blob (demo/road.devenv plays the engineer's clicks); then a
# panel's run time (the panelhost stand-in) loads the run-time driver with
# that blob, and it scans and writes the chosen channels (demo/road.script).
#
#   bash tools/demo.sh                 the whole road; the panel on this machine (x86_64)
#   bash tools/demo.sh --armv7         the panel part on the ARMv7 panel build, under qemu-arm
#   bash tools/demo.sh --panel-only    the panel only, on a blob made without the plug-in: scans,
#                                      writes, device commands, a lost PLC (demo/plant.script);
#                                      needs no Windows toolchain and no wine
#   bash tools/demo.sh --script FILE   your own panel script instead of the demo's
#
# Installs what is missing (tools/install-deps.sh demo, demo-armv7, demo-win64), builds only what the demo needs in
# build/demo (or build/demo-armv7) and build/demo-win64, without sanitizers, and prints a short trace.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: bash tools/demo.sh [--armv7] [--panel-only] [--script FILE]" >&2
  exit 2
}
dir=build/demo; deps=demo; toolchain=(); script=(); road=1
while [ $# -gt 0 ]; do
  case $1 in
    --armv7) dir=build/demo-armv7; deps=demo-armv7; toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-armv7.cmake"); shift ;;
    --panel-only) road=0; shift ;;
    --script) [ $# -ge 2 ] || usage
      [ -f "$2" ] || { echo "demo.sh: cannot read $2" >&2; exit 2; }
      script=(--script "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"); shift 2 ;;
    *) usage ;;
  esac
done
cd "$root"

# build DIR LOG-NAME TARGETS... -- CMAKE-ARGS...
build() {
  local out=$1; shift
  local targets=()
  while [ "$1" != -- ]; do targets+=("$1"); shift; done
  shift
  mkdir -p "$out"
  cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_TESTS=OFF -DVARNEL_FUZZ=OFF "$@" \
    >"$out.configure.log" 2>&1 || { cat "$out.configure.log"; exit 1; }
  cmake --build "$out" --target "${targets[@]}" -j "${VARNEL_JOBS:-$(nproc)}" >"$out.build.log" 2>&1 ||
    { grep -E "error|Error|FAILED" "$out.build.log" | head -40; exit 1; }
}

if [ $road = 1 ]; then
  bash tools/install-deps.sh "$deps" demo-win64
else
  bash tools/install-deps.sh "$deps"
fi

echo "=== building the panel's programs in $dir"
build "$dir" varnel_demo -- "${toolchain[@]}" -DVARNEL_PLUGIN=OFF
# shellcheck source=/dev/null
. "$dir/demo/demo-programs.sh"
emulator_args=()
IFS=';' read -r -a words <<< "$emulator"
for w in "${words[@]}"; do emulator_args+=(--emulator "$w"); done

if [ $road = 0 ]; then
  echo "=== running the panel's demo"
  exec bash demo/run-demo.sh --blob-tool "$blob_tool" --panelhost "$panelhost" --driver "$driver" \
    --aglink "$aglink" --work "$root/$dir/demo-run" "${script[@]}" "${emulator_args[@]}"
fi

echo "=== building the plug-in and the development environment's stand-in in build/demo-win64"
build build/demo-win64 devenv varnel aglink_sim -- -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-win64.cmake" \
  -DVARNEL_RUNTIME=OFF
echo "=== the engineer's road"
bash demo/run-road.sh --win build/demo-win64 --panelhost "$panelhost" --driver "$driver" --aglink "$aglink" \
  --work "$root/$dir/road-run" "${script[@]}" "${emulator_args[@]}"
