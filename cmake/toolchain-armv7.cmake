# ARMv7-A Thumb-2 hard-float Linux panels (Debian armhf cross compiler).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7-a)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_C_FLAGS_INIT "-march=armv7-a+fp -mfpu=vfpv3-d16 -mthumb")
set(CMAKE_CXX_FLAGS_INIT "-march=armv7-a+fp -mfpu=vfpv3-d16 -mthumb")
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(VARNEL_TARGET_TRIPLE arm-linux-gnueabihf)
set(VARNEL_DEPS_BUILD armv7)

# Tests and the demo run under qemu-arm, with iconv's modules from the machine's cache.
include(${CMAKE_CURRENT_LIST_DIR}/VarnelPrerequisites.cmake)
varnel_require_programs(armv7 arm-linux-gnueabihf-gcc arm-linux-gnueabihf-g++ qemu-arm)
varnel_require_gconv(armv7 arm-linux-gnueabihf VARNEL_GCONV_DIR)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/qemu-run.sh;--gconv=${VARNEL_GCONV_DIR};arm-linux-gnueabihf)
