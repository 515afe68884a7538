# Cross build for Windows x86-64 with Debian's mingw-w64 (g++-mingw-w64-x86-64), in its posix
# thread model, which GoogleTest needs; the programs and tests run under Wine (wine, 64-bit).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(orvane_sysroot /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH ${orvane_sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# mingw's runtime DLLs (libstdc++, libgcc, winpthread) are on no path Wine searches: every program
# carries them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
