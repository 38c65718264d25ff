#!/usr/bin/env bash
# Prepares the private wine prefix for window tests: maps the faces that the
# grid and the dialogs name (宋体/SimSun, "MS Shell Dlg") to WenQuanYi Micro
# Hei (package fonts-wqy-microhei), so that Chinese texts and the check glyphs
# draw as characters instead of boxes. Done once per prefix.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${VARNEL_WINEPREFIX:-$root/build/wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# wine-run.sh makes the prefix when it is missing (one process at a time)
loader=$root/cmake/wine-run.sh

face="WenQuanYi Micro Hei"
key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
link_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
mapped() {
  "$loader" reg query "$key" /v "MS Shell Dlg" 2>/dev/null | grep -q "$face" &&
    "$loader" reg query "$link_key" /v "Arial" 2>/dev/null | grep -q "wqy-microhei"
}

"$loader" cmd /c exit 0 >/dev/null 2>&1 || true
mapped && exit 0
installed() {
  # fc-list comes with the fontconfig tools, which wine itself does not pull in
  fc-list 2>/dev/null | grep -q "$face" && return 0
  find /usr/share/fonts /usr/local/share/fonts -name 'wqy-microhei.ttc' 2>/dev/null | grep -q .
}
installed || { echo "wine-fonts: $face is not installed (fonts-wqy-microhei)"; exit 1; }

reg=$(mktemp --suffix=.reg)
trap 'rm -f "$reg"' EXIT
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n' "$key"
  for name in "SimSun" "宋体" "NSimSun" "新宋体" "MS Shell Dlg" "MS Shell Dlg 2"; do
    printf '"%s"="%s"\r\n' "$name" "$face"
  done
  # as Windows links its Latin faces to a Chinese one, so that Chinese texts
  # in the English UI's "Arial" show as well
  link=$(printf 'wqy-microhei.ttc,%s\0\0' "$face" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 -v |
    tr -s ' \n' ',' | sed 's/^,//; s/,$//')
  printf '\r\n[%s]\r\n' "$link_key"
  for name in "Arial" "Tahoma" "Microsoft Sans Serif"; do
    printf '"%s"=hex(7):%s\r\n' "$name" "$link"
  done
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
"$loader" regedit /S "Z:${reg//\//\\}" >/dev/null 2>&1 || true
mapped || { echo "wine-fonts: mapping the faces failed"; exit 1; }
echo "wine-fonts: faces mapped to $face"
