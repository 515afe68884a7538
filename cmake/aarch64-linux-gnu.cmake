# Cross build for Linux aarch64 with Debian's cross compiler (g++-aarch64-linux-gnu); the programs
# and tests run under qemu-user (qemu-aarch64), which finds the target's shared libraries under the
# cross sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(orvane_sysroot /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${orvane_sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${orvane_sysroot})
