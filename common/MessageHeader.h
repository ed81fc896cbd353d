// The header that starts every message on the Kivo task's queue, "[[<kind>:<code>]];",
// written once per code (at compile time for the codes an add-in knows), so that a message
// starts with one copy of its header.
#ifndef KIVO_COMMON_MESSAGEHEADER_H
#define KIVO_COMMON_MESSAGEHEADER_H

#include <stddef.h>

#include "notesapi.h"

// `Size` holds the longest header of the kind, with the code 65535; the bytes past `length`
// are zero.
template <size_t Size>
struct MessageHeader {
    static constexpr size_t kSize = Size;

    // `open` is "[[<kind>:", the code is written in decimal, then "]];".
    template <size_t N>
    constexpr MessageHeader(const char (&open)[N], WORD code) : text{}, length(0) {
        for (size_t i = 0; i + 1 < N; ++i) text[length++] = open[i];
        char digits[5] = {};
        size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + code % 10);
            code = static_cast<WORD>(code / 10);
        } while (code != 0);
        while (count > 0) text[length++] = digits[--count];
        text[length++] = ']';
        text[length++] = ']';
        text[length++] = ';';
    }

    char text[Size];
    size_t length;
};

#endif
