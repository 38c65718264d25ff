#!/usr/bin/env bash
# Checks that a shared library exports exactly its intended names (a test of
# tests/platform).
#   check-exports.sh --library <lib.so|lib.dll> --map <version script>
#       the names of the script's global: part (plain names, no patterns)
#   check-exports.sh --library <lib.so|lib.dll> --declared <C compiler> <header...>
#       the functions the headers declare, read from the preprocessed headers
# ELF libraries are read with readelf (any architecture), DLLs with objdump -p.
# Prints the names that are missing and the names that should not be there;
# exits 1 if there are any.
set -euo pipefail

usage() {
    echo "usage: $0 --library <lib> (--map <file> | --declared <cc> <header...>)" >&2
    exit 2
}

[ $# -ge 4 ] && [ "$1" = --library ] || usage
library=$2
mode=$3
shift 3
[ -f "$library" ] || {
    echo "FAIL: $library does not exist"
    exit 1
}

# The global names of a linker version script.
names_of_map() {
    sed -e 's|/\*.*\*/||g' "$1" | tr -d '\n' | grep -oE 'global:[^}]*' | sed -e 's/global://' -e 's/local:.*//' |
        tr ';' '\n' | tr -d ' \t' | grep -v '^$'
}

# The functions declared by headers: every "int name(" of the preprocessed
# text (function pointer typedefs read "int(*name_t)" and are not matched).
names_declared() {
    local cc=$1
    shift
    local includes=() source=""
    for header in "$@"; do
        includes+=(-I "$(dirname "$header")")
        source+="#include \"$(basename "$header")\""$'\n'
    done
    printf '%s' "$source" | "$cc" -E -P -x c -DAGL40_BUILDING_LIBRARY "${includes[@]}" - |
        grep -oE '\bint +[A-Za-z_][A-Za-z0-9_]* *\(' | sed -E 's/^int +//; s/ *\($//'
}

# The names the library exports.
names_exported() {
    if head -c 2 "$library" | grep -q '^MZ'; then
        local objdump
        objdump=$(command -v x86_64-w64-mingw32-objdump || command -v objdump)
        # The export name table: "[   0] name" after "[Ordinal/Name Pointer] Table".
        "$objdump" -p "$library" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
            grep -oE '^\s*\[ *[0-9]+\] +[^ ]+' | sed -E 's/.*\] +//'
    else
        # Defined dynamic symbols except the section and version entries.
        readelf -W --dyn-syms "$library" | awk '$7 != "UND" && $5 != "LOCAL" && $8 != "" && $1 ~ /^[0-9]+:$/ { print $8 }' |
            sed 's/@.*//' | grep -v '^$' || true
    fi
}

case $mode in
--map)
    [ $# = 1 ] || usage
    expected=$(names_of_map "$1" | sort -u)
    ;;
--declared)
    [ $# -ge 2 ] || usage
    expected=$(names_declared "$@" | sort -u)
    ;;
*) usage ;;
esac
[ -n "$expected" ] || {
    echo "FAIL: no intended names found ($mode $*)"
    exit 1
}
actual=$(names_exported | sort -u)

missing=$(comm -23 <(echo "$expected") <(echo "$actual"))
extra=$(comm -13 <(echo "$expected") <(echo "$actual"))
name=$(basename "$library")
if [ -z "$missing" ] && [ -z "$extra" ]; then
    echo "PASS: $name exports exactly its $(echo "$expected" | wc -l) intended names"
    exit 0
fi
echo "FAIL: $name"
[ -z "$missing" ] || {
    echo "  missing ($(echo "$missing" | wc -l)):"
    echo "$missing" | sed 's/^/    /'
}
[ -z "$extra" ] || {
    echo "  not intended ($(echo "$extra" | wc -l)):"
    echo "$extra" | head -50 | sed 's/^/    /'
}
exit 1
