# The add-ins run inside the server, so a fault in one must stop it rather than let a host
# that overruns a buffer steer it. Linux: a stack protector, fortified calls of the C
# library (optimised builds only: the checks need the compiler's object sizes), control-flow
# protection, and a read-only, eagerly bound relocation table and a non-executable stack.
# Windows: the stack protector with our own guard (StackGuardWindows.cpp; mingw-w64's own
# needs libssp-0.dll or ADVAPI32.dll), and the loader's address randomisation and data
# execution prevention. Sanitizer builds are for tests and carry their own checks.
if(KIVO_SANITIZE)
  return()
endif()

target_compile_options(kivo_addin_flags INTERFACE
  $<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong>)
if(WIN32)
  target_link_options(kivo_addin_flags INTERFACE
    -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
else()
  target_compile_options(kivo_addin_flags INTERFACE
    $<$<COMPILE_LANGUAGE:C,CXX>:-fcf-protection>
    $<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
  target_link_options(kivo_addin_flags INTERFACE
    -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
endif()
