# Checks, when a cross preset is configured, that what it builds and runs with
# is on this machine; stops the configuration with one line naming the command
# that installs it. Included by the toolchain files.

# Stops the configuration with one line. The generator's build program is
# looked up first: the toolchain file runs before CMake finds it, and CMake
# would otherwise add a second, misleading error about it.
macro(varnel_stop text)
  find_program(CMAKE_MAKE_PROGRAM NAMES ninja ninja-build make)
  message(FATAL_ERROR "${text}")
endmacro()

# The programs a preset needs, by name or full path.
function(varnel_require_programs preset)
  foreach(program ${ARGN})
    string(MAKE_C_IDENTIFIER "VARNEL_HAVE_${program}" var)
    find_program(${var} ${program})
    if(NOT ${var})
      varnel_stop("${preset}: ${program} is not installed; run: bash tools/install-deps.sh ${preset}")
    endif()
  endforeach()
endfunction()

# Sets out to the folder of iconv's modules for the ARM target triple in the
# machine's cache (tools/install-deps.sh fetches them there once).
function(varnel_require_gconv preset triple out)
  if(DEFINED ENV{VARNEL_CACHE})
    set(cache "$ENV{VARNEL_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(cache "$ENV{XDG_CACHE_HOME}/varnel")
  else()
    set(cache "$ENV{HOME}/.cache/varnel")
  endif()
  set(dir "${cache}/gconv/${triple}/usr/lib/${triple}/gconv")
  if(NOT EXISTS "${dir}/gconv-modules")
    varnel_stop("${preset}: the target's iconv modules are not in ${cache}/gconv; run: bash tools/install-deps.sh ${preset}")
  endif()
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()
