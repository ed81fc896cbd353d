// The bytes a JSON string holds as they are, tested one at a time or eight at once: the
// JSON writer copies runs of them and escapes the rest (JsonWriter.cpp).
#ifndef KIVO_CONTRACT_PLAINBYTES_H
#define KIVO_CONTRACT_PLAINBYTES_H

#include <stdint.h>

namespace contract {

// Printable ASCII but the quote and the backslash.
struct PlainBytes {
    bool plain[256] = {};
    constexpr PlainBytes() {
        for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    }
};
constexpr PlainBytes kPlain;

// Whether all eight bytes of a word are plain: exactly kPlain's answer for each byte, for
// the word at once. It uses the tests "haszero" and "hasless" of Bit Twiddling Hacks (Sean
// Eron Anderson): with kOnes holding 1 in each byte and kHighs each byte's top bit,
//   hasless(x, n) = (x - kOnes * n) & ~x & kHighs
// is not zero exactly when some byte of x is below n, for any n up to 128. A byte below n
// is the only one whose subtraction borrows, so without one every byte b >= n gives b - n
// with its top bit set only when b >= 128 + n, where ~b has it clear: the result is 0.
// With one, the lowest such byte borrows from nothing below it, so b - n wraps to at least
// 256 - 128 and keeps its top bit, which ~b has too (b < n <= 128): the result is not 0.
// Borrows may mark other bytes wrongly, but only whether the result is 0 is used. So
//   word & kHighs                 a byte of 0x80 or more (not ASCII)
//   hasless(word, 0x20)           a control character (n = 0x20 is at most 128)
//   haszero(word ^ kOnes * '"')   a quote (haszero is hasless with n = 1)
//   haszero(word ^ kOnes * '\\')  a backslash
// are each exact, and a word is plain when none of them holds. A test holds every byte
// and every pair of neighbouring bytes to kPlain.
inline bool AllPlain(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    const auto hasLess = [](uint64_t x, uint64_t n) { return (x - kOnes * n) & ~x & kHighs; };
    const auto hasZero = [&](uint64_t x) { return hasLess(x, 1); };
    return !((word & kHighs) | hasLess(word, 0x20) | hasZero(word ^ (kOnes * '"')) |
             hasZero(word ^ (kOnes * '\\')));
}

}  // namespace contract

#endif
