# The add-ins run inside the server, so a fault in one must stop it rather than let a host
# that overruns a buffer steer it. In effect on the shipped files, and checked on them by the
# abi and release tests (tests/abi: CheckAddinAbi.sh, CheckWindowsAddin.sh,
# CheckStackProtector.sh):
# - Linux: the stack protector in every function with a buffer; the C library's formatting
#   calls fortified (optimised builds only: the checks need the compiler's object sizes);
#   relocations bound at load and then read-only (full RELRO); a non-executable stack; code
#   that is position-independent, with no text relocations.
# - Windows: the stack protector with our own guard (StackGuardWindows.cpp; mingw-w64's own
#   needs libssp-0.dll or ADVAPI32.dll), and the loader's address randomisation (with the
#   base relocations it needs) and data execution prevention.
# Not in effect: control-flow protection. -fcf-protection puts an endbr64 landing pad at the
# start of each function, but a loader turns on indirect-branch tracking or shadow stacks only
# for a file marked for them (.note.gnu.property), and the linker marks a file only when every
# object in it is marked. Debian 12's crti.o and crtn.o (glibc's start files, whose _init and
# _fini the loader calls) are not, so the shipped .so files carry no marker (ld -z
# cet-report=warning names the two). Forcing the marker (-z ibt -z shstk) would promise landing
# pads that code lacks, so it is not done; the option stays so that a toolchain with marked
# start files marks the add-ins by itself, which the abi check then reports until the
# documents say so. The Windows add-ins are not built with Control Flow Guard.
# kivo_hardening holds the options below, for the add-ins' compiles and links
# (kivo_addin_flags). Sanitizer builds are for tests and carry their own checks.
add_library(kivo_hardening INTERFACE)
if(KIVO_SANITIZE)
  return()
endif()

target_compile_options(kivo_hardening INTERFACE
  $<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong>)
if(WIN32)
  target_link_options(kivo_hardening INTERFACE
    -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
else()
  target_compile_options(kivo_hardening INTERFACE
    $<$<COMPILE_LANGUAGE:C,CXX>:-fcf-protection>
    $<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
  target_link_options(kivo_hardening INTERFACE
    -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
endif()
