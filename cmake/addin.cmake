# kivo_add_addin(<target> OUTPUT_NAME <name> [DESCRIPTION <text>] EXPORTS <list file>
#                SOURCES ... [LIBS ...])
# Builds one add-in the way it ships: no exceptions, no RTTI, hidden symbols, and exactly
# the exports named in the list file (kivo_export_list, exports.cmake). On Linux it needs
# only libnotes.so and libc.so.6 at run time, carries no run path and binds its own
# functions to itself; on Windows it is n<name>.dll, exports by name with the list's
# ordinals, and imports only nNOTES.dll (by name), KERNEL32.dll and msvcrt.dll. It carries
# the project's version (version.cmake), the description is what a DLL's properties show
# for it, and it is stripped, its debug information in <file>.debug (and on Windows
# <name>.pdb, debuginfo.cmake); its archive describes what its link took from elsewhere
# (shipped.cmake).
function(kivo_add_addin target)
  cmake_parse_arguments(A "" "OUTPUT_NAME;DESCRIPTION;EXPORTS" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${A_SOURCES})
  target_link_libraries(${target} PRIVATE kivo_host_api kivo_addin_warnings kivo_addin_flags
                        ${A_LIBS})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${A_OUTPUT_NAME}
    SKIP_BUILD_RPATH ON
    INSTALL_RPATH "")
  kivo_split_debug_file(${target})
  kivo_pdb_file(${target})
  kivo_shipped_binary(${target})
  kivo_export_list(${target} ${A_EXPORTS})
  # The compiler's own runtime linked in, so that nothing but the host and the C library is
  # needed at run time.
  target_link_options(${target} PRIVATE -static-libgcc)
  if(WIN32)
    # The Windows server loads "n" + the base name + ".dll".
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME n${A_OUTPUT_NAME})
    target_link_options(${target} PRIVATE -static-libstdc++)
    if(TARGET kivo_host_import_library)
      add_dependencies(${target} kivo_host_import_library)
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KIVO_HOST_IMPORT_LIBRARY})
    endif()
  else()
    # Every reference from inside the add-in to its own functions binds to its own
    # definition: other add-ins in the server export the same names (EMHandlerProc above
    # all), and one loaded earlier with global symbols must not take our registrations.
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
  # (The resource, what a file's properties show, is made on Windows only.)
  kivo_version_text(${target} ${A_OUTPUT_NAME} RESOURCE n${A_OUTPUT_NAME}.dll "${A_DESCRIPTION}")
endfunction()

add_library(kivo_addin_flags INTERFACE)
target_compile_options(kivo_addin_flags INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
# Every call of the host or the C library goes through the add-in's relocation table, which
# the loader fills at load (hardening.cmake): called through it directly, not through a
# stub that jumps through it, each call takes one instruction less.
if(NOT WIN32)
  target_compile_options(kivo_addin_flags INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:-fno-plt>)
endif()
# A Windows add-in's debug information in both forms: DWARF for its .debug file, CodeView for
# its PDB (debuginfo.cmake), without the compiler's command line, which names the build's
# folders.
if(WIN32 AND NOT KIVO_SANITIZE)
  target_compile_options(kivo_addin_flags INTERFACE
    $<$<COMPILE_LANGUAGE:C,CXX>:-gdwarf -gcodeview -gno-codeview-command-line>)
endif()
# The event path crosses a dozen small functions of several files (dispatch, lookups,
# fields, delivery): optimised as one at the link, they are inlined across files. For the
# shipped Linux builds of GCC; sanitizer builds are for tests and stay as they are, and
# with mingw-w64's the Windows add-ins did not link (the stack guard of
# StackGuardWindows.cpp is not seen there) or, linked, crashed under Wine. The link compiles
# again: kivo_reproducible gives it the folder maps too.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT WIN32 AND NOT KIVO_SANITIZE)
  target_compile_options(kivo_addin_flags INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:-flto=auto>)
  target_link_options(kivo_addin_flags INTERFACE -flto=auto)
endif()
# Nothing of where or when they were built (reproducible.cmake), and the hardening that
# stops the server at a fault (hardening.cmake).
target_link_libraries(kivo_addin_flags INTERFACE kivo_reproducible kivo_hardening)
