# Run by CPack once every component is staged, each in a folder of its own, before it
# archives them (ArchiveSettings.cmake). For each component:
#   - unless it is a debug component, its static libraries lose their debug information
#     (their debug archive carries them whole);
#   - the files of CPACK_KIVO_EXTRA_FILES_<COMPONENT> are added, with the newlines of
#     CPACK_KIVO_NEWLINES (a script, *.sh, executable); a name ending in .in is configured
#     first (@KIVO_VERSION@, @KIVO_VERSION_TEXT@, @KIVO_ARCHIVE_NAME@ and each
#     component's archive name, @KIVO_ARCHIVE_NAME_<COMPONENT>@);
#   - LICENSE, the project's licence, with the same newlines;
#   - THIRD-PARTY-NOTICES and sbom.cdx.json describe what its files hold from elsewhere
#     (describe_archive.py);
#   - its folders get mode rwxr-xr-x, which mkdir left to the packer's umask;
#   - SHA256SUMS, last, holds the checksums of every other file, as `sha256sum -c` reads it.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ArchiveTime.cmake)
set(text_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(folder_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                       WORLD_READ WORLD_EXECUTE)
# The build's own reading of its commit (cmake/SourceCommit.cmake), made by the build that
# made the files: KIVO_SOURCE_COMMIT, KIVO_SOURCE_COMMIT_HASH, KIVO_VERSION_TEXT.
if(NOT EXISTS ${CPACK_KIVO_SOURCE_COMMIT_FILE})
  message(FATAL_ERROR "${CPACK_KIVO_SOURCE_COMMIT_FILE} is missing: build before packing")
endif()
include(${CPACK_KIVO_SOURCE_COMMIT_FILE})
set(KIVO_VERSION ${CPACK_KIVO_VERSION})
find_program(python_program python3 REQUIRED)

# Writes a text file with the archive's newlines, whatever newlines its source has; a
# script (*.sh) is made executable.
function(copy_text source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  if(CPACK_KIVO_NEWLINES STREQUAL "CRLF")
    string(REPLACE "\n" "\r\n" text "${text}")
  endif()
  file(WRITE ${destination} "${text}")
  if(destination MATCHES "\\.sh$")
    file(CHMOD ${destination} PERMISSIONS ${folder_permissions})
  else()
    file(CHMOD ${destination} PERMISSIONS ${text_permissions})
  endif()
endfunction()

foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  set(staging ${CPACK_TEMPORARY_DIRECTORY}/${component})
  string(TOUPPER ${component} upper)
  set(KIVO_ARCHIVE_NAME ${CPACK_ARCHIVE_${upper}_FILE_NAME})
  foreach(other IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER ${other} other_upper)
    set(KIVO_ARCHIVE_NAME_${other_upper} ${CPACK_ARCHIVE_${other_upper}_FILE_NAME})
  endforeach()

  if(NOT component IN_LIST CPACK_KIVO_DEBUG_COMPONENTS)
    file(GLOB_RECURSE libraries LIST_DIRECTORIES false ${staging}/*.a)
    foreach(library IN LISTS libraries)
      execute_process(COMMAND ${CPACK_KIVO_STRIP} --strip-debug ${library}
                      RESULT_VARIABLE result ERROR_VARIABLE error)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "stripping ${library} failed: ${error}")
      endif()
    endforeach()
  endif()

  foreach(extra IN LISTS CPACK_KIVO_EXTRA_FILES_${upper})
    get_filename_component(name ${extra} NAME)
    if(name MATCHES "^(.+)\\.in$")
      set(name ${CMAKE_MATCH_1})
      configure_file(${extra} ${CPACK_TOPLEVEL_DIRECTORY}/configured/${name} @ONLY)
      set(extra ${CPACK_TOPLEVEL_DIRECTORY}/configured/${name})
    endif()
    copy_text(${extra} ${staging}/${name})
  endforeach()
  copy_text(${CPACK_KIVO_SOURCE_DIR}/LICENSE ${staging}/LICENSE)

  execute_process(
    COMMAND ${python_program} ${CMAKE_CURRENT_LIST_DIR}/describe_archive.py
            --staged=${staging} --archive=${KIVO_ARCHIVE_NAME} --product=${CPACK_PACKAGE_NAME}
            "--description=${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" --version=${KIVO_VERSION}
            "--version-text=${KIVO_VERSION_TEXT}" "--commit=${KIVO_SOURCE_COMMIT}"
            "--commit-hash=${KIVO_SOURCE_COMMIT_HASH}" --epoch=${epoch}
            --newlines=${CPACK_KIVO_NEWLINES} --shipped=${CPACK_KIVO_SHIPPED_BINARIES}
            --objdump=${CPACK_KIVO_OBJDUMP} --source-dir=${CPACK_KIVO_SOURCE_DIR}
            --binary-dir=${CPACK_KIVO_BINARY_DIR} --notices=${CMAKE_CURRENT_LIST_DIR}/notices.json
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "describing what ${KIVO_ARCHIVE_NAME} holds failed")
  endif()

  file(GLOB_RECURSE folders LIST_DIRECTORIES true ${staging}/*)
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY ${folder})
      file(CHMOD ${folder} PERMISSIONS ${folder_permissions})
    endif()
  endforeach()

  file(GLOB_RECURSE names LIST_DIRECTORIES false RELATIVE ${staging} ${staging}/*)
  list(REMOVE_ITEM names SHA256SUMS)
  list(SORT names)
  set(sums "")
  foreach(name IN LISTS names)
    file(SHA256 ${staging}/${name} sum)
    string(APPEND sums "${sum}  ${name}\n")
  endforeach()
  file(WRITE ${staging}/SHA256SUMS "${sums}")
  file(CHMOD ${staging}/SHA256SUMS PERMISSIONS ${text_permissions})
endforeach()
