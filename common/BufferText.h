// Copies the text a fixed buffer of the add-in's own holds, terminated inside it (a looked-up
// path, user or list entry), measuring it on the way: one pass instead of a measure and a
// copy, for the texts every message carries.
#ifndef KIVO_COMMON_BUFFERTEXT_H
#define KIVO_COMMON_BUFFERTEXT_H

#include <emmintrin.h>
#include <stddef.h>
#include <string.h>

// Copies the text of `buffer` to `out`, which has room for N bytes, and returns its length:
// the bytes before the first zero, or N when there is none. The buffer is read 16 bytes a
// step up to the step that holds the zero, and each step is written whole, so up to 15
// bytes past the text land in `out` too; nothing is read or written past N bytes.
template <size_t N>
inline size_t CopyBufferText(char *out, const char (&buffer)[N]) {
    constexpr size_t kStep = sizeof(__m128i);
    size_t at = 0;
    if (N >= kStep) {
        do {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(buffer + at));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at), bytes);
            const int zeros = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
            if (zeros != 0) {
                return at + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(zeros)));
            }
            at += kStep;
        } while (at + kStep <= N);
    }
    // The last bytes of a buffer whose size is no multiple of the step.
    const size_t rest = strnlen(buffer + at, N - at);
    memcpy(out + at, buffer + at, rest);
    return at + rest;
}

#endif
