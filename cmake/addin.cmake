# kivo_add_addin(<target> OUTPUT_NAME <name> [DESCRIPTION <text>] EXPORTS <list file>
#                SOURCES ... [LIBS ...])
# Builds one add-in the way it ships: no exceptions, no RTTI, hidden symbols, and exactly
# the exports named in the list file (one name a line, in ordinal order). On Linux it needs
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
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    SKIP_BUILD_RPATH ON
    INSTALL_RPATH "")
  kivo_split_debug_file(${target})
  kivo_pdb_file(${target})
  kivo_shipped_binary(${target})
  file(STRINGS ${A_EXPORTS} names REGEX "^[A-Za-z_]")
  if(WIN32)
    # The Windows server loads "n" + the base name + ".dll".
    set(dll_name n${A_OUTPUT_NAME})
    set(def "LIBRARY ${dll_name}.dll\nEXPORTS\n")
    set(ordinal 1)
    foreach(n IN LISTS names)
      string(APPEND def "  ${n} @${ordinal}\n")
      math(EXPR ordinal "${ordinal} + 1")
    endforeach()
    set(def_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
    file(WRITE ${def_file} "${def}")
    target_sources(${target} PRIVATE ${def_file})
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${dll_name})
    kivo_addin_version(${target} ${A_OUTPUT_NAME} ${dll_name}.dll "${A_DESCRIPTION}")
    target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++)
    if(TARGET kivo_host_import_library)
      add_dependencies(${target} kivo_host_import_library)
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KIVO_HOST_IMPORT_LIBRARY})
    endif()
  else()
    set(map "{\n  global:\n")
    foreach(n IN LISTS names)
      string(APPEND map "    ${n};\n")
    endforeach()
    string(APPEND map "  local:\n    *;\n};\n")
    set(map_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
    file(WRITE ${map_file} "${map}")
    # Every reference from inside the add-in to its own functions binds to its own
    # definition: other add-ins in the server export the same names (EMHandlerProc above
    # all), and one loaded earlier with global symbols must not take our registrations.
    target_link_options(${target} PRIVATE -Wl,--version-script=${map_file} -Wl,--as-needed
                        -Wl,-Bsymbolic-functions -static-libgcc)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map_file})
    kivo_addin_version(${target} ${A_OUTPUT_NAME} lib${A_OUTPUT_NAME}.so "${A_DESCRIPTION}")
    if(NOT KIVO_SANITIZE)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  endif()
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
# StackGuardWindows.cpp is not seen there) or, linked, crashed under Wine.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT WIN32 AND NOT KIVO_SANITIZE)
  target_compile_options(kivo_addin_flags INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:-flto=auto>)
  # The link compiles again, so the folder maps of reproducible.cmake apply there too.
  target_link_options(kivo_addin_flags INTERFACE -flto=auto
    -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
endif()
