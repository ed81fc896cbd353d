// The hexadecimal digit writer against the C library's "%x", on each side of every bit
// length, where a digit is added or a wrong count shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "HexFormat.h"

namespace {

TEST(HexFormatTest, WritesAsTheCLibraryDoes) {
    std::vector<uint32_t> values = {0, 0xabcdef12u, 0x8f6u, UINT32_MAX};
    for (int bits = 1; bits <= 32; ++bits) {
        const uint64_t power = uint64_t{1} << bits;
        values.push_back(static_cast<uint32_t>(power - 1));
        values.push_back(static_cast<uint32_t>(power));
    }
    for (const uint32_t value : values) {
        SCOPED_TRACE(value);
        char expected[16];
        const int length = std::snprintf(expected, sizeof expected, "%x", value);
        char hex[kMaxHexLength];
        ASSERT_EQ(FormatHex(value, hex), static_cast<size_t>(length));
        EXPECT_EQ(std::string(hex, length), expected);
    }
}

}  // namespace
