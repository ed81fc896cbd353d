# cmake -P script: kivo-decode -z --errors=json on every "MQ$KIVO" message of the golden
# scenario outputs, NUL-separated so that messages holding line ends are read exactly. Each
# JSON line it writes must carry its message's number and give back its message when
# written by the contract, and the only messages it may refuse are ambiguous ones (texts
# with commas, which the goldens show on purpose).
foreach(required DECODE HELPER GOLDEN_DIR WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "DecodeGoldenMessages.cmake needs -D${required}=...")
  endif()
endforeach()
set(ENV{LC_ALL} C)
file(MAKE_DIRECTORY ${WORK_DIR})

# Relative names, so that Windows programs under Wine read them as well.
file(GLOB outputs RELATIVE ${GOLDEN_DIR} ${GOLDEN_DIR}/*.out ${GOLDEN_DIR}/examples/*.out)
execute_process(COMMAND ${EMULATOR} ${HELPER} extract ${outputs}
  WORKING_DIRECTORY ${GOLDEN_DIR}
  OUTPUT_FILE ${WORK_DIR}/messages.bin
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the messages could not be taken from the golden outputs")
endif()

execute_process(COMMAND ${EMULATOR} ${DECODE} -z --errors=json messages.bin
  WORKING_DIRECTORY ${WORK_DIR}
  OUTPUT_FILE ${WORK_DIR}/decoded.json
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status MATCHES "^[01]$" OR NOT errors STREQUAL "")
  message(FATAL_ERROR "kivo-decode failed on the golden messages (exit ${status}): ${errors}")
endif()

execute_process(COMMAND ${EMULATOR} ${HELPER} verify messages.bin decoded.json
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kivo-decode's JSON does not give back the golden messages")
endif()
