// Copies the text a fixed buffer of the add-in's own holds, terminated inside it (a looked-up
// path, user or list entry), measuring it on the way: one pass instead of a measure and a
// copy, for the texts every message carries. The copy is SSE2's: both targets are x86-64,
// where SSE2 belongs to the base instruction set, so it needs no test of the processor.
#ifndef KIVO_KIVOEXT_BUFFERTEXT_H
#define KIVO_KIVOEXT_BUFFERTEXT_H

#if !defined(__SSE2__)
#error "the copy of a buffer's text uses SSE2, which every x86-64 processor has"
#endif

#include <emmintrin.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace buffer_text {

constexpr size_t kStep = sizeof(__m128i);

// Copies the 16 bytes at `from` to `to`; returns the mask of those that are zero.
inline unsigned CopyStep(char *to, const char *from) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), bytes);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
}

inline size_t FirstZero(unsigned zeros) {
    return static_cast<size_t>(__builtin_ctz(zeros));
}

// The bytes of a buffer of `size` bytes from `at` on, fewer than a step: measured and copied.
inline size_t CopyRest(char *out, const char *buffer, size_t at, size_t size) {
    const size_t rest = strnlen(buffer + at, size - at);
    memcpy(out + at, buffer + at, rest);
    return at + rest;
}

}  // namespace buffer_text

// Copies the text of `buffer` to `out`, which has room for N bytes, and returns its length:
// the bytes before the first zero, or N when there is none. The buffer is read 16 bytes a
// step up to the step that holds the zero, and each step is written whole, so up to 15
// bytes past the text land in `out` too; nothing is read or written past N bytes.
template <size_t N>
inline size_t CopyBufferText(char *out, const char (&buffer)[N]) {
    using namespace buffer_text;
    size_t at = 0;
    if (N >= kStep) {
        do {
            const unsigned zeros = CopyStep(out + at, buffer + at);
            if (zeros != 0) return at + FirstZero(zeros);
            at += kStep;
        } while (at + kStep <= N);
    }
    // The last bytes of a buffer whose size is no multiple of the step.
    return CopyRest(out, buffer, at, N);
}

#endif
