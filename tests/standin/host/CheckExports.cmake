# Compares the dynamic symbols libnotes defines with the names it must export.
# Inputs: NM, LIBRARY, NAMES (a list).
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${out}")
set(found "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* +[A-Za-z] +([^ ]+)$")
    set(sym ${CMAKE_MATCH_1})
    # C++ library instantiations and sanitizer type data keep the visibility their
    # headers give them; only our own C++ code (namespace standin) must stay hidden.
    if(sym MATCHES "^_Z" AND NOT sym MATCHES "^_ZN(K)?7standin")
      continue()
    endif()
    list(APPEND found ${sym})
  endif()
endforeach()
foreach(n IN LISTS NAMES)
  list(FIND found ${n} at)
  if(at EQUAL -1)
    message(SEND_ERROR "not exported: ${n}")
  endif()
  list(REMOVE_ITEM found ${n})
endforeach()
# Sanitizer runtimes and the linker may add a few symbols of their own.
list(FILTER found EXCLUDE REGEX "^(_init|_fini|__bss_start|_edata|_end|__asan.*|__ubsan.*|__tsan.*|__sanitizer.*)$")
if(found)
  message(SEND_ERROR "exported but not a host function or control: ${found}")
endif()
