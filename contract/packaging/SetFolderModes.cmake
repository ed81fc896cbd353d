# Run by CPack once the contract component is staged: its folders are made by mkdir, so
# their mode follows the packer's umask. Set here to rwxr-xr-x (the files' modes are fixed
# by their install rules), the archive is the same whoever packs it.
file(GLOB_RECURSE folders LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${folder})
    file(CHMOD ${folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
