#!/usr/bin/env bash
# Runs an ARM Linux program under qemu-arm with the cross sysroot.
# Usage: qemu-run.sh <triple> <program> [args...]
# iconv's modules are not in the cross sysroot; tools/install-deps.sh unpacks the
# target's libc package under build/gconv/<triple> and we point GCONV_PATH there.
set -eu
triple=$1; shift
here=$(cd "$(dirname "$0")/.." && pwd)
sysroot=/usr/$triple
case $triple in
  arm-linux-gnueabihf) multi=arm-linux-gnueabihf ;;
  *) multi=arm-linux-gnueabi ;;
esac
gconv=${VARNEL_GCONV_ROOT:-$here/build/gconv}/$triple/usr/lib/$multi/gconv
export GCONV_PATH=$gconv
exec qemu-arm -L "$sysroot" "$@"
