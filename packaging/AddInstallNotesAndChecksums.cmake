# Run by CPack once the add-ins are staged, before it archives them: adds INSTALL.txt and
# SHA256SUMS (the checksums of every other file, in the format `sha256sum -c` reads).
set(staging ${CPACK_TEMPORARY_DIRECTORY})
set(text_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

file(COPY_FILE ${CPACK_KIVO_INSTALL_NOTES} ${staging}/INSTALL.txt)
file(CHMOD ${staging}/INSTALL.txt PERMISSIONS ${text_permissions})

file(GLOB names LIST_DIRECTORIES false RELATIVE ${staging} ${staging}/*)
list(REMOVE_ITEM names SHA256SUMS)
set(sums "")
foreach(name IN LISTS names)
  file(SHA256 ${staging}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${staging}/SHA256SUMS "${sums}")
file(CHMOD ${staging}/SHA256SUMS PERMISSIONS ${text_permissions})
