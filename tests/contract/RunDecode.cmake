# cmake -P script: runs kivo-decode with ARGS (a ,-list) in WORK_DIR and compares its
# standard output, standard error and exit status with EXPECTED_OUT, EXPECTED_ERR (none:
# empty) and EXPECTED_EXIT, byte for byte, carriage returns dropped as Wine writes them.
# OUT_MATCHES or ERR_MATCHES, a regular expression the whole output must match, stands in
# for EXPECTED_OUT or EXPECTED_ERR where the text is not fixed (the system's words).
foreach(required DECODE WORK_DIR EXPECTED_EXIT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunDecode.cmake needs -D${required}=...")
  endif()
endforeach()
set(ENV{LC_ALL} C)
string(REPLACE "," ";" args "${ARGS}")
execute_process(COMMAND ${EMULATOR} ${DECODE} ${args}
  WORKING_DIRECTORY ${WORK_DIR}
  INPUT_FILE ${WORK_DIR}/messages.txt
  OUTPUT_VARIABLE actual_out
  ERROR_VARIABLE actual_err
  RESULT_VARIABLE actual_exit)
string(REPLACE "\r" "" actual_out "${actual_out}")
string(REPLACE "\r" "" actual_err "${actual_err}")

function(compare label expected_file pattern actual)
  if(pattern)
    if(NOT actual MATCHES "^${pattern}$")
      message(SEND_ERROR "kivo-decode's ${label} does not match ${pattern}:\n${actual}")
    endif()
    return()
  endif()
  set(expected "")
  if(expected_file)
    file(READ ${expected_file} expected)
  endif()
  if(NOT expected STREQUAL actual)
    get_filename_component(name "${expected_file}" NAME)
    set(actual_file ${CMAKE_CURRENT_BINARY_DIR}/actual-${label}-${name})
    file(WRITE ${actual_file} "${actual}")
    if(NOT expected_file)
      set(expected_file /dev/null)
    endif()
    execute_process(COMMAND diff -u ${expected_file} ${actual_file})
    message(SEND_ERROR "kivo-decode's ${label} differs from ${expected_file} (actual: ${actual_file})")
  endif()
endfunction()

compare(output "${EXPECTED_OUT}" "${OUT_MATCHES}" "${actual_out}")
compare(errors "${EXPECTED_ERR}" "${ERR_MATCHES}" "${actual_err}")
if(NOT actual_exit STREQUAL EXPECTED_EXIT)
  message(SEND_ERROR "exit status ${actual_exit}, expected ${EXPECTED_EXIT}")
endif()
