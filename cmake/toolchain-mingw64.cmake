# Cross-build for Windows x64 with Debian's mingw-w64 (the -posix variant, whose C++
# library has std::thread for the tests). The add-ins link libgcc and libstdc++ statically
# and use msvcrt.dll, so they import only nNOTES.dll, KERNEL32.dll and msvcrt.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs (the stand-in server, the tests) carry their runtime (libgcc, libstdc++,
# winpthread), so they run under Wine from any folder with nothing but nNOTES.dll beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Tests and the stand-in server run under Wine (cmake/windows.cmake puts the build's own
# runner, wine-run, with the build's own Wine prefix, in its place).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
