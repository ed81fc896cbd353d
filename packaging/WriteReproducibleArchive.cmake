# Run by CPack after it made the archives: writes each again from its component's staged
# folder, as one folder of the archive's own name, so that the same files always give the
# same bytes. CPack's own archive takes the files in the order the file system lists them,
# the builder's user and group, and the times the files were staged (and, in a .tar.gz, the
# time of compression). Here the entries come in name order, owned by 0:0, all dated to one
# time (ArchiveTime.cmake); the gzip header holds no name or time, and zip times are written
# as UTC.
include(${CMAKE_CURRENT_LIST_DIR}/ArchiveTime.cmake)

set(parent ${CPACK_TOPLEVEL_DIRECTORY}/reproducible)
file(REMOVE_RECURSE ${parent})
file(MAKE_DIRECTORY ${parent})

foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(file_name ${archive} NAME)
  string(REGEX REPLACE "(\\.tar\\.gz|\\.zip)$" "" top ${file_name})
  # The component whose archive this is: the one CPACK_ARCHIVE_<COMPONENT>_FILE_NAME names.
  set(staging "")
  foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER ${component} upper)
    if(CPACK_ARCHIVE_${upper}_FILE_NAME STREQUAL top)
      set(staging ${CPACK_TEMPORARY_DIRECTORY}/${component})
    endif()
  endforeach()
  if(staging STREQUAL "")
    message(FATAL_ERROR "no component of ${CPACK_COMPONENTS_ALL} names its archive ${top}")
  endif()
  file(RENAME ${staging} ${parent}/${top})

  file(CHMOD ${parent}/${top} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                          GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(GLOB_RECURSE files LIST_DIRECTORIES true RELATIVE ${parent} ${parent}/${top}/*)
  list(SORT files)
  set(entries ${top} ${files})
  execute_process(COMMAND touch -h -d @${epoch} ${entries}
                  WORKING_DIRECTORY ${parent} RESULT_VARIABLE touch_result)
  if(NOT touch_result EQUAL 0)
    message(FATAL_ERROR "cannot set the times of the files in ${parent}/${top}")
  endif()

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
    # -X: no extra fields (owner, access and change times). Folders' entries end in /.
    set(zip_entries "")
    foreach(entry IN LISTS entries)
      if(IS_DIRECTORY ${parent}/${entry})
        string(APPEND entry /)
      endif()
      list(APPEND zip_entries ${entry})
    endforeach()
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${zip_program} -X -q ${archive} ${zip_entries}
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
