#!/usr/bin/env bash
# Installs what the named builds need on a Debian 12 machine, and only what is
# missing.
#
#   bash tools/install-deps.sh [BUILD...]          install (default: every build of tools/test.sh)
#   bash tools/install-deps.sh --list [BUILD...]   print each build's packages, install nothing
#
# Builds: the presets native, tsan, bench, fuzz, armv5, armv7, win64, win32;
# demo, demo-armv7 and demo-win64 (tools/demo.sh); format (the formatting check).
#
# What it changes on the machine, and only when something is missing:
# - apt-get installs the builds' packages (as root, through sudo otherwise);
# - armv5 and armv7 run their programs under qemu-arm and need iconv's
#   conversion modules of the target's C library, which the cross sysroots lack.
#   They come from Debian's libc6:armel / libc6:armhf, so the armel / armhf
#   foreign architecture is added to dpkg (dpkg --add-architecture) and the
#   package is downloaded once per machine and unpacked (nothing is installed)
#   into the cache below, which every clone's ARM builds use.
# The cache: $VARNEL_CACHE, default ${XDG_CACHE_HOME:-$HOME/.cache}/varnel.
set -euo pipefail

# Every build but format configures with CMake and builds with Ninja.
base=(cmake ninja-build)
# binutils: readelf / objdump for the checks of the shipped binaries' exports
# and imports (tools/check-exports.sh, tools/check-binaries.sh).
declare -A builds=(
  [demo]="g++"
  [demo-armv7]="g++-arm-linux-gnueabihf qemu-user"
  [demo-win64]="g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 xvfb xauth fontconfig fonts-wqy-microhei"
  [native]="g++ libgtest-dev libgmock-dev zlib1g-dev"
  [tsan]="g++ libgtest-dev libgmock-dev"
  [bench]="g++ libbenchmark-dev"
  [fuzz]="clang libclang-rt-14-dev zlib1g-dev"
  [armv5]="g++-arm-linux-gnueabi qemu-user googletest binutils"
  [armv7]="g++-arm-linux-gnueabihf qemu-user googletest binutils"
  [win64]="g++-mingw-w64-x86-64 libz-mingw-w64-dev googletest wine wine64 xvfb xauth fontconfig fonts-wqy-microhei binutils"
  [win32]="g++-mingw-w64-i686 libz-mingw-w64-dev binutils"
  [format]="clang-format"
)
# The ARM builds' C library (Debian architecture) for its conversion modules.
declare -A libc_arch=([armv5]=armel [armv7]=armhf [demo-armv7]=armhf)
declare -A triple_of=([armel]=arm-linux-gnueabi [armhf]=arm-linux-gnueabihf)
default_builds=(format native armv5 armv7 win64 win32)

cache=${VARNEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/varnel}

packages_of() {
  if [ "$1" = format ]; then echo "${builds[$1]}"; else echo "${base[*]} ${builds[$1]}"; fi
}

usage() {
  echo "usage: bash tools/install-deps.sh [--list] [BUILD...]" >&2
  echo "builds: $(printf '%s\n' "${!builds[@]}" | sort | tr '\n' ' ')" >&2
  exit 2
}

list=0
if [ "${1:-}" = --list ]; then
  list=1
  shift
fi
case "${1:-}" in -h | --help) usage ;; esac
asked=("$@")
[ ${#asked[@]} -gt 0 ] || asked=("${default_builds[@]}")
for b in "${asked[@]}"; do
  [ -n "${builds[$b]+set}" ] || {
    echo "install-deps.sh: unknown build $b" >&2
    usage
  }
done

if [ $list = 1 ]; then
  for b in "${asked[@]}"; do
    line="$b: $(packages_of "$b")"
    arch=${libc_arch[$b]:-}
    [ -z "$arch" ] || line+="; libc6:$arch downloaded once into $cache/gconv/${triple_of[$arch]} (dpkg architecture $arch added)"
    echo "$line"
  done
  exit 0
fi

# The packages of every asked build, each once, that are not installed yet.
declare -A seen=()
missing=()
archs=()
for b in "${asked[@]}"; do
  for p in $(packages_of "$b"); do
    [ -z "${seen[$p]+set}" ] || continue
    seen[$p]=1
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  arch=${libc_arch[$b]:-}
  if [ -n "$arch" ] && [ -z "${seen[libc6:$arch]+set}" ]; then
    seen[libc6:$arch]=1
    archs+=("$arch")
  fi
done

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

updated=0
apt_update() { [ $updated = 1 ] || {
  as_root apt-get -o DPkg::Lock::Timeout=300 update -qq
  updated=1
}; }

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt_update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq "${missing[@]}" >/dev/null
fi

# iconv's modules (GB18030 among them) for the ARM programs under qemu, from
# the target's own libc package, unpacked once into the cache.
for arch in "${archs[@]}"; do
  triple=${triple_of[$arch]}
  dest=$cache/gconv/$triple
  [ -f "$dest/usr/lib/$triple/gconv/gconv-modules" ] && continue
  echo "fetching libc6:$arch for its iconv modules into $dest"
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    as_root dpkg --add-architecture "$arch"
    updated=0
  fi
  apt_update
  tmp=$(mktemp -d)
  chmod 777 "$tmp"
  (cd "$tmp" && apt-get download -qq "libc6:$arch" >/dev/null 2>&1) || {
    rm -rf "$tmp"
    echo "install-deps.sh: apt-get download libc6:$arch failed" >&2
    exit 1
  }
  # Unpacked beside the cache entry and moved into place whole, so that a
  # broken download never looks like a finished one.
  mkdir -p "$cache/gconv"
  rm -rf "$dest.part"
  dpkg -x "$tmp"/libc6_*.deb "$dest.part"
  rm -rf "$tmp" "$dest"
  mv "$dest.part" "$dest"
done
