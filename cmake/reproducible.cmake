# The add-ins carry nothing of where or when they were built, so that two builds of one
# commit in different folders give the same bytes: the source and build folders are mapped
# to fixed names in the debug information and in __FILE__, and a DLL's header carries no
# link time. (A Linux add-in's build ID is a hash of its contents, so it follows.)
# GCC takes the last matching map, clang the longest: both map a build folder inside the
# source tree as a build folder.
target_compile_options(kivo_addin_flags INTERFACE
  $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>
  $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>)
if(WIN32)
  target_link_options(kivo_addin_flags INTERFACE -Wl,--no-insert-timestamp)
endif()
