# Run by CPack once every component is staged, in a folder of its own, before it archives
# them: adds to each component the files its archive carries besides what it installs
# (CPACK_KIVO_EXTRA_FILES_<COMPONENT>: INSTALL.txt and CHANGELOG.md for the add-ins), then
# SHA256SUMS, the checksums of every other file of the archive in the format
# `sha256sum -c` reads.
set(text_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  set(staging ${CPACK_TEMPORARY_DIRECTORY}/${component})
  string(TOUPPER ${component} upper)
  foreach(extra IN LISTS CPACK_KIVO_EXTRA_FILES_${upper})
    get_filename_component(name ${extra} NAME)
    file(COPY_FILE ${extra} ${staging}/${name})
    file(CHMOD ${staging}/${name} PERMISSIONS ${text_permissions})
  endforeach()

  file(GLOB_RECURSE names LIST_DIRECTORIES false RELATIVE ${staging} ${staging}/*)
  list(REMOVE_ITEM names SHA256SUMS)
  list(SORT names)
  set(sums "")
  foreach(name IN LISTS names)
    file(SHA256 ${staging}/${name} sum)
    string(APPEND sums "${sum}  ${name}\n")
  endforeach()
  file(WRITE ${staging}/SHA256SUMS "${sums}")
  file(CHMOD ${staging}/SHA256SUMS PERMISSIONS ${text_permissions})
endforeach()
