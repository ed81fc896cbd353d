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

// Digits of a magnitude: its bits tell the count to within one (1233 / 4096 is just above
// log10(2)), and one comparison settles it.
inline size_t DigitCount(uint32_t magnitude) {
    static constexpr uint32_t kPowersOfTen[] = {
        1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u};
    const unsigned atMost = (SignificantBits(magnitude) * 1233u) >> 12;
    return atMost + ((magnitude | 1u) >= kPowersOfTen[atMost] ? 1 : 0);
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
