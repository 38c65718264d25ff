#!/usr/bin/env bash
# Runs a 64-bit Windows program under wine64 with the project's private prefix.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${VARNEL_WINEPREFIX:-$here/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=$(command -v wine64)
exec "$loader" "$@"
