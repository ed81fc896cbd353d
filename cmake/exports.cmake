# kivo_export_list(<target> <list file> [<file variable>])
# The shared library <target> exports exactly the names of <list file> (cmake/exports/), one
# a line in ordinal order; a line that begins with anything but a letter or "_" is a
# comment. Every other symbol is hidden. On Windows the list becomes a .def file: the DLL,
# named as the target's file, exports each name by name at the ordinal of its place in the
# list. Elsewhere it becomes a version script that makes every other symbol local, and the
# link fixes what the library imports too: only the libraries it uses, and no name left
# unbound (but under a sanitizer, whose runtime the program brings). The file is
# <list file's base name>.def or .map in the current binary folder; <file variable>, when
# given, is set to its path.
function(kivo_export_list target list_file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} names REGEX "^[A-Za-z_]")
  cmake_path(GET list_file STEM stem)
  set_target_properties(${target} PROPERTIES
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${stem}.def)
    set(content "LIBRARY $<TARGET_FILE_NAME:${target}>\nEXPORTS\n")
    set(ordinal 1)
    foreach(name IN LISTS names)
      string(APPEND content "  ${name} @${ordinal}\n")
      math(EXPR ordinal "${ordinal} + 1")
    endforeach()
    # The linker reads it as a source of the DLL.
    file(GENERATE OUTPUT ${file} CONTENT "${content}")
    set_source_files_properties(${file} PROPERTIES GENERATED ON)
    target_sources(${target} PRIVATE ${file})
  else()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${stem}.map)
    set(content "{\n  global:\n")
    foreach(name IN LISTS names)
      string(APPEND content "    ${name};\n")
    endforeach()
    string(APPEND content "  local:\n    *;\n};\n")
    file(GENERATE OUTPUT ${file} CONTENT "${content}")
    target_link_options(${target} PRIVATE -Wl,--version-script=${file} -Wl,--as-needed)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${file})
    if(NOT KIVO_SANITIZE)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  endif()
  if(ARGC GREATER 2)
    set(${ARGV2} ${file} PARENT_SCOPE)
  endif()
endfunction()
