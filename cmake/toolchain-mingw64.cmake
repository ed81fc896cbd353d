# Cross-build for Windows x64: clang 16 and lld 16 for the mingw-w64 target, over Debian's
# mingw-w64 headers, runtime and GCC libraries (the -posix variant, whose C++ library has
# std::thread for the tests). clang can write CodeView besides DWARF, and lld a PDB file
# from it, which WinDbg and Visual Studio read (the add-ins', debuginfo.cmake). The add-ins
# link libgcc and libstdc++ statically and use msvcrt.dll, so they import only nNOTES.dll,
# KERNEL32.dll and msvcrt.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(kivo_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang-16)
set(CMAKE_CXX_COMPILER clang++-16)
set(CMAKE_C_COMPILER_TARGET x86_64-w64-windows-gnu)
set(CMAKE_CXX_COMPILER_TARGET x86_64-w64-windows-gnu)
set(CMAKE_RC_COMPILER ${kivo_mingw}-windres)
foreach(tool AR RANLIB OBJCOPY OBJDUMP DLLTOOL NM STRIP)
  string(TOLOWER ${tool} program)
  set(CMAKE_${tool} ${kivo_mingw}-${program} CACHE FILEPATH "")
endforeach()
set(CMAKE_FIND_ROOT_PATH /usr/${kivo_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# clang does not find Debian's GCC for mingw-w64 (its folder is named "12-posix", not a
# version): its libraries and C++ headers are named here, from where that GCC says they are.
execute_process(COMMAND ${kivo_mingw}-g++-posix -print-libgcc-file-name
                OUTPUT_VARIABLE kivo_mingw_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE kivo_mingw_found)
if(NOT kivo_mingw_found EQUAL 0)
  message(FATAL_ERROR "the Windows build needs ${kivo_mingw}-g++-posix (g++-mingw-w64-x86-64-posix)")
endif()
get_filename_component(kivo_mingw_gcc_dir ${kivo_mingw_libgcc} DIRECTORY)
set(kivo_cxx_headers ${kivo_mingw_gcc_dir}/include/c++)
set(CMAKE_CXX_FLAGS_INIT "-isystem ${kivo_cxx_headers} -isystem ${kivo_cxx_headers}/${kivo_mingw} -isystem ${kivo_cxx_headers}/backward")
# lld 16 by name: the ld.lld on PATH may be another version. -pthread: the -posix C++ library
# needs winpthread, which GCC's driver adds by itself and clang's only when asked.
set(kivo_link "-fuse-ld=lld-16 -pthread -L${kivo_mingw_gcc_dir} -Wno-unused-command-line-argument")
# Programs (the stand-in server, the tests) carry their runtime (libgcc, libstdc++,
# winpthread), so they run under Wine from any folder with nothing but nNOTES.dll beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static ${kivo_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${kivo_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${kivo_link}")
# Tests and the stand-in server run under Wine (cmake/windows.cmake puts the build's own
# runner, wine-run, with the build's own Wine prefix, in its place).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
