// Signed 32-bit integers in decimal, the way "%d" writes them, without the C library's
// formatter. FormatDecimal measures a value first and then writes its digits from the last
// back, two a step; WriteDecimalBefore writes a value back from where it is to end, four
// digits a step while more than four are left, for the long lists of note IDs the event
// message builder writes one value before the other.
#ifndef KIVO_COMMON_DECIMALFORMAT_H
#define KIVO_COMMON_DECIMALFORMAT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "BitLength.h"

// "-2147483648" is the longest.
constexpr size_t kMaxDecimalLength = 11;

constexpr uint32_t Magnitude(int32_t value) {
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

// Digit counts by bit length, in one addition and one shift: Kendall Willets's method, which
// fmtlib's count_digits uses and Daniel Lemire describes in "Computing the number of digits
// of an integer even faster" (2021). The magnitudes of one bit length b lie in
// [2^(b-1), 2^b), less than a factor of ten apart, so they all have either the d digits of
// 2^(b-1) or d + 1, and pass from d to d + 1 at 10^d. The entry for b holds d in its top 32
// bits and 2^32 - 10^d in its bottom 32: added to a magnitude of that length, it carries one
// into the top half exactly when the magnitude reaches 10^d. Where 10^d lies past every
// 32-bit value (d = 10, for b = 32) the entry is d alone.
struct DigitCountTable {
    constexpr DigitCountTable() : entries{} {
        for (unsigned bits = 1; bits <= 32; ++bits) {
            const uint64_t smallest = uint64_t{1} << (bits - 1);
            uint64_t digits = 1;
            uint64_t power = 10;  // 10^digits
            while (power <= smallest) {
                ++digits;
                power *= 10;
            }
            const uint64_t carryAtPower = power > UINT32_MAX ? 0 : (uint64_t{1} << 32) - power;
            entries[bits - 1] = (digits << 32) + carryAtPower;
        }
    }
    // Indexed by the bit length less one, the highest set bit.
    uint64_t entries[32];
};

constexpr DigitCountTable kDigitCounts;

// Digits of a magnitude, 1 for 0.
constexpr size_t DigitCount(uint32_t magnitude) {
    return static_cast<size_t>((magnitude + kDigitCounts.entries[HighestBit(magnitude)]) >> 32);
}

// The count where it changes: 10^k - 1 has k digits, 10^k has k + 1.
constexpr bool DigitCountChangesAt(uint32_t powerOfTen, size_t digits) {
    return DigitCount(powerOfTen - 1) == digits - 1 && DigitCount(powerOfTen) == digits;
}

static_assert(DigitCount(0) == 1 && DigitCount(1) == 1, "0 and 1 have one digit");
static_assert(DigitCountChangesAt(10, 2), "9 has one digit, 10 two");
static_assert(DigitCountChangesAt(100, 3), "99 has two digits, 100 three");
static_assert(DigitCountChangesAt(1000, 4), "999 has three digits, 1000 four");
static_assert(DigitCountChangesAt(10000, 5), "9999 has four digits, 10^4 five");
static_assert(DigitCountChangesAt(100000, 6), "10^5 - 1 has five digits, 10^5 six");
static_assert(DigitCountChangesAt(1000000, 7), "10^6 - 1 has six digits, 10^6 seven");
static_assert(DigitCountChangesAt(10000000, 8), "10^7 - 1 has seven digits, 10^7 eight");
static_assert(DigitCountChangesAt(100000000, 9), "10^8 - 1 has eight digits, 10^8 nine");
static_assert(DigitCountChangesAt(1000000000, 10), "10^9 - 1 has nine digits, 10^9 ten");
static_assert(DigitCount(UINT32_MAX) == 10 && DigitCount(Magnitude(INT32_MIN)) == 10,
              "no 32-bit magnitude has more than ten digits");

// Number of characters FormatDecimal writes for the value.
constexpr size_t DecimalLength(int32_t value) {
    return DigitCount(Magnitude(value)) + (value < 0 ? 1 : 0);
}

static_assert(DecimalLength(INT32_MIN) == kMaxDecimalLength, "the longest value fits");

// Two digits of each value from 0 to 99.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The two digits of a value below 100.
inline const char *DigitPair(uint32_t value) {
    return kDigitPairs + 2 * static_cast<size_t>(value);
}

// Writes the digits of a magnitude so that they end just before `end`; returns where they
// start.
inline char *WriteDigits(uint32_t magnitude, char *end) {
    while (magnitude >= 100) {
        end -= 2;
        memcpy(end, DigitPair(magnitude % 100), 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        end -= 2;
        memcpy(end, DigitPair(magnitude), 2);
    } else {
        *--end = static_cast<char>('0' + magnitude);
    }
    return end;
}

// Writes the value, sign and digits, so that it ends just before `end`; returns where it
// starts. Values written one before the other this way need no measuring.
inline char *WriteDecimalBefore(int32_t value, char *end) {
    uint32_t magnitude = Magnitude(value);
    while (magnitude >= 10000) {
        // The quotient once and the remainder from it: from `% 10000` and `/= 10000`, g++ 12
        // made the quotient twice (event 24 took 2.3 instructions more per ID).
        const uint32_t rest = magnitude / 10000;
        const uint32_t four = magnitude - rest * 10000;
        magnitude = rest;
        end -= 4;
        memcpy(end, DigitPair(four / 100), 2);
        memcpy(end + 2, DigitPair(four % 100), 2);
    }
    char *start = WriteDigits(magnitude, end);
    if (value < 0) *--start = '-';
    return start;
}

// Writes the value at `out` (room for kMaxDecimalLength bytes), no terminator; returns the
// number of characters written.
inline size_t FormatDecimal(int32_t value, char *out) {
    const uint32_t magnitude = Magnitude(value);
    const size_t length = DecimalLength(value);
    // Written without a test of the sign: for a value without one, the first digit lands on
    // the same byte, which every value writes.
    out[0] = '-';
    WriteDigits(magnitude, out + length);
    return length;
}

#endif
