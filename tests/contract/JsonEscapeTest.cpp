// The JSON of texts made only of bytes that are not written as they are: every kind of escape
// and replacement, repeated from one to as many as a message holds. A control byte takes six
// bytes of JSON, the most any byte takes, so a text of them fills the room the writer makes
// for a string exactly; a writer that makes less loses the end of the object (and ASan sees
// the write past the buffer). Through the C interface and the C++ one.
#include <gtest/gtest.h>

#include <string>

#include "JsonForm.h"
#include "MessageDecoder.h"
#include "kivo_decode.h"

namespace {

struct EscapeCase {
    const char *what;
    std::string bytes;  // one unit of the text
    std::string json;   // its form inside the JSON string
};

const EscapeCase kEscapes[] = {
    {"zero byte", std::string(1, '\0'), "\\u0000"},
    {"control byte", "\x01", "\\u0001"},
    {"last control byte", "\x1f", "\\u001f"},
    {"escape", "\x1b", "\\u001b"},
    {"quote", "\"", "\\\""},
    {"backslash", "\\", "\\\\"},
    {"backspace", "\b", "\\b"},
    {"form feed", "\f", "\\f"},
    {"line feed", "\n", "\\n"},
    {"carriage return", "\r", "\\r"},
    {"tab", "\t", "\\t"},
    {"lone continuation byte", "\x80", "\xef\xbf\xbd"},
    {"byte never in UTF-8", "\xff", "\xef\xbf\xbd"},
    {"cut sequence", "\xe2\x82", "\xef\xbf\xbd"},
    // Both end a line in JavaScript.
    {"U+2028 line separator", "\xe2\x80\xa8", "\\u2028"},
    {"U+2029 paragraph separator", "\xe2\x80\xa9", "\\u2029"},
    {"all of them", std::string("\x01\"\\\n\x80\xe2\x80\xa8\xe2\x80\xa9\0", 12),
     "\\u0001\\\"\\\\\\n\xef\xbf\xbd\\u2028\\u2029\\u0000"},
};

constexpr char kHeader[] = "[[event:4]];";
// The longest text of an event message: 65535 bytes with its header.
constexpr size_t kLongestText = 65535 - (sizeof kHeader - 1);

// Where the JSON differs from the one expected, briefly: "" when it is the same.
std::string Difference(const std::string &json, const std::string &expected) {
    if (json == expected) return "";
    size_t at = 0;
    while (at < json.size() && at < expected.size() && json[at] == expected[at]) ++at;
    const size_t from = at < 20 ? 0 : at - 20;
    return "at byte " + std::to_string(at) + " of " + std::to_string(json.size()) + " (expected " +
           std::to_string(expected.size()) + "): \"" + json.substr(from, 40) + "\", expected \"" +
           expected.substr(from, 40) + "\"";
}

bool Replaces(const EscapeCase &c) {
    return c.json.find("\xef\xbf\xbd") != std::string::npos;
}

TEST(JsonEscapes, FillTheirRoomAtEveryLength) {
    for (const EscapeCase &c : kEscapes) {
        // Around the writer's eight-byte steps, a few thousand, and the most that fit.
        for (size_t units : {size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{17}, size_t{4096},
                             kLongestText / c.bytes.size()}) {
            SCOPED_TRACE(std::string(c.what) + " x" + std::to_string(units));
            std::string text, json;
            for (size_t i = 0; i < units; ++i) {
                text += c.bytes;
                json += c.json;
            }
            const std::string message = kHeader + text;
            const std::string expected =
                "{\"event\":4,\"operation\":\"NSFDbDelete\",\"fields\":{\"path\":\"" + json +
                "\"}" + (Replaces(c) ? ",\"notUtf8\":[\"path\"]" : "") + "}";

            char *error = nullptr;
            char *decoded = kivo_decode_json(message.data(), message.size(), &error);
            ASSERT_NE(decoded, nullptr) << (error ? error : "");
            EXPECT_EQ(Difference(decoded, expected), "");
            kivo_free(decoded);

            const contract::DecodeResult result = contract::DecodeMessage(message);
            ASSERT_TRUE(result.ok) << result.problem;
            EXPECT_EQ(Difference(contract::JsonLine(result.message), expected), "");
        }
    }
}

}  // namespace
