# The Windows x64 build: the import library through which the add-ins bind to nNOTES.dll,
# and the Wine runner under which the cross-built programs and tests run.
if(NOT WIN32)
  return()
endif()

# nNOTES.dll as the add-ins see it: an import library made from the host function list
# alone, so a shipped DLL can bind only to the names every host exports, and by name.
set(host_function_list ${CMAKE_SOURCE_DIR}/notesapi/host_functions.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${host_function_list})
file(STRINGS ${host_function_list} host_function_names REGEX "^[A-Za-z_]")
set(host_import_def "LIBRARY nNOTES.dll\nEXPORTS\n")
foreach(name IN LISTS host_function_names)
  string(APPEND host_import_def "  ${name}\n")
endforeach()
set(host_import_dir ${CMAKE_BINARY_DIR}/host-import)
file(CONFIGURE OUTPUT ${host_import_dir}/nNOTES.def CONTENT "${host_import_def}")

if(NOT CMAKE_DLLTOOL)
  message(FATAL_ERROR "the Windows build needs mingw-w64's dlltool (CMAKE_DLLTOOL)")
endif()
set(KIVO_HOST_IMPORT_LIBRARY ${host_import_dir}/libnNOTES.dll.a)
# dlltool names the library's symbols after the path it is given, and those names end up in
# the add-ins' symbol tables: given from its own folder, the path holds no build folder.
add_custom_command(OUTPUT ${KIVO_HOST_IMPORT_LIBRARY}
  COMMAND ${CMAKE_DLLTOOL} --input-def nNOTES.def --dllname nNOTES.dll
          --output-lib libnNOTES.dll.a
  WORKING_DIRECTORY ${host_import_dir}
  DEPENDS ${host_import_dir}/nNOTES.def
  COMMENT "Making the nNOTES.dll import library from the host function list"
  VERBATIM)
add_custom_target(kivo_host_import_library DEPENDS ${KIVO_HOST_IMPORT_LIBRARY})

# Wine runs the programs in a prefix of this build's own, so runs are hermetic and a fresh
# machine needs nothing set up. The runner script (wine-run) creates the prefix on first
# use and keeps Wine's own messages and processes out of the programs' output.
if(CMAKE_CROSSCOMPILING)
  find_program(KIVO_WINE NAMES wine REQUIRED)
  find_program(KIVO_WINESERVER NAMES wineserver REQUIRED)
  find_program(KIVO_FLOCK NAMES flock REQUIRED)
  set(KIVO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
  set(KIVO_WINE_RUNNER ${CMAKE_BINARY_DIR}/wine-run)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${KIVO_WINE_RUNNER}
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
                 @ONLY)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KIVO_WINE_RUNNER})
endif()
