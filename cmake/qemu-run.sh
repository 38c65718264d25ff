#!/usr/bin/env bash
# Runs an ARM Linux program under qemu-arm with the cross sysroot.
# Usage: qemu-run.sh [--gconv=DIR] <triple> <program> [args...]
# iconv's modules are not in the cross sysroot: tools/install-deps.sh unpacks
# the target's libc package once into the machine's cache; the toolchain file
# passes their folder as --gconv and we point GCONV_PATH there.
set -eu
gconv=
case ${1:-} in
  --gconv=*)
    gconv=${1#--gconv=}
    shift
    ;;
esac
triple=$1
shift
case $triple in
  arm-linux-gnueabihf) preset=armv7 ;;
  *) preset=armv5 ;;
esac
if [ -z "$gconv" ]; then
  cache=${VARNEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/varnel}
  gconv=$cache/gconv/$triple/usr/lib/$triple/gconv
fi
if ! command -v qemu-arm >/dev/null; then
  echo "qemu-run.sh: qemu-arm is not installed; run: bash tools/install-deps.sh $preset" >&2
  exit 127
fi
if [ ! -f "$gconv/gconv-modules" ]; then
  echo "qemu-run.sh: no iconv modules in $gconv; run: bash tools/install-deps.sh $preset" >&2
  exit 127
fi
export GCONV_PATH=$gconv
exec qemu-arm -L "/usr/$triple" "$@"
