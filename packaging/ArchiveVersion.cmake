# Read by CPack before it makes the archives (ArchiveSettings.cmake): with
# KIVO_ARCHIVE_VERSION in the environment, every archive is named with that version
# instead of the project's, as scripts/release.sh --snapshot names a snapshot
# (<version>-snapshot.<commit>). The files inside keep their own version texts.
set(archive_version "$ENV{KIVO_ARCHIVE_VERSION}")
if(archive_version STREQUAL "")
  return()
endif()
if(NOT archive_version MATCHES "^[0-9A-Za-z.+-]+$")
  message(FATAL_ERROR "KIVO_ARCHIVE_VERSION=${archive_version} is no version")
endif()
set(names CPACK_PACKAGE_FILE_NAME)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  list(APPEND names CPACK_ARCHIVE_${upper}_FILE_NAME)
endforeach()
foreach(name IN LISTS names)
  string(REPLACE "-${CPACK_KIVO_VERSION}-" "-${archive_version}-" ${name} "${${name}}")
endforeach()
