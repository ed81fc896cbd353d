// The decoder's C interface: each header decoded, a refused message with its error object,
// and the edges of its arguments. The corpus of sample messages goes through it in
// SampleMessagesCheck.c.
#include <gtest/gtest.h>

#include <string>

#include "kivo_decode.h"

namespace {

struct Decoded {
    bool returned = false;  // a text came back
    std::string json;
    bool errorSet = false;
    std::string error;
};

Decoded Decode(const char *message, size_t length) {
    Decoded decoded;
    char *error = reinterpret_cast<char *>(1);  // must be overwritten
    char *json = kivo_decode_json(message, length, &error);
    decoded.returned = json != nullptr;
    if (json) decoded.json = json;
    decoded.errorSet = error != nullptr;
    if (error) decoded.error = error;
    kivo_free(json);
    kivo_free(error);
    return decoded;
}

Decoded Decode(const std::string &message) {
    return Decode(message.data(), message.size());
}

TEST(CInterface, DecodesEachHeader) {
    const Decoded event = Decode("[[event:6]];apps\\orders.nsf,-2147483647,CN=Admin/O=Org");
    EXPECT_TRUE(event.returned);
    EXPECT_FALSE(event.errorSet);
    EXPECT_EQ(event.json,
              "{\"event\":6,\"operation\":\"NSFNoteClose\",\"fields\":{\"path\":\"apps\\\\orders."
              "nsf\",\"noteId\":2147483649,\"user\":\"CN=Admin/O=Org\"}}");

    const Decoded hook = Decode("[[dbhookevent:500]];Editor,apps/orders.nsf,80000001,8000");
    EXPECT_EQ(hook.json,
              "{\"dbhookevent\":500,\"operation\":\"kivoNoteUpdate\",\"fields\":{\"user\":"
              "\"Editor\",\"path\":\"apps/orders.nsf\",\"noteId\":2147483649,\"flags\":32768}}");
}

TEST(CInterface, RefusedMessageGivesTheErrorObject) {
    const Decoded refused = Decode("[[event:2]];apps\\a,b.nsf,CN=Admin/O=Org");
    EXPECT_FALSE(refused.returned);
    EXPECT_EQ(refused.error,
              "{\"error\":\"ambiguous\",\"problem\":\"event 2 (NSFDbClose) has 2 fields, the "
              "message 3 comma-separated pieces, and the extra commas could belong to path and "
              "user\"}");
    // Without a place for the error, the message is still refused.
    EXPECT_EQ(kivo_decode_json("garbage", 7, nullptr), nullptr);
}

TEST(CInterface, ArgumentEdges) {
    // The bytes are taken by length: a zero byte is part of the text, and nothing is read
    // past the length.
    const std::string withZero("[[event:4]];a\0b", 15);
    EXPECT_EQ(Decode(withZero).json,
              "{\"event\":4,\"operation\":\"NSFDbDelete\",\"fields\":{\"path\":\"a\\u0000b\"}}");
    EXPECT_EQ(Decode("[[event:69]];trailing", 13).json,
              "{\"event\":69,\"operation\":\"TerminateNSF\",\"fields\":{}}");
    EXPECT_NE(Decode(nullptr, 0).error.find("\"unknown header\""), std::string::npos);
    EXPECT_NE(Decode(nullptr, 5).error.find("NULL"), std::string::npos);
    // Not UTF-8: the JSON stays valid, the stretch shown as U+FFFD.
    EXPECT_EQ(Decode("[[event:4]];\xff\xe2\x82", 15).json,
              "{\"event\":4,\"operation\":\"NSFDbDelete\",\"fields\":{\"path\":"
              "\"\xef\xbf\xbd\xef\xbf\xbd\"}}");
    kivo_free(nullptr);
}

TEST(CInterface, ContractVersion) {
    EXPECT_STREQ(kivo_contract_version(), "1.0");
}

}  // namespace
