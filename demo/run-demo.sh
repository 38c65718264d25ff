#!/usr/bin/env bash
# Runs the demo with built programs: makes the device's configuration blob for
# the simulated PLC demo/plant.aglsim, lays out a panel's host directory with
# the (simulated) AGLink library, and runs panelhost with the run-time driver
# and a script (demo/plant.script, or the one given with --script).
#
#   run-demo.sh --blob-tool PROG --panelhost PROG --driver LIB --aglink LIB
#               --work DIR [--script FILE] [--emulator WORD]...
# Each --emulator adds one word of the command that runs the (cross-built)
# programs, e.g. --emulator cmake/qemu-run.sh --emulator arm-linux-gnueabihf.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
emulator=()
script=$here/plant.script
while [ $# -gt 0 ]; do
  case $1 in
    --blob-tool) blobtool=$2; shift 2 ;;
    --panelhost) panelhost=$2; shift 2 ;;
    --driver) driver=$2; shift 2 ;;
    --aglink) aglink=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --script) script=$2; shift 2 ;;
    --emulator) emulator+=("$2"); shift 2 ;;
    *) echo "run-demo.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

rm -rf "$work"
mkdir -p "$work/host/project/device"
# The panel's AGLink library, where the driver loads it from.
cp "$aglink" "$work/host/project/device/libAGLink40.so"

"${emulator[@]}" "$blobtool" "$here/plant.aglsim" "$here/plant.tags" "$work/plant.blob"
"${emulator[@]}" "$panelhost" --driver "$driver" --blob "$work/plant.blob" --dir "$work/host" \
  --name Pumps --labels "$here/plant.tags" \
  --sim "$work/host/project/device/libAGLink40.so" --sim-plc "$here/plant.aglsim" \
  --script "$script"
