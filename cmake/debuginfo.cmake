# The add-ins ship stripped, their debug information in a file of its own beside them:
# <file>.debug holds the debug sections and the symbol table (objcopy --only-keep-debug),
# and the add-in keeps only a .gnu_debuglink naming that file with its checksum, by which
# gdb, valgrind and addr2line find it in the same folder. A Linux add-in also carries a GNU
# build ID (a hash of its contents) that its debug file shares. A Windows add-in also has a
# PDB file, <name>.pdb, for WinDbg and Visual Studio (kivo_pdb_file). Sanitizer builds keep
# everything in one file: they are for tests only.

# kivo_split_debug_file(<target>): strips the target after each link, into
# $<TARGET_FILE:target>.debug.
function(kivo_split_debug_file target)
  if(KIVO_SANITIZE)
    return()
  endif()
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "stripping ${target} needs objcopy (CMAKE_OBJCOPY)")
  endif()
  if(NOT WIN32)
    target_link_options(${target} PRIVATE -Wl,--build-id=sha1)
  endif()
  # Run in the file's folder, so that the link names the debug file alone, not its path.
  # objcopy writes a PE header's time anew, the current time unless SOURCE_DATE_EPOCH is
  # set: 0 keeps the time the link left (none, reproducible.cmake).
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE_NAME:${target}>
            $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${objcopy} --strip-all
            --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Stripping ${target}, its debug information into $<TARGET_FILE_NAME:${target}>.debug"
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY ADDITIONAL_CLEAN_FILES
               $<TARGET_FILE:${target}>.debug)
endfunction()

# kivo_pdb_file(<target>): on Windows, the target's objects carry CodeView besides DWARF
# (kivo_addin_flags, addin.cmake) and lld writes them into <name>.pdb beside the DLL. The
# DLL's CodeView record names the PDB alone, so that it holds no build folder and a debugger
# looks for it on its own symbol path, and carries the PDB's signature, which lld derives
# from the PDB's contents. lld records its command line in the PDB: the link runs without
# LIBRARY_PATH, whose folders the compiler driver would add; the build's own files on it are
# named from the build folder, as Ninja names them (so no link option of the build may name
# one by its absolute path); and the sources, named from the top of the source tree
# (reproducible.cmake), are given under C:\kivo.
function(kivo_pdb_file target)
  if(NOT WIN32 OR KIVO_SANITIZE)
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--pdb= -Wl,--Xlink=-pdbaltpath:%_PDB%
                      -Wl,--Xlink=-pdbsourcepath:C:/kivo)
  set_property(TARGET ${target} APPEND PROPERTY CXX_LINKER_LAUNCHER
               ${CMAKE_COMMAND} -E env --unset=LIBRARY_PATH)
  set_property(TARGET ${target} APPEND PROPERTY ADDITIONAL_CLEAN_FILES
               $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.pdb)
endfunction()
