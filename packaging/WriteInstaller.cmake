# Run by CPack in the Windows build after WriteReproducibleArchive.cmake: makes the
# installer <add-ins archive's name>.msi beside the zip, from the same DLLs as the zip (the
# staged ones, signed when signing is asked for), with wixl from windows-x64/kivo-addins.wxs.
# Then it adds the search for nNOTES.dll that wixl cannot write (msibuild), sets the package
# code and the times of the summary to values of what the package holds and of the archive
# time (installer_summary.py), so that one commit gives the same file, and signs it when
# asked (SignAuthenticode.cmake's sign_dll: osslsigncode signs an MSI as it signs a DLL).
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ArchiveTime.cmake)

# Names the product across all its versions: an installer of this code replaces an older
# version of it. Never changes.
set(upgrade_code 7f0c52a4-3d1e-4b8a-9c55-2e61d0a9b3f7)

foreach(tool wixl msibuild)
  find_program(${tool}_program ${tool})
  if(NOT ${tool}_program)
    message(FATAL_ERROR "making the installer needs ${tool} (scripts/install-deps.sh --windows)")
  endif()
endforeach()
find_program(python_program python3 REQUIRED)

set(top ${CPACK_ARCHIVE_ADDINS_FILE_NAME})
set(addins ${CPACK_TOPLEVEL_DIRECTORY}/reproducible/${top})
# CPack copies only its own archives into the package folder: the installer is written there.
set(msi_name ${top}.msi)
set(msi ${CPACK_PACKAGE_DIRECTORY}/${msi_name})
if(NOT EXISTS ${addins}/nkivoEmBridge.dll OR NOT EXISTS ${addins}/nkivoDbHook.dll)
  message(FATAL_ERROR "no staged add-ins of ${top} to make its installer from")
endif()
set(work ${CPACK_TOPLEVEL_DIRECTORY}/installer)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# A product code of its own for each version, the same in every build of it; the package
# code differs with every file it installs (signed or not).
string(UUID product_code NAMESPACE ${upgrade_code} NAME "product ${CPACK_KIVO_VERSION}"
       TYPE SHA1)
set(package_name "package ${CPACK_KIVO_VERSION}")
foreach(dll nkivoEmBridge.dll nkivoDbHook.dll)
  file(SHA256 ${addins}/${dll} sum)
  string(APPEND package_name " ${dll} ${sum}")
endforeach()
string(UUID package_code NAMESPACE ${upgrade_code} NAME "${package_name}" TYPE SHA1)

# The files' sources are names in the staged folder, where wixl runs (it takes no absolute
# path there). TZ=UTC0: the cabinet inside dates each file by its local time.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${wixl_program} -a x64
          -D Version=${CPACK_KIVO_VERSION} -D ProductCode=${product_code}
          -D UpgradeCode=${upgrade_code} -D FileName=${msi_name}
          -o ${work}/${msi_name} ${CMAKE_CURRENT_LIST_DIR}/windows-x64/kivo-addins.wxs
  WORKING_DIRECTORY ${addins}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "wixl could not make ${msi_name}:\n${output}")
endif()

# NOTESDLL: the path of nNOTES.dll in the folder PROGRAMDIR, when it is there, as WiX's
# DirectorySearch and FileSearch would write it (AppSearch reads it before the launch
# conditions). Both properties are secure, as WiX's Secure="yes" (which wixl lacks) makes
# them, so that the values the client side found reach a per-machine install; the other two
# are the ones wixl lists for MajorUpgrade.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${msibuild_program} ${work}/${msi_name}
    -q "UPDATE `Property` SET `Value` = 'NOTESDLL;PROGRAMDIR;WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED' WHERE `Property` = 'SecureCustomProperties'"
    -q "CREATE TABLE `DrLocator` (`Signature_` CHAR(72) NOT NULL, `Parent` CHAR(72), `Path` CHAR(255), `Depth` SHORT PRIMARY KEY `Signature_`, `Parent`, `Path`)"
    -q "INSERT INTO `DrLocator` (`Signature_`, `Path`, `Depth`) VALUES ('ServerProgramDir', '[PROGRAMDIR]', 0)"
    -q "INSERT INTO `Signature` (`Signature`, `FileName`) VALUES ('ServerProgramDir', 'nNOTES.dll')"
    -q "INSERT INTO `AppSearch` (`Property`, `Signature_`) VALUES ('NOTESDLL', 'ServerProgramDir')"
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "msibuild could not add the search for nNOTES.dll to ${msi_name}:\n${output}")
endif()

execute_process(
  COMMAND ${python_program} ${CMAKE_CURRENT_LIST_DIR}/installer_summary.py
          --package-code ${package_code} --epoch ${epoch} ${work}/${msi_name}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "setting the summary of ${msi_name} failed")
endif()

set(KIVO_SIGN_FUNCTION_ONLY ON)
include(${CMAKE_CURRENT_LIST_DIR}/SignAuthenticode.cmake)
if(COMMAND sign_dll AND NOT "$ENV{KIVO_SIGN_CERT}" STREQUAL "")
  sign_dll("${work}/${msi_name}" "${work}/${msi_name}.signed")
  file(RENAME "${work}/${msi_name}.signed" "${work}/${msi_name}")
  message(STATUS "signed ${msi_name}")
endif()

file(CHMOD ${work}/${msi_name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(RENAME ${work}/${msi_name} ${msi})
message(STATUS "CPack: - installer: ${msi} generated.")
