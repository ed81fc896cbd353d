// The decoder reads no byte past the length it is given. Each message lies in a heap block
// of exactly its size, with no zero byte after it, as a queue reader's buffer may hold it:
// ASan (linux-asan) sees a read past the block. The messages end in each way a reader can
// be led on: a cut UTF-8 sequence of every lead, runs of plain bytes around the JSON
// writer's eight-byte steps, a number, a flag or a hex value, and headers cut short.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>

#include "JsonForm.h"
#include "MessageDecoder.h"
#include "kivo_decode.h"

namespace {

const std::string kEndings[] = {
    "[[event:4]];a",
    "[[event:4]];abcdefg",
    "[[event:4]];abcdefgh",
    "[[event:4]];abcdefghi",
    "[[event:4]];abcdefghijklmnop",
    "[[event:4]];\xc3",
    "[[event:4]];\xe0",
    "[[event:4]];\xe2\x82",
    "[[event:4]];\xe2\x80",  // the first two bytes of U+2028
    "[[event:4]];\xed\x9f",
    "[[event:4]];\xf0\x9f\x98",
    "[[event:4]];\xf4",
    "[[event:4]];abcdefg\xe2",
    "[[event:4]];\x01",
    "[[event:69]];",
    "[[event:3]];p,1,true",
    "[[dbhookevent:501]];u,p,1,ffff",
    "[[event:83]];s,a**\xe2\x82,b\xf0\x9f,7",
    // Refused, with the last piece quoted in the problem.
    "[[event:3]];p,1,\xe2\x82",
    "[[event:5]];p,12\xc3",
    "[[event:3]];p,1,tru",
    "[[event:4",
    "[[event:",
    "[[dbhookevent:501]]",
    "[[event:65536]]",
};

TEST(ExactLength, NothingIsReadPastTheMessage) {
    for (const std::string &line : kEndings) {
        SCOPED_TRACE(line);
        const size_t size = line.size();
        const std::unique_ptr<char[]> bytes(new char[size]);
        memcpy(bytes.get(), line.data(), size);

        kivo_message *message = kivo_decode(bytes.get(), size);
        const bool ok = kivo_message_status(message) == KIVO_OK;
        for (size_t i = 0; i < kivo_message_field_count(message); ++i) {
            const kivo_field *field = kivo_message_field(message, i);
            size_t length = 0;
            if (const char *text = kivo_field_text(field, &length)) {
                EXPECT_EQ(text[length], '\0');
            }
            for (size_t k = 0; k < kivo_field_entry_count(field); ++k) {
                const char *entry = kivo_field_entry_text(field, k, &length);
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(entry[length], '\0');
            }
        }
        const std::string problem = kivo_message_problem(message);
        kivo_message_free(message);

        char *error = nullptr;
        char *json = kivo_decode_json(bytes.get(), size, &error);
        EXPECT_EQ(json != nullptr, ok);
        const std::string decoded = json ? json : error ? error : "";
        kivo_free(json);
        kivo_free(error);

        // The C++ interface, from a view of the same block, agrees with the C one.
        const contract::DecodeResult result =
            contract::DecodeMessage(std::string_view(bytes.get(), size));
        EXPECT_EQ(result.ok, ok);
        if (result.ok) {
            EXPECT_EQ(contract::JsonLine(result.message), decoded);
        } else {
            EXPECT_EQ(result.problem, problem);
        }
    }
}

}  // namespace
