// The C interface at the edges of what it is given: no bytes, by a NULL pointer or an empty
// text, answered alike by both decoding calls; and every accessor of a list at the index of
// its count and one past it, which must give nothing rather than read the next entry, the
// next list or the bytes after them in the message's block.
#include <gtest/gtest.h>

#include <string>

#include "kivo_decode.h"

namespace {

const char kNoHeader[] =
    "the message does not begin with \"[[event:ID]];\" or \"[[dbhookevent:CODE]];\"";

struct NoBytes {
    const char *what;
    const char *bytes;  // `length` is 0 for each
};

// Both calls refuse zero bytes for their missing header, whatever pointer came with them.
TEST(CInterfaceBounds, ZeroBytesAreAnsweredAlikeByBothCalls) {
    const NoBytes kCases[] = {
        {"NULL", nullptr},
        {"an empty text", ""},
        {"a message given no length", "[[event:69]];"},
    };
    const std::string expectedError =
        std::string("{\"error\":\"unknown header\",\"problem\":\"") +
        "the message does not begin with \\\"[[event:ID]];\\\" or \\\"[[dbhookevent:CODE]];\\\"" +
        "\"}";
    for (const NoBytes &c : kCases) {
        SCOPED_TRACE(c.what);
        kivo_message *message = kivo_decode(c.bytes, 0);
        EXPECT_EQ(kivo_message_status(message), KIVO_UNKNOWN_HEADER);
        EXPECT_STREQ(kivo_message_problem(message), kNoHeader);
        EXPECT_EQ(kivo_message_field_count(message), 0u);
        kivo_message_free(message);

        char *error = nullptr;
        EXPECT_EQ(kivo_decode_json(c.bytes, 0, &error), nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(std::string(error), expectedError);
        kivo_free(error);
        EXPECT_EQ(kivo_decode_json(c.bytes, 0, nullptr), nullptr);
    }
}

struct ListCase {
    const char *line;
    const char *field;
    size_t count;
};

void PrintTo(const ListCase &c, std::ostream *os) {
    *os << c.line << " " << c.field;
}

class ListBoundsTest : public ::testing::TestWithParam<ListCase> {};

// Index count and count + 1 of each list, with both list accessors: nothing, and a length
// of 0. The last entry before them is there, so the message is the one meant.
TEST_P(ListBoundsTest, GiveNothingFromTheCountOn) {
    const ListCase &c = GetParam();
    const std::string line = c.line;
    kivo_message *message = kivo_decode(line.data(), line.size());
    ASSERT_EQ(kivo_message_status(message), KIVO_OK) << kivo_message_problem(message);
    const kivo_field *field = kivo_message_field_named(message, c.field);
    ASSERT_EQ(kivo_field_entry_count(field), c.count);
    const bool textList = kivo_field_kind(field) == KIVO_KIND_TEXT_LIST;
    if (c.count > 0) {
        if (textList)
            EXPECT_NE(kivo_field_entry_text(field, c.count - 1, nullptr), nullptr);
        else
            EXPECT_NE(kivo_field_entry_id(field, c.count - 1), 0u);
    }
    for (size_t index : {c.count, c.count + 1}) {
        SCOPED_TRACE(index);
        size_t length = 99;
        EXPECT_EQ(kivo_field_entry_text(field, index, &length), nullptr);
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(kivo_field_entry_text(field, index, nullptr), nullptr);
        EXPECT_EQ(kivo_field_entry_id(field, index), 0u);
    }
    const size_t fields = kivo_message_field_count(message);
    EXPECT_EQ(kivo_message_field(message, fields), nullptr);
    EXPECT_EQ(kivo_message_field(message, fields + 1), nullptr);
    kivo_message_free(message);
}

// A text list followed by another, a text list last before a number, ID lists before a
// text, and each kind empty. Every ID is non-zero, so one read past the end shows.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListBoundsTest,
    ::testing::Values(ListCase{"[[event:83]];CN=Clerk/O=Org,a**bb**ccc,dddd,7", "sendTo", 3},
                      ListCase{"[[event:83]];CN=Clerk/O=Org,a**bb**ccc,dddd,7", "copyTo", 1},
                      ListCase{"[[event:83]];CN=Clerk/O=Org,,,0", "sendTo", 0},
                      ListCase{"[[event:83]];CN=Clerk/O=Org,,,0", "copyTo", 0},
                      ListCase{"[[event:24]];p,1:-2:3,u", "noteIds", 3},
                      ListCase{"[[event:24]];p,7,u", "noteIds", 1},
                      ListCase{"[[event:24]];p,,u", "noteIds", 0}));

}  // namespace
