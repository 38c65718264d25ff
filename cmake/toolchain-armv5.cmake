# ARMv5TE soft-float Linux panels (Debian armel cross compiler).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv5te)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_C_FLAGS_INIT "-march=armv5te -marm -mfloat-abi=soft")
set(CMAKE_CXX_FLAGS_INIT "-march=armv5te -marm -mfloat-abi=soft")
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(VARNEL_TARGET_TRIPLE arm-linux-gnueabi)
set(VARNEL_DEPS_BUILD armv5)

# Tests and the demo run under qemu-arm, with iconv's modules from the machine's cache.
include(${CMAKE_CURRENT_LIST_DIR}/VarnelPrerequisites.cmake)
varnel_require_programs(armv5 arm-linux-gnueabi-gcc arm-linux-gnueabi-g++ qemu-arm)
varnel_require_gconv(armv5 arm-linux-gnueabi VARNEL_GCONV_DIR)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/qemu-run.sh;--gconv=${VARNEL_GCONV_DIR};arm-linux-gnueabi)
