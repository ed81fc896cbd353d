# The project's version in every file it ships, without adding an export: a text
# "<name> <version> (commit <commit>)" in its read-only data (what `strings` shows) and, in
# a DLL or program for Windows, a version resource (what a file's properties show). The
# version text is SourceCommit.cmake's, which a custom target runs at every build: it
# writes a header that changes only with the commit, so a new commit recompiles only the
# files that include it and relinks what holds them.
if(WIN32)
  enable_language(RC)
endif()

set(KIVO_SOURCE_COMMIT_DIR ${CMAKE_BINARY_DIR}/source-commit)
add_custom_target(kivo_source_commit
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT_DIR=${KIVO_SOURCE_COMMIT_DIR}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/SourceCommit.cmake
  BYPRODUCTS ${KIVO_SOURCE_COMMIT_DIR}/KivoSourceCommit.h
             ${KIVO_SOURCE_COMMIT_DIR}/source-commit.cmake
  COMMENT "Reading the source commit"
  VERBATIM)
# What a target links to include "KivoSourceCommit.h".
add_library(kivo_source_commit_header INTERFACE)
target_include_directories(kivo_source_commit_header INTERFACE ${KIVO_SOURCE_COMMIT_DIR})
add_dependencies(kivo_source_commit_header kivo_source_commit)

# kivo_version_text(<target> <name> [RESOURCE <file name> <description> [<product>]])
# Puts "<name> <version>[ (commit ...)]" into the target's read-only data; on Windows with
# RESOURCE also a version resource naming the file, describing it and naming its product
# (default "Kivo server add-ins").
function(kivo_version_text target name)
  cmake_parse_arguments(PARSE_ARGV 2 V "" "" "RESOURCE")
  set(templates ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-version)
  configure_file(${templates}/VersionText.cpp.in ${dir}/VersionText.cpp @ONLY)
  target_sources(${target} PRIVATE ${dir}/VersionText.cpp)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:kivo_source_commit_header>)
  if(WIN32 AND V_RESOURCE)
    list(GET V_RESOURCE 0 file_name)
    list(GET V_RESOURCE 1 description)
    set(product "Kivo server add-ins")
    list(LENGTH V_RESOURCE count)
    if(count GREATER 2)
      list(GET V_RESOURCE 2 product)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(file_type VFT_APP)
    else()
      set(file_type VFT_DLL)
    endif()
    configure_file(${templates}/VersionResource.rc.in ${dir}/VersionResource.rc @ONLY)
    target_sources(${target} PRIVATE ${dir}/VersionResource.rc)
    # windres preprocesses the resource with the target's include folders; a new commit
    # must compile it again.
    set_source_files_properties(${dir}/VersionResource.rc PROPERTIES
      OBJECT_DEPENDS ${KIVO_SOURCE_COMMIT_DIR}/KivoSourceCommit.h)
  endif()
endfunction()
