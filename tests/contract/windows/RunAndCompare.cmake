# cmake -P script: runs PROGRAM (under EMULATOR) and compares its standard output, carriage
# returns dropped as Wine writes them, with the file EXPECTED; it must exit with 0 and write
# nothing on standard error.
foreach(required PROGRAM EXPECTED)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunAndCompare.cmake needs -D${required}=...")
  endif()
endforeach()
execute_process(COMMAND ${EMULATOR} ${PROGRAM}
  OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
string(REPLACE "\r" "" actual "${actual}")
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  get_filename_component(name ${PROGRAM} NAME_WE)
  set(actual_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual)
  file(WRITE ${actual_file} "${actual}")
  execute_process(COMMAND diff -u ${EXPECTED} ${actual_file})
  message(SEND_ERROR "${PROGRAM}'s output differs from ${EXPECTED} (actual: ${actual_file})")
endif()
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(SEND_ERROR "${PROGRAM} exited with ${status}: ${errors}")
endif()
