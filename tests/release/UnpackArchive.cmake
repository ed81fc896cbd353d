# cmake -P script: makes this build's release archive with CPack, in a folder of its own,
# and unpacks it as an administrator would, into WORK/unpacked, for the archive tests.
#   -DCPACK=... -DCONFIG=<CPackConfig.cmake> -DARCHIVE=<file name> -DWORK=<folder>
foreach(required CPACK CONFIG ARCHIVE WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "UnpackArchive.cmake needs -D${required}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK}/package ${WORK}/unpacked)
execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${WORK}/package
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
if(NOT EXISTS ${WORK}/package/${ARCHIVE})
  file(GLOB made LIST_DIRECTORIES false RELATIVE ${WORK}/package ${WORK}/package/*)
  message(FATAL_ERROR "cpack made [${made}], not ${ARCHIVE}:\n${output}")
endif()
file(ARCHIVE_EXTRACT INPUT ${WORK}/package/${ARCHIVE} DESTINATION ${WORK}/unpacked)
