# cmake -P script: makes this build's release archives with CPack, in a folder of their own,
# and unpacks each as an administrator would, into WORK/unpacked/<archive>, for the archive
# tests.
#   -DCPACK=... -DCONFIG=<CPackConfig.cmake> -DARCHIVES=<file name>[,...] -DWORK=<folder>
foreach(required CPACK CONFIG ARCHIVES WORK)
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
string(REPLACE "," ";" archives "${ARCHIVES}")
foreach(archive IN LISTS archives)
  if(NOT EXISTS ${WORK}/package/${archive})
    file(GLOB made LIST_DIRECTORIES false RELATIVE ${WORK}/package ${WORK}/package/*)
    message(FATAL_ERROR "cpack made [${made}], not ${archive}:\n${output}")
  endif()
  file(ARCHIVE_EXTRACT INPUT ${WORK}/package/${archive} DESTINATION ${WORK}/unpacked/${archive})
endforeach()
