# Included by WriteReproducibleArchive.cmake: sets `epoch`, the time (seconds since 1970)
# every file of the archive is dated to: SOURCE_DATE_EPOCH if set, else the time of the
# source tree's last commit, so that one commit always gives the same archive, else
# 1980-01-01, the earliest time a zip file can hold.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  find_program(git_program git)
  if(git_program)
    execute_process(COMMAND ${git_program} -C ${CPACK_KIVO_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_result ERROR_QUIET)
    if(NOT git_result EQUAL 0)
      set(epoch "")
    endif()
  endif()
  if(epoch STREQUAL "" AND EXISTS ${CPACK_KIVO_SOURCE_DIR}/.git)
    message(WARNING "cannot read the time of the last commit of ${CPACK_KIVO_SOURCE_DIR}: "
                    "the archive's files are dated 1980-01-01")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$" OR epoch LESS 315532800)
  set(epoch 315532800)
endif()
