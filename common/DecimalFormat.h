// Signed 32-bit integers in decimal, the way "%d" writes them, and unsigned ones in
// lower-case hexadecimal, the way "%x" does, without the C library's formatter: the event
// message builder and the hook event messages write them with these, from the last digit
// back, two decimal digits a step.
#ifndef KIVO_COMMON_DECIMALFORMAT_H
#define KIVO_COMMON_DECIMALFORMAT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

// "-2147483648" is the longest.
constexpr size_t kMaxDecimalLength = 11;
// "ffffffff" is the longest.
constexpr size_t kMaxHexLength = 8;

inline uint32_t Magnitude(int32_t value) {
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

// Significant bits of a value, 1 for 0.
inline unsigned SignificantBits(uint32_t value) {
    return 32u - static_cast<unsigned>(__builtin_clz(value | 1u));
}

// For each bit length of a magnitude less one (0 to 31; 0 also serves 0), the digit count d of
// the smallest magnitude of that length in the top half, plus 2^32 - 10^d in the bottom half:
// added to a magnitude of that length, the entry carries one into the top half exactly when
// the magnitude reaches 10^d, that is has d + 1 digits. Where d is 10, no 32-bit magnitude
// reaches 10^10 and the entry is d alone.
struct DigitCountTable {
    constexpr DigitCountTable() : entries{} {
        uint64_t smallest = 1;  // 2^bits
        for (unsigned bits = 0; bits < 32; ++bits, smallest *= 2) {
            uint64_t digits = 1;
            uint64_t power = 10;  // 10^digits
            while (power <= smallest) {
                ++digits;
                power *= 10;
            }
            entries[bits] = power > UINT32_MAX ? digits << 32 : ((digits + 1) << 32) - power;
        }
    }
    uint64_t entries[32];
};

constexpr DigitCountTable kDigitCounts;

// Digits of a magnitude, 1 for 0: one addition and one shift once its bit length is known.
// The length less one is 31 less the leading zeros, written as 31 ^ them, which compilers
// turn into the one instruction that finds the highest bit.
inline size_t DigitCount(uint32_t magnitude) {
    const unsigned lengthLessOne = 31u ^ static_cast<unsigned>(__builtin_clz(magnitude | 1u));
    return static_cast<size_t>((magnitude + kDigitCounts.entries[lengthLessOne]) >> 32);
}

// Number of characters FormatDecimal writes for the value.
inline size_t DecimalLength(int32_t value) {
    return DigitCount(Magnitude(value)) + (value < 0 ? 1 : 0);
}

// Two digits of each value from 0 to 99.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of a magnitude so that they end just before `end`; returns where they
// start.
inline char *WriteDigits(uint32_t magnitude, char *end) {
    while (magnitude >= 100) {
        end -= 2;
        memcpy(end, kDigitPairs + 2 * (magnitude % 100), 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        end -= 2;
        memcpy(end, kDigitPairs + 2 * magnitude, 2);
    } else {
        *--end = static_cast<char>('0' + magnitude);
    }
    return end;
}

// Writes the value, sign and digits, so that it ends just before `end`; returns where it
// starts. Values written one before the other this way need no measuring; for the long
// lists they make, four digits are written a step while more than four are left.
inline char *WriteDecimalBefore(int32_t value, char *end) {
    uint32_t magnitude = Magnitude(value);
    while (magnitude >= 10000) {
        const uint32_t four = magnitude % 10000;
        magnitude /= 10000;
        end -= 4;
        memcpy(end, kDigitPairs + 2 * (four / 100), 2);
        memcpy(end + 2, kDigitPairs + 2 * (four % 100), 2);
    }
    char *start = WriteDigits(magnitude, end);
    if (value < 0) *--start = '-';
    return start;
}

// Writes the value at `out` (room for kMaxDecimalLength bytes), no terminator; returns the
// number of characters written.
inline size_t FormatDecimal(int32_t value, char *out) {
    const uint32_t magnitude = Magnitude(value);
    const size_t sign = value < 0 ? 1 : 0;
    const size_t length = sign + DigitCount(magnitude);
    out[0] = '-';  // overwritten by the first digit when there is no sign
    WriteDigits(magnitude, out + length);
    return length;
}

// Writes the value in lower-case hexadecimal, no prefix and no leading zeros, at `out`
// (room for kMaxHexLength bytes), no terminator; returns the number of characters written.
inline size_t FormatHex(uint32_t value, char *out) {
    const size_t length = (SignificantBits(value) + 3) / 4;
    for (size_t i = length; i > 0; --i) {
        out[i - 1] = "0123456789abcdef"[value & 0xFu];
        value >>= 4;
    }
    return length;
}

#endif
