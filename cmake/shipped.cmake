# What the archives' notices and bills of materials are derived from: for every file built
# to ship, the objects its link took (a record of each link in link-maps/ of the build) and
# the sources its debug information names. kivo_shipped_binary(<target>) records the
# target; <build>/shipped-binaries.txt lists them all, one line each:
#   <file name> TAB <built file> TAB <link record, or nothing for a static library>
# The link record is GNU ld's map (<target>.map, -Map) on Linux and lld's log of the link
# (<target>.lld.log, --verbose) on Windows: lld 16's map names an archive member without
# its archive, its log names both. Its debug information is read from <built file>.debug
# when that exists (debuginfo.cmake), else from the built file.
set(KIVO_SHIPPED_BINARIES ${CMAKE_BINARY_DIR}/shipped-binaries.txt)
set(KIVO_LINK_MAP_DIR ${CMAKE_BINARY_DIR}/link-maps)
file(MAKE_DIRECTORY ${KIVO_LINK_MAP_DIR})

function(kivo_shipped_binary target)
  get_target_property(type ${target} TYPE)
  set(record "")
  if(type STREQUAL "STATIC_LIBRARY")
    # No link.
  elseif(WIN32)
    set(record ${KIVO_LINK_MAP_DIR}/${target}.lld.log)
    target_link_options(${target} PRIVATE -Wl,--verbose)
    set_property(TARGET ${target} APPEND PROPERTY CXX_LINKER_LAUNCHER
                 bash ${CMAKE_SOURCE_DIR}/cmake/LldLinkLog.sh ${record})
  else()
    set(record ${KIVO_LINK_MAP_DIR}/${target}.map)
    target_link_options(${target} PRIVATE -Wl,-Map=${record})
  endif()
  set_property(GLOBAL APPEND PROPERTY KIVO_SHIPPED_LINES
               "$<TARGET_FILE_NAME:${target}>\t$<TARGET_FILE:${target}>\t${record}\n")
endfunction()

function(kivo_write_shipped_binaries)
  get_property(lines GLOBAL PROPERTY KIVO_SHIPPED_LINES)
  string(JOIN "" content ${lines})
  file(GENERATE OUTPUT ${KIVO_SHIPPED_BINARIES} CONTENT "${content}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kivo_write_shipped_binaries)
