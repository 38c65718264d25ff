#!/usr/bin/env bash
# The two halves across builds, run by tools/test.sh after every preset is
# built: varnel.dll under wine64 (devenv.exe, the win64 build) saves a device,
# and the run-time driver of a panel build reads that blob through panelhost
# and scans the simulated PLC.
#
# Usage: panel-scans-devenv-blob.sh PANEL_BUILD SOURCE_BLOB OUT_DIR [RUNNER...]
#   PANEL_BUILD  the panel's build folder (build/native, build/armv7)
#   SOURCE_BLOB  a device of the PLC "Plant" with its full symbol file and two
#                channels (the native e2e_plugin_writes_scan_blob writes it)
#   OUT_DIR      made afresh: the plug-in's folder, the saved blob, the panel
#   RUNNER       how the panel build's programs run (cmake/qemu-run.sh TRIPLE)
#
# Steps, each one able to fail:
#  1. The plug-in's folder holds varnel.dll, the win64 simulated AGLink40.dll
#     (the plug-in filters the symbol file with it) and the panel build's
#     simulated libAGLink40.so, which the saved blob must carry, and two
#     placeholder OpenSSL files (see below).
#  2. devenv.exe loads the source blob into a new device, lists its channels
#     and saves it (tests/e2e/devenv_scan_session.script).
#  3. The saved blob carries the panel build's library byte for byte.
#  4. panelhost of the panel build starts its driver on the saved blob: the
#     driver writes section 5 as the device's symbol file, connects to the
#     simulated PLC and scans both channels' values (tests/e2e/scan.script).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
panel=$1 source=$2 out=$3
shift 3
win=$root/build/win64

case $panel in
  *armv7*) driver=$panel/run/libvarnel_armv7.so ;;
  *armv5*) driver=$panel/run/libvarnel_armv5.so ;;
  *) driver=$panel/run/libvarnel.so ;;
esac
panellib=$panel/platform/aglink/libAGLink40.so
for f in "$source" "$driver" "$panellib" "$panel/platform/panel/panelhost" "$win/src/varnel.dll" \
  "$win/platform/aglink/AGLink40.dll" "$win/platform/devenv/devenv.exe"; do
  [ -f "$f" ] || { echo "missing: $f"; exit 1; }
done

rm -rf "$out"
mkdir -p "$out/plugin" "$out/host/project/device"
out=$(cd "$out" && pwd)
cp "$win/src/varnel.dll" "$win/platform/aglink/AGLink40.dll" "$panellib" "$out/plugin/"
# Placeholder OpenSSL files: a few bytes of text, not libraries. The plug-in
# carries whatever files of these names lie next to it (sections 11 and 12) and
# the simulated PLC connection never loads them; they only show the sections
# travelling. A real panel needs the real OpenSSL 3 libraries here.
printf 'placeholder, not a library\n' >"$out/plugin/libssl.so.3"
printf 'placeholder, not a library\n' >"$out/plugin/libcrypto.so.3"
cp "$source" "$out/source.blob"

echo "-- devenv.exe under wine64 saves the device"
(cd "$out" && bash "$root/cmake/wine-run.sh" "$win/platform/devenv/devenv.exe" --plugin "$out/plugin/varnel.dll" \
  --script "$root/tests/e2e/devenv_scan_session.script") || { echo "FAIL: devenv.exe"; exit 1; }

echo "-- the saved blob carries $panellib"
python3 - "$out/saved_scan.blob" "$panellib" <<'EOF' || { echo "FAIL: the library is not in the blob"; exit 1; }
import sys
blob = open(sys.argv[1], "rb").read()
lib = open(sys.argv[2], "rb").read()
sys.exit(0 if len(lib) > 1 and lib in blob else 1)
EOF

# The panel's device folder, where the simulator is loaded from: the library
# the blob carries (the driver writes section 7 there too).
cp "$panellib" "$out/host/project/device/libAGLink40.so"
echo "-- panelhost ($panel) scans the simulated PLC"
"$@" "$panel/platform/panel/panelhost" --driver "$driver" --blob "$out/saved_scan.blob" --dir "$out/host" \
  --name Plant1 --channels 2 --sim "$out/host/project/device/libAGLink40.so" --sim-plc "$root/demo/plant.aglsim" \
  --script "$root/tests/e2e/scan.script"
