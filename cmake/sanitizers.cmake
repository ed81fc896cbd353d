# KIVO_SANITIZE applies to every target, so the add-ins, the stand-in host and the tests
# run under the same runtime.
if(KIVO_SANITIZE)
  add_compile_options(-fsanitize=${KIVO_SANITIZE} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${KIVO_SANITIZE})
  if(KIVO_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=all)
  endif()
endif()
