// The highest set bit of a 32-bit value, by which the decimal format picks its entry of the
// digit-count table, and the bit length, by which the hexadecimal format sizes its digits.
#ifndef KIVO_COMMON_BITLENGTH_H
#define KIVO_COMMON_BITLENGTH_H

#include <stdint.h>

// The position of a value's highest set bit, 0 for 0 and for 1: its bit length less one.
// The "| 1" keeps __builtin_clz, undefined for 0, defined. For leading zeros from 0 to 31,
// 31 ^ zeros is 31 - zeros; g++ 12, clang 14 and clang 16 make either the one instruction
// that finds the highest set bit (bsr on x86-64).
constexpr unsigned HighestBit(uint32_t value) {
    return 31u ^ static_cast<unsigned>(__builtin_clz(value | 1u));
}

// Significant bits of a value, 1 for 0, so that 0 is sized as the one digit it is written
// with.
constexpr unsigned BitLength(uint32_t value) {
    return HighestBit(value) + 1;
}

static_assert(BitLength(0) == 1 && BitLength(1) == 1 && BitLength(2) == 2 &&
                  BitLength(0x80000000u) == 32 && BitLength(UINT32_MAX) == 32,
              "a bit length counts from the highest set bit, and 0 takes one bit");

#endif
