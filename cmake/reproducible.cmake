# kivo_reproducible: what every shipped file's compiles and links take, so that it carries
# nothing of where or when it was built and two builds of one commit in different folders
# give the same bytes. The source and build folders are mapped to fixed names in the debug
# information and in __FILE__, and a DLL's header carries no link time. (A Linux file's
# build ID is a hash of its contents, so it follows.)
# GCC takes the last matching map, clang the longest: both map a build folder inside the
# source tree as a build folder.
add_library(kivo_reproducible INTERFACE)
set(folder_maps -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
target_compile_options(kivo_reproducible INTERFACE "$<$<COMPILE_LANGUAGE:C,CXX>:${folder_maps}>")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A link with GCC's link-time optimisation compiles again (the add-ins', addin.cmake); the
  # driver takes the maps at any link and passes them to that compile.
  target_link_options(kivo_reproducible INTERFACE ${folder_maps})
endif()
if(WIN32)
  target_link_options(kivo_reproducible INTERFACE -Wl,--no-insert-timestamp)
endif()
unset(folder_maps)
