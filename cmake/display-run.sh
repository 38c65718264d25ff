#!/usr/bin/env bash
# Runs a program that makes windows: on the display the caller has (the test
# command runs the whole win64 suite on one virtual display, so that every
# wine program of the suite talks to the same one), or else on a virtual
# display of its own (xvfb-run), as when a window test is run by hand.
set -eu
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
