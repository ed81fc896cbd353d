# Run by CPack after it made the archive: writes it again from the same staged folder so
# that the same files always give the same bytes. CPack's own archive takes the files in
# the order the file system lists them, the builder's user and group, and the times the
# files were staged (and, in a .tar.gz, the time of compression). Here the entries come in
# name order, owned by 0:0, all dated to one time (ArchiveTime.cmake); the gzip header holds
# no name or time, and zip times are written as UTC.
set(staging ${CPACK_TEMPORARY_DIRECTORY})
get_filename_component(parent ${staging} DIRECTORY)
get_filename_component(top ${staging} NAME)

include(${CMAKE_CURRENT_LIST_DIR}/ArchiveTime.cmake)

file(CHMOD ${staging} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${parent} ${staging}/*)
list(SORT files)
set(entries ${top} ${files})
execute_process(COMMAND touch -h -d @${epoch} ${entries}
                WORKING_DIRECTORY ${parent} RESULT_VARIABLE touch_result)
if(NOT touch_result EQUAL 0)
  message(FATAL_ERROR "cannot set the times of the files in ${staging}")
endif()

foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE ${archive})
  if(archive MATCHES "\\.tar\\.gz$")
    execute_process(
      COMMAND tar --create --format=gnu --no-recursion --owner=0 --group=0 --numeric-owner
              ${entries}
      COMMAND gzip -9 --no-name
      WORKING_DIRECTORY ${parent}
      OUTPUT_FILE ${archive}
      RESULTS_VARIABLE results)
  elseif(archive MATCHES "\\.zip$")
    find_program(zip_program zip)
    if(NOT zip_program)
      message(FATAL_ERROR "making ${archive} needs zip (scripts/install-deps.sh --windows)")
    endif()
    # -X: no extra fields (owner, access and change times). The folder's entry is top/.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${zip_program} -X -q ${archive} ${top}/ ${files}
      WORKING_DIRECTORY ${parent}
      RESULTS_VARIABLE results)
  else()
    message(FATAL_ERROR "no reproducible form for ${archive}")
  endif()
  foreach(result IN LISTS results)
    if(NOT result EQUAL 0)
      file(REMOVE ${archive})
      message(FATAL_ERROR "writing ${archive} failed")
    endif()
  endforeach()
endforeach()
