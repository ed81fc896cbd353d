# What every archive of the project carries and how it is written, whatever its components
# hold. A CPack configuration includes this file before include(CPack), once it has set
# CPACK_COMPONENTS_ALL and each component's CPACK_ARCHIVE_<COMPONENT>_FILE_NAME, and may set
#   CPACK_KIVO_EXTRA_FILES_<COMPONENT>  text files the component's archive carries besides
#                                       what it installs (INSTALL.txt, the guide, ...)
#   CPACK_KIVO_DEBUG_COMPONENTS         the components that hold debug files: the others
#                                       have the debug information of their static
#                                       libraries stripped
#   CPACK_KIVO_NEWLINES                 UNIX (default) or CRLF, for the text files added
# Then, before CPack archives the staged components, it signs their DLLs when asked
# (SignAuthenticode.cmake), completes each (CompleteStagedArchive.cmake: the stripping,
# the extra files, THIRD-PARTY-NOTICES and the bill of materials sbom.cdx.json, which
# describe what each shipped file holds from elsewhere (cmake/shipped.cmake), and
# SHA256SUMS last), and afterwards writes every archive again so that one commit always
# gives the same bytes (WriteReproducibleArchive.cmake). KIVO_ARCHIVE_VERSION in CPack's
# environment names the archives with that version instead (ArchiveVersion.cmake;
# scripts/release.sh --snapshot sets it).
set(CPACK_KIVO_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_KIVO_VERSION ${PROJECT_VERSION})
set(CPACK_KIVO_SOURCE_COMMIT_FILE ${KIVO_SOURCE_COMMIT_DIR}/source-commit.cmake)
set(CPACK_KIVO_SHIPPED_BINARIES ${KIVO_SHIPPED_BINARIES})
set(CPACK_KIVO_BINARY_DIR ${CMAKE_BINARY_DIR})
set(CPACK_KIVO_STRIP ${CMAKE_STRIP})
set(CPACK_KIVO_OBJDUMP ${CMAKE_OBJDUMP})
if(NOT DEFINED CPACK_KIVO_NEWLINES)
  set(CPACK_KIVO_NEWLINES UNIX)
endif()
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/ArchiveVersion.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/SignAuthenticode.cmake
                            ${CMAKE_SOURCE_DIR}/packaging/CompleteStagedArchive.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/WriteReproducibleArchive.cmake)
