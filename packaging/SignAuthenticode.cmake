# Run by CPack once every component is staged, before the checksums are written: signs each
# staged DLL with Authenticode when the environment names a certificate and its key
# (scripts/release.sh --sign-cert/--sign-key sets them). Unset, nothing is signed and the
# archive stays the same bytes from every build. The build's own files are never touched.
#   KIVO_SIGN_CERT       the certificate (PEM or DER), with its chain
#   KIVO_SIGN_KEY        its private key
#   KIVO_SIGN_PASS_FILE  a file holding the key's password, if it has one
#   KIVO_SIGN_TIMESTAMP  an RFC 3161 timestamp server; without one the signature carries no
#                        countersigned time
set(cert "$ENV{KIVO_SIGN_CERT}")
set(key "$ENV{KIVO_SIGN_KEY}")
if(cert STREQUAL "" AND key STREQUAL "")
  return()
endif()
if(cert STREQUAL "" OR key STREQUAL "")
  message(FATAL_ERROR "signing needs both KIVO_SIGN_CERT and KIVO_SIGN_KEY")
endif()
find_program(osslsigncode_program osslsigncode)
if(NOT osslsigncode_program)
  message(FATAL_ERROR "signing needs osslsigncode (scripts/install-deps.sh --windows)")
endif()

set(pass_file "$ENV{KIVO_SIGN_PASS_FILE}")
set(timestamp "$ENV{KIVO_SIGN_TIMESTAMP}")
set(summary "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")

# Every value is a quoted argument of its own, whatever it holds. None is put in a CMake
# list: expanding one splits a value at each ";", and after an unmatched "[" glues the
# values that follow into one. So each combination of the optional values has its call.
function(sign_dll dll signed)
  if(pass_file STREQUAL "" AND timestamp STREQUAL "")
    execute_process(
      COMMAND "${osslsigncode_program}" sign -certs "${cert}" -key "${key}" -h sha256
              -n "${summary}" -in "${dll}" -out "${signed}"
      OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  elseif(timestamp STREQUAL "")
    execute_process(
      COMMAND "${osslsigncode_program}" sign -certs "${cert}" -key "${key}" -h sha256
              -n "${summary}" -readpass "${pass_file}" -in "${dll}" -out "${signed}"
      OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  elseif(pass_file STREQUAL "")
    execute_process(
      COMMAND "${osslsigncode_program}" sign -certs "${cert}" -key "${key}" -h sha256
              -n "${summary}" -ts "${timestamp}" -in "${dll}" -out "${signed}"
      OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  else()
    execute_process(
      COMMAND "${osslsigncode_program}" sign -certs "${cert}" -key "${key}" -h sha256
              -n "${summary}" -readpass "${pass_file}" -ts "${timestamp}"
              -in "${dll}" -out "${signed}"
      OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  endif()
  if(NOT result EQUAL 0)
    file(REMOVE "${signed}")
    message(FATAL_ERROR "signing ${dll} failed:\n${output}")
  endif()
endfunction()

# WriteInstaller.cmake includes this file for sign_dll alone, to sign the installer.
if(KIVO_SIGN_FUNCTION_ONLY)
  return()
endif()

# The DLLs by their paths inside the staging folder, which are the project's own names:
# the folder's path, which may hold a ";", stays out of the list.
file(GLOB_RECURSE dlls LIST_DIRECTORIES false RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
     "${CPACK_TEMPORARY_DIRECTORY}/*.dll")
foreach(name IN LISTS dlls)
  set(dll "${CPACK_TEMPORARY_DIRECTORY}/${name}")
  if(NOT EXISTS "${dll}")
    message(FATAL_ERROR "cannot sign ${dll}: its name holds a \";\"")
  endif()
  sign_dll("${dll}" "${dll}.signed")
  file(RENAME "${dll}.signed" "${dll}")
  message(STATUS "signed ${dll}")
endforeach()
