// Unsigned 32-bit integers in lower-case hexadecimal, the way "%x" writes them (no prefix,
// no leading zeros), without the C library's formatter: the hook event messages write
// their note IDs and flags with it.
#ifndef KIVO_COMMON_HEXFORMAT_H
#define KIVO_COMMON_HEXFORMAT_H

#include <stddef.h>
#include <stdint.h>

#include "BitLength.h"

// "ffffffff" is the longest.
constexpr size_t kMaxHexLength = 8;

// Number of characters FormatHex writes for the value: one per four bits, 1 for 0.
constexpr size_t HexLength(uint32_t value) {
    return (BitLength(value) + 3) / 4;
}

static_assert(HexLength(0) == 1 && HexLength(0xf) == 1 && HexLength(0x10) == 2 &&
                  HexLength(0x0fffffffu) == 7 && HexLength(0x10000000u) == 8 &&
                  HexLength(UINT32_MAX) == kMaxHexLength,
              "a hexadecimal digit for every four bits, and one for 0");

// Writes the value at `out` (room for kMaxHexLength bytes), no terminator; returns the
// number of characters written.
inline size_t FormatHex(uint32_t value, char *out) {
    const size_t length = HexLength(value);
    for (size_t i = length; i > 0; --i) {
        out[i - 1] = "0123456789abcdef"[value & 0xFu];
        value >>= 4;
    }
    return length;
}

#endif
