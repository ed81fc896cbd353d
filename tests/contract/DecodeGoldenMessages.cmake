# cmake -P script: kivo-decode on every "MQ$KIVO" message of the golden scenario outputs.
# Each JSON line it writes must give back its message when written by the contract, and the
# only messages it may leave undecoded are ambiguous ones (texts with commas, which the
# goldens show on purpose).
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
  OUTPUT_FILE ${WORK_DIR}/messages.txt
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the messages could not be taken from the golden outputs")
endif()

execute_process(COMMAND ${EMULATOR} ${DECODE} messages.txt
  WORKING_DIRECTORY ${WORK_DIR}
  OUTPUT_FILE ${WORK_DIR}/decoded.json
  ERROR_FILE ${WORK_DIR}/errors.txt
  RESULT_VARIABLE status)
if(NOT status MATCHES "^[01]$")
  message(FATAL_ERROR "kivo-decode failed on the golden messages (exit ${status})")
endif()

execute_process(COMMAND ${EMULATOR} ${HELPER} verify messages.txt decoded.json errors.txt
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kivo-decode's JSON does not give back the golden messages")
endif()
