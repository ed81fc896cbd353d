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

set(options -certs ${cert} -key ${key} -h sha256 -n "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")
if(NOT "$ENV{KIVO_SIGN_PASS_FILE}" STREQUAL "")
  list(APPEND options -readpass $ENV{KIVO_SIGN_PASS_FILE})
endif()
if(NOT "$ENV{KIVO_SIGN_TIMESTAMP}" STREQUAL "")
  list(APPEND options -ts $ENV{KIVO_SIGN_TIMESTAMP})
endif()

file(GLOB_RECURSE dlls LIST_DIRECTORIES false ${CPACK_TEMPORARY_DIRECTORY}/*.dll)
foreach(dll IN LISTS dlls)
  execute_process(COMMAND ${osslsigncode_program} sign ${options} -in ${dll} -out ${dll}.signed
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE ${dll}.signed)
    message(FATAL_ERROR "signing ${dll} failed:\n${output}")
  endif()
  file(RENAME ${dll}.signed ${dll})
  message(STATUS "signed ${dll}")
endforeach()
