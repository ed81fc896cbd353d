# cmake -P script: runs the stand-in server (with PROGRAM_OPTIONS, if given) on one scenario
# with LC_ALL=C and compares its
# standard output, standard error and exit status with the expected ones, byte for byte
# (carriage returns dropped, as Wine writes them). On a mismatch it shows a diff and keeps
# the actual output under ACTUAL_DIR. With -DAWK=... -DDERIVE_SCRIPT=... the expected
# standard output is what that awk script makes of EXPECTED_OUT (kept in ACTUAL_DIR/derived).
# With -DREFRESH=ON it rewrites the expected files from the output instead (an empty standard
# error removes NAME.err), after printing the difference for review.
foreach(required PROGRAM SCENARIO SCENARIO_DIR EXPECTED_OUT EXPECTED_ERR EXPECTED_EXIT ACTUAL_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunGolden.cmake needs -D${required}=...")
  endif()
endforeach()

set(ENV{LC_ALL} C)

if(DEFINED DERIVE_SCRIPT)
  get_filename_component(name ${EXPECTED_OUT} NAME)
  file(MAKE_DIRECTORY ${ACTUAL_DIR}/derived)
  set(derived ${ACTUAL_DIR}/derived/${name})
  execute_process(
    COMMAND ${AWK} -f ${DERIVE_SCRIPT} ${EXPECTED_OUT}
    OUTPUT_FILE ${derived}
    RESULT_VARIABLE derive_exit)
  if(NOT derive_exit EQUAL 0)
    message(FATAL_ERROR "${DERIVE_SCRIPT} failed on ${EXPECTED_OUT}")
  endif()
  set(EXPECTED_OUT ${derived})
endif()

execute_process(
  COMMAND ${EMULATOR} ${PROGRAM} ${PROGRAM_OPTIONS} ${SCENARIO}
  WORKING_DIRECTORY ${SCENARIO_DIR}
  OUTPUT_VARIABLE actual_out
  ERROR_VARIABLE actual_err
  RESULT_VARIABLE actual_exit)
string(REPLACE "\r" "" actual_out "${actual_out}")
string(REPLACE "\r" "" actual_err "${actual_err}")

function(compare_stream label expected_file actual)
  set(expected "")
  if(EXISTS ${expected_file})
    file(READ ${expected_file} expected)
  elseif(NOT label STREQUAL "standard error" AND NOT REFRESH)
    message(SEND_ERROR "missing expected file ${expected_file}")
  endif()
  if(expected STREQUAL actual)
    return()
  endif()
  if(REFRESH)
    file(WRITE ${ACTUAL_DIR}/refreshed "${actual}")
    set(old_file ${expected_file})
    if(NOT EXISTS ${expected_file})
      set(old_file /dev/null)
    endif()
    execute_process(COMMAND diff -u --label ${expected_file} --label ${expected_file}
                            ${old_file} ${ACTUAL_DIR}/refreshed)
    if(actual STREQUAL "" AND label STREQUAL "standard error")
      file(REMOVE ${expected_file})
    else()
      file(WRITE ${expected_file} "${actual}")
    endif()
    return()
  endif()
  get_filename_component(name ${expected_file} NAME)
  set(actual_file ${ACTUAL_DIR}/${name})
  file(WRITE ${actual_file} "${actual}")
  if(NOT EXISTS ${expected_file})
    set(expected_file /dev/null)
  endif()
  # Printed as it comes, so ctest shows the diff lines unwrapped.
  execute_process(COMMAND diff -u ${expected_file} ${actual_file})
  message(SEND_ERROR "${label} differs from ${expected_file} (actual: ${actual_file})")
endfunction()

compare_stream("standard output" ${EXPECTED_OUT} "${actual_out}")
compare_stream("standard error" ${EXPECTED_ERR} "${actual_err}")
if(NOT actual_exit STREQUAL EXPECTED_EXIT)
  if(REFRESH)
    message(WARNING "${SCENARIO}: exit status ${actual_exit}, its '#! exit' line says ${EXPECTED_EXIT}")
  else()
    message(SEND_ERROR "exit status ${actual_exit}, expected ${EXPECTED_EXIT}")
  endif()
endif()
