# The project's version in each add-in, without adding an export: a text "<name> <version>"
# in its read-only data (what `strings` shows) and, in a DLL, a version resource (what a
# file's properties show).
if(WIN32)
  enable_language(RC)
endif()

# kivo_addin_version(<target> <name> <file name> <description>)
function(kivo_addin_version target name file_name description)
  set(templates ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-version)
  configure_file(${templates}/AddinVersion.cpp.in ${dir}/AddinVersion.cpp @ONLY)
  target_sources(${target} PRIVATE ${dir}/AddinVersion.cpp)
  if(WIN32)
    configure_file(${templates}/AddinVersion.rc.in ${dir}/AddinVersion.rc @ONLY)
    target_sources(${target} PRIVATE ${dir}/AddinVersion.rc)
  endif()
endfunction()
