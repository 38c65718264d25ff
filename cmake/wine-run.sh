#!/usr/bin/env bash
# Runs a 64-bit Windows program under wine64 with the project's private prefix
# (build/wineprefix, or $VARNEL_WINEPREFIX), which the first run makes.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${VARNEL_WINEPREFIX:-$here/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=$(command -v wine64 || true)
if [ -z "$loader" ]; then
  echo "wine-run.sh: wine64 is not installed; run: bash tools/install-deps.sh win64" >&2
  exit 127
fi
# One process makes the prefix while parallel tests wait for it. The prefix
# counts as made only once wineboot and its server have ended (a marker):
# system.reg appears early, and a program started while wineboot still runs
# can hang the prefix's first server.
ready=$WINEPREFIX/.varnel-ready
if [ ! -f "$ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$ready" ]; then
      "$loader" wineboot -i >/dev/null 2>&1 || true
      wineserver=/usr/lib/wine/wineserver
      [ -x "$wineserver" ] || wineserver=wineserver
      "$wineserver" -w 2>/dev/null || true
      [ -f "$WINEPREFIX/system.reg" ] && touch "$ready"
    fi
    if [ ! -f "$ready" ]; then
      echo "wine-run.sh: cannot make the wine prefix $WINEPREFIX; run: bash tools/install-deps.sh win64" >&2
      exit 127
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# A wineserver that quits just as a test starts drops that test's connection
# at once ("wine client error ... Connection reset by peer"): a run that ends
# in failure within half a second is started once more.
start=$(date +%s%N)
rc=0
"$loader" "$@" || rc=$?
if [ "$rc" != 0 ] && [ $(($(date +%s%N) - start)) -lt 500000000 ]; then
  sleep 1
  rc=0
  "$loader" "$@" || rc=$?
fi
exit "$rc"
