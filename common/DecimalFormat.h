// Signed 32-bit integers in decimal, the way "%d" writes them, without the C library's
// formatter: the event message builder and the hook event messages write them with these.
#ifndef KIVO_COMMON_DECIMALFORMAT_H
#define KIVO_COMMON_DECIMALFORMAT_H

#include <stddef.h>
#include <stdint.h>

// "-2147483648" is the longest.
constexpr size_t kMaxDecimalLength = 11;

inline uint32_t Magnitude(int32_t value) {
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

// Number of characters FormatDecimal writes for the value.
inline size_t DecimalLength(int32_t value) {
    const uint32_t m = Magnitude(value);
    const size_t digits = m < 10u           ? 1
                          : m < 100u        ? 2
                          : m < 1000u       ? 3
                          : m < 10000u      ? 4
                          : m < 100000u     ? 5
                          : m < 1000000u    ? 6
                          : m < 10000000u   ? 7
                          : m < 100000000u  ? 8
                          : m < 1000000000u ? 9
                                            : 10;
    return digits + (value < 0 ? 1 : 0);
}

// Writes the value at `out` (room for kMaxDecimalLength bytes), no terminator; returns the
// number of characters written.
inline size_t FormatDecimal(int32_t value, char *out) {
    char digits[kMaxDecimalLength];
    size_t count = 0;
    uint32_t magnitude = Magnitude(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    size_t length = 0;
    if (value < 0) out[length++] = '-';
    while (count > 0) out[length++] = digits[--count];
    return length;
}

#endif
