// Buffer sizes and text lengths of the add-ins' own that a host call takes as a WORD:
// checked, as they compile, to fit one, so that none is cut to its low 16 bits.
#ifndef KIVO_COMMON_HOSTWORD_H
#define KIVO_COMMON_HOSTWORD_H

#include <stddef.h>

#include "notesapi.h"

template <size_t Value>
constexpr WORD HostWord() {
    static_assert(Value <= 0xFFFF, "a size or length passed to the host as a WORD fits one");
    return static_cast<WORD>(Value);
}

#endif
