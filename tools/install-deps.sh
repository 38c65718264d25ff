#!/usr/bin/env bash
# Installs what the builds and tests need on a Debian 12 machine, only what is
# missing, and unpacks the ARM targets' iconv modules into build/gconv/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev zlib1g-dev
  g++-arm-linux-gnueabi g++-arm-linux-gnueabihf qemu-user
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 libz-mingw-w64-dev
  wine wine64 xvfb xauth fonts-wqy-microhei
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

updated=0
apt_update() { [ $updated = 1 ] || { as_root apt-get -o DPkg::Lock::Timeout=300 update -qq; updated=1; }; }

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt_update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq "${missing[@]}" >/dev/null
fi

# iconv's GB18030 module for the ARM programs under qemu comes from the
# target's own libc package.
for pair in armel:arm-linux-gnueabi armhf:arm-linux-gnueabihf; do
  arch=${pair%%:*}; triple=${pair#*:}
  dest=$root/build/gconv/$triple
  [ -f "$dest/usr/lib/$triple/gconv/gconv-modules" ] && continue
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    as_root dpkg --add-architecture "$arch"
    updated=0
  fi
  apt_update
  tmp=$(mktemp -d)
  chmod 777 "$tmp"
  (cd "$tmp" && apt-get download -qq "libc6:$arch" >/dev/null 2>&1)
  mkdir -p "$dest"
  dpkg -x "$tmp"/libc6_*.deb "$dest"
  rm -rf "$tmp"
done
