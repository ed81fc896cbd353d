# What the archives' notices and bills of materials are derived from: for every file built
# to ship, the objects its link took (a linker map of each link, link-maps/<target>.map in
# the build) and the sources its debug information names. kivo_shipped_binary(<target>)
# records the target; <build>/shipped-binaries.txt lists them all, one line each:
#   <file name> TAB <built file> TAB <linker map, or nothing for a static library>
# Its debug information is read from <built file>.debug when that exists (debuginfo.cmake),
# else from the built file.
set(KIVO_SHIPPED_BINARIES ${CMAKE_BINARY_DIR}/shipped-binaries.txt)
set(KIVO_LINK_MAP_DIR ${CMAKE_BINARY_DIR}/link-maps)
file(MAKE_DIRECTORY ${KIVO_LINK_MAP_DIR})

function(kivo_shipped_binary target)
  get_target_property(type ${target} TYPE)
  set(map "")
  if(NOT type STREQUAL "STATIC_LIBRARY")
    set(map ${KIVO_LINK_MAP_DIR}/${target}.map)
    target_link_options(${target} PRIVATE -Wl,-Map=${map})
  endif()
  set_property(GLOBAL APPEND PROPERTY KIVO_SHIPPED_LINES
               "$<TARGET_FILE_NAME:${target}>\t$<TARGET_FILE:${target}>\t${map}\n")
endfunction()

function(kivo_write_shipped_binaries)
  get_property(lines GLOBAL PROPERTY KIVO_SHIPPED_LINES)
  string(JOIN "" content ${lines})
  file(GENERATE OUTPUT ${KIVO_SHIPPED_BINARIES} CONTENT "${content}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kivo_write_shipped_binaries)
