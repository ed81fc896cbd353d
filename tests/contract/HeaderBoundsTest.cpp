// The header's number at the edge of 16 bits, for both headers: an event id over 65535 is
// out of range, while 65535 itself, and any hook code however large, is only an event the
// add-ins do not send. The same status and words through the C++ interface, the C
// interface's message and its JSON.
#include <gtest/gtest.h>

#include <string>

#include "MessageDecoder.h"
#include "kivo_decode.h"

namespace {

struct HeaderCase {
    const char *line;
    kivo_status status;
    const char *problem;
};

void PrintTo(const HeaderCase &c, std::ostream *os) {
    *os << c.line;
}

class HeaderBoundsTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderBoundsTest, AreRefusedInTheseWords) {
    const HeaderCase &c = GetParam();
    const std::string line = c.line;

    kivo_message *message = kivo_decode(line.data(), line.size());
    EXPECT_EQ(kivo_message_status(message), c.status);
    EXPECT_STREQ(kivo_message_problem(message), c.problem);
    kivo_message_free(message);

    char *error = nullptr;
    EXPECT_EQ(kivo_decode_json(line.data(), line.size(), &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::string(error), std::string("{\"error\":\"") + kivo_status_name(c.status) +
                                      "\",\"problem\":\"" + c.problem + "\"}");
    kivo_free(error);

    const contract::DecodeResult result = contract::DecodeMessage(line);
    EXPECT_FALSE(result.ok);
    EXPECT_STREQ(contract::DecodeErrorName(result.error), kivo_status_name(c.status));
    EXPECT_EQ(result.problem, c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderBoundsTest,
    ::testing::Values(HeaderCase{"[[event:65535]];", KIVO_UNKNOWN_EVENT,
                                 "event 65535 is not one the add-ins send"},
                      HeaderCase{
                          "[[event:65536]];", KIVO_ID_OUT_OF_RANGE,
                          "event id 65536 is over 65535, the largest the 16-bit id can hold"},
                      HeaderCase{"[[dbhookevent:65535]];", KIVO_UNKNOWN_EVENT,
                                 "hook event 65535 is not one the add-ins send"},
                      HeaderCase{"[[dbhookevent:65536]];", KIVO_UNKNOWN_EVENT,
                                 "hook event 65536 is not one the add-ins send"},
                      HeaderCase{"[[dbhookevent:99999999999999999999]];", KIVO_UNKNOWN_EVENT,
                                 "hook event 99999999999999999999 is not one the add-ins send"}));

}  // namespace
