#!/usr/bin/env bash
# Checks that every shipped binary of a build folder loads where it ships:
#   ARM drivers (libvarnel_armv5.so, libvarnel_armv7.so): no glibc symbol
#     version newer than GLIBC_2.17, no other versioned dependency (C++
#     runtime), only the C library's own libraries as NEEDED (libdl.so.2 and
#     libpthread.so.0 when their functions are used: old panels keep them
#     there), and nothing else undefined but the host's functions
#     (platform/panel/host-exports.list) and weak references;
#   Windows DLLs (varnel*.dll, Varnel_Lang.dll, AGLink40.dll): only Windows
#     system DLLs and msvcrt.dll imported, no MinGW runtime DLLs; varnel.dll
#     exports exactly the names of src/SvrExports.h's list, undecorated.
# Usage: check-binaries.sh <build folder>
# One line per binary (PASS with what it needs, or FAIL naming what breaks
# the floor); ends with "N passed, N failed" and exits 1 if any failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: check-binaries.sh <build folder>}
build=${build%/}

glibc_floor=2.17
elf_libraries="libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 librt.so.1 ld-linux.so.3 ld-linux-armhf.so.3"
windows_dlls="kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll comctl32.dll
  comdlg32.dll winspool.drv shlwapi.dll uxtheme.dll version.dll ws2_32.dll imm32.dll msimg32.dll winmm.dll
  rpcrt4.dll ntdll.dll msvcrt.dll"

passed=0
failed=0
report() { # report <binary> <problems> <summary>
    if [ -z "$2" ]; then
        echo "PASS $1: $3"
        passed=$((passed + 1))
    else
        echo "FAIL $1:"
        echo "$2" | sed 's/^/  /'
        failed=$((failed + 1))
    fi
}

# The host's functions: the C names and the C++ class patterns of the list.
host_list=$root/platform/panel/host-exports.list
host_c_names=$(grep -oE '^\s*[A-Za-z_][A-Za-z0-9_]*;' "$host_list" | tr -d ' ;')
host_cxx_classes=$(grep -oE '^\s*\*[A-Za-z_][A-Za-z0-9_]*\*;' "$host_list" | tr -d ' *;')

is_host_function() {
    local name=$1 class
    grep -qxF "$name" <<<"$host_c_names" && return 0
    [[ $name == _Z* ]] || return 1
    for class in $host_cxx_classes; do
        [[ $name == *"$class"* ]] && return 0 # as the list's *CString* pattern
    done
    return 1
}

version_above_floor() { # GLIBC_x.y[.z] -> true when newer than the floor
    local v=${1#GLIBC_}
    [ "$(printf '%s\n%s\n' "$v" "$glibc_floor" | sort -V | tail -1)" != "$glibc_floor" ]
}

check_arm_driver() {
    local lib=$1 problems="" highest="GLIBC_2.0" needed symbols
    needed=$(readelf -d "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    for n in $needed; do
        grep -qw -- "$n" <<<"$elf_libraries" || problems+="needs library $n (not part of the panel's C library)"$'\n'
    done
    # Undefined dynamic symbols: "name@VERSION" or "name", with their binding.
    symbols=$(readelf -W --dyn-syms "$lib" | awk '$7 == "UND" && $8 != "" { print $5, $8 }')
    while read -r bind sym; do
        [ -n "$sym" ] || continue
        local name=${sym%%@*} version=""
        [[ $sym == *@* ]] && version=${sym#*@} && version=${version%% *}
        if [ -n "$version" ]; then
            if [[ $version != GLIBC_* ]]; then
                problems+="$name needs $version (not the C library)"$'\n'
            elif version_above_floor "$version"; then
                problems+="$name needs $version (newer than GLIBC_$glibc_floor)"$'\n'
            elif [ "$(printf '%s\n%s\n' "${version#GLIBC_}" "${highest#GLIBC_}" | sort -V | tail -1)" = "${version#GLIBC_}" ]; then
                highest=$version
            fi
            case $name in
            dlopen | dlsym | dlclose | dlerror | dladdr | dlvsym)
                grep -qx libdl.so.2 <<<"$needed" || problems+="$name used but libdl.so.2 not needed"$'\n'
                ;;
            pthread_create | pthread_join | pthread_detach | pthread_once | pthread_key_create)
                grep -qx libpthread.so.0 <<<"$needed" || problems+="$name used but libpthread.so.0 not needed"$'\n'
                ;;
            esac
        elif [ "$bind" != WEAK ] && ! is_host_function "$name"; then
            problems+="$name is undefined and neither the host's nor the C library's"$'\n'
        fi
    done <<<"$symbols"
    report "${lib#"$build"/}" "${problems%$'\n'}" "glibc $highest at most; NEEDED $(echo $needed)"
}

check_windows_dll() {
    local dll=$1 problems="" imports objdump
    objdump=$(command -v x86_64-w64-mingw32-objdump || command -v objdump)
    imports=$("$objdump" -p "$dll" | sed -n 's/^\s*DLL Name: //p')
    for d in $imports; do
        grep -qiw -- "$d" <<<"$windows_dlls" || problems+="imports $d (not a Windows system DLL or msvcrt.dll)"$'\n'
    done
    if [ "$(basename "$dll")" = varnel.dll ]; then
        local exported expected
        exported=$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
            sed -n 's/^\s*\[ *[0-9]*\] //p' | sort)
        expected=$(grep -oE '^ *X\([A-Za-z]+, [0-9]+\)' "$root/src/SvrExports.h" | sed -E 's/ *X\(([A-Za-z]+),.*/\1/' | sort)
        [ "$exported" = "$expected" ] ||
            problems+="exports differ from src/SvrExports.h: $(diff <(echo "$expected") <(echo "$exported") | grep '^[<>]' | tr '\n' ' ')"$'\n'
        imports+=" / exports $(echo "$exported" | wc -l) names"
    fi
    report "${dll#"$build"/}" "${problems%$'\n'}" "imports $(echo $imports)"
}

mapfile -t drivers < <(find "$build" -name 'libvarnel_arm*.so' -not -path "$build/*/CMakeFiles/*" | sort)
mapfile -t dlls < <(find "$build" \( -iname 'varnel*.dll' -o -iname 'AGLink40.dll' \) -not -path "$build/*/CMakeFiles/*" \
    -not -path "$build/tests/*" | sort)
if [ ${#drivers[@]} = 0 ] && [ ${#dlls[@]} = 0 ]; then
    echo "FAIL: no shipped binary in $build"
    echo "0 passed, 1 failed"
    exit 1
fi
for lib in "${drivers[@]}"; do check_arm_driver "$lib"; done
for dll in "${dlls[@]}"; do check_windows_dll "$dll"; done
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
