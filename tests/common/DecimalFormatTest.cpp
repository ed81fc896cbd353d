// The decimal digit writers against the C library's "%d", at every edge of a digit count and
// of a bit length, where a wrong count or a wrong table entry shows.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DecimalFormat.h"

namespace {

std::vector<int64_t> EdgeValues() {
    std::vector<int64_t> values = {0, 1, -1, INT32_MIN, INT32_MAX, UINT32_MAX};
    for (int64_t power = 10; power <= 1000000000; power *= 10) {
        for (int64_t v : {power - 1, power, power + 1}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    for (int bits = 1; bits <= 32; ++bits) {
        const int64_t power = int64_t{1} << bits;
        values.push_back(power - 1);
        values.push_back(power);
        values.push_back(-(power - 1));
    }
    return values;
}

TEST(DecimalFormatTest, WritesAsTheCLibraryDoes) {
    for (const int64_t wide : EdgeValues()) {
        const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(wide));
        SCOPED_TRACE(value);
        char expected[32];
        const int length = std::snprintf(expected, sizeof expected, "%d", value);

        char formatted[kMaxDecimalLength];
        ASSERT_EQ(FormatDecimal(value, formatted), static_cast<size_t>(length));
        EXPECT_EQ(std::string(formatted, length), expected);
        EXPECT_EQ(DecimalLength(value), static_cast<size_t>(length));

        char before[kMaxDecimalLength];
        const char *const end = before + sizeof before;
        const char *start = WriteDecimalBefore(value, before + sizeof before);
        EXPECT_EQ(std::string(start, end), expected);
    }
}

}  // namespace
