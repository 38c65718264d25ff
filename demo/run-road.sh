#!/usr/bin/env bash
# The engineer's whole road with built programs: the development environment's
# stand-in (devenv.exe, under wine64 on a virtual display) loads the plug-in,
# creates a device for the simulated PLC demo/plant.aglsim, runs the tag
# import through the plug-in's real dialogs (demo/road.devenv plays the
# clicks and typing), checks tags in the tag selection dialog and saves the
# device's configuration blob; then a panel's run time (panelhost) loads the
# run-time driver with that blob and scans and writes the chosen channels on
# the same simulated PLC (demo/road.script).
#
#   run-road.sh --win DIR --panelhost PROG --driver LIB --aglink LIB --work DIR
#               [--script FILE] [--emulator WORD]...
#   --win        the win64 build folder (devenv.exe, varnel.dll, AGLink40.dll)
#   --aglink     the panel build's simulated libAGLink40.so
#   --emulator   one word each of the command that runs the panel's programs
# Screenshots of every dialog go to WORK/screens. Exit code 0 only when both
# halves held every expectation.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
emulator=()
script=$here/road.script
while [ $# -gt 0 ]; do
  case $1 in
    --win) win=$2; shift 2 ;;
    --panelhost) panelhost=$2; shift 2 ;;
    --driver) driver=$2; shift 2 ;;
    --aglink) aglink=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --script) script=$2; shift 2 ;;
    --emulator) emulator+=("$2"); shift 2 ;;
    *) echo "run-road.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
for f in "$win/platform/devenv/devenv.exe" "$win/src/varnel.dll" "$win/src/Varnel_Lang.dll" \
  "$win/platform/aglink/AGLink40.dll" "$panelhost" "$driver" "$aglink"; do
  [ -f "$f" ] || { echo "run-road.sh: missing $f" >&2; exit 77; }
done

win=$(cd "$win" && pwd)
rm -rf "$work"
mkdir -p "$work/plugin" "$work/host/project/device" "$work/screens"
work=$(cd "$work" && pwd)
winpath() { echo "Z:${1//\//\\}"; }
# Windows on a virtual display: a wine prefix of their own, whose server no
# display-less program has started.
export VARNEL_WINEPREFIX=${VARNEL_ROAD_WINEPREFIX:-$root/build/wineprefix-display}

echo "--- 1. The plug-in's folder: varnel.dll, its language library, the simulated AGLink40.dll,"
echo "       the panel's simulated libAGLink40.so, which the saved blob carries to the panel, and"
echo "       placeholders of the OpenSSL libraries"
cp "$win/src/varnel.dll" "$win/src/Varnel_Lang.dll" "$win/platform/aglink/AGLink40.dll" "$aglink" "$work/plugin/"
# Placeholder OpenSSL files: a line of text, not libraries. The plug-in's
# configuration check wants them beside it and the blob carries the panel's
# two; the simulated PLC connection never loads them. A real installation
# needs the real OpenSSL 3 libraries here.
for f in libssl-3.dll libcrypto-3.dll libssl.so.3 libcrypto.so.3; do
  printf 'placeholder, not a library\n' >"$work/plugin/$f"
done
ls "$work/plugin" | sed 's/^/       /'

echo "--- 2. The development environment (devenv.exe under wine64, virtual display): a new device,"
echo "       its address, the tag import through dialogs 101 and 102, tags checked in dialog 10000, saved"
bash "$root/tools/wine-fonts.sh" >/dev/null
sed "s|@PLC@|$here/plant.aglsim|" "$here/road.devenv" >"$work/road.devenv"
(cd "$work" && xvfb-run -a -s "-screen 0 1024x768x24" bash "$root/cmake/wine-run.sh" \
  "$win/platform/devenv/devenv.exe" --plugin "$(winpath "$work/plugin/varnel.dll")" \
  --script road.devenv --screens "$(winpath "$work/screens")") 2> >(grep -v "^X connection to" >&2) ||
  { echo "FAIL: the development environment"; exit 1; }
echo "       screenshots of the dialogs: $work/screens"

echo "--- 3. The panel (panelhost) starts the run-time driver on the saved blob; the driver writes the"
echo "       symbol file and library it carries into the device folder, connects on first use and scans"
cp "$aglink" "$work/host/project/device/libAGLink40.so"
"${emulator[@]}" "$panelhost" --driver "$driver" --blob "$work/road.blob" --dir "$work/host" \
  --name Pumps --labels "$here/road.tags" --sim "$work/host/project/device/libAGLink40.so" --sim-plc "$here/plant.aglsim" \
  --script "$script"
