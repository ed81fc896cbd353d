// The decoder's C interface: the decoded message's accessors (exact bytes, numbers, note IDs,
// lists, lookups by name, what they give for what a message does not have), a refused
// message, the JSON form with its mark of replaced texts, and the edges of the arguments.
// The decoder's own tables of good and bad lines go through both interfaces in
// DecoderTest.cpp; the corpus of sample messages in SampleMessagesCheck.c.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "kivo_decode.h"

namespace {

struct Decoded {
    bool returned = false;  // a text came back
    std::string json;
    bool errorSet = false;
    std::string error;
};

Decoded DecodeJson(const char *message, size_t length) {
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

Decoded DecodeJson(const std::string &message) {
    return DecodeJson(message.data(), message.size());
}

// A message of kivo_decode, freed at the end of the scope.
class Message {
public:
    explicit Message(const std::string &bytes)
        : message_(kivo_decode(bytes.data(), bytes.size())) {}
    Message(const char *bytes, size_t length) : message_(kivo_decode(bytes, length)) {}
    ~Message() { kivo_message_free(message_); }
    Message(const Message &) = delete;
    Message &operator=(const Message &) = delete;

    const kivo_message *get() const { return message_; }
    const kivo_field *field(const char *name) const {
        return kivo_message_field_named(message_, name);
    }

private:
    kivo_message *message_;
};

std::string TextOf(const kivo_field *field) {
    size_t length = 99;
    const char *text = kivo_field_text(field, &length);
    return text ? std::string(text, length) : "(none)";
}

TEST(CMessage, EventWithExactBytesNumbersAndLists) {
    // A path that is not UTF-8 (Latin-1 "é" and a lone continuation byte), a note with its
    // top bit set, a flag.
    const std::string path = "apps\\caf\xe9\x80.nsf";
    const Message mail(
        "[[event:83]];CN=Zo\xeb/O=Org,a**\xff"
        "b**,c,7");
    const Message note("[[event:5]];" + path + ",-2147483647,65535,CN=Admin/O=Org");
    const Message create("[[event:3]];p,1,true");

    ASSERT_EQ(kivo_message_status(note.get()), KIVO_OK);
    EXPECT_EQ(kivo_message_header(note.get()), KIVO_HEADER_EVENT);
    EXPECT_EQ(kivo_message_code(note.get()), 5u);
    EXPECT_STREQ(kivo_message_operation(note.get()), "NSFNoteOpen");
    EXPECT_STREQ(kivo_message_problem(note.get()), "");
    ASSERT_EQ(kivo_message_field_count(note.get()), 4u);
    const char *names[] = {"path", "noteId", "openFlags", "user"};
    const kivo_kind kinds[] = {KIVO_KIND_TEXT, KIVO_KIND_NOTE_ID, KIVO_KIND_UINT16, KIVO_KIND_TEXT};
    for (size_t i = 0; i < 4; ++i) {
        const kivo_field *field = kivo_message_field(note.get(), i);
        EXPECT_STREQ(kivo_field_name(field), names[i]);
        EXPECT_EQ(kivo_field_kind(field), kinds[i]);
        EXPECT_EQ(kivo_message_field_named(note.get(), names[i]), field);
    }
    EXPECT_EQ(kivo_message_field(note.get(), 4), nullptr);

    // The host's bytes, with their length and a zero byte after them.
    size_t length = 0;
    const char *text = kivo_field_text(note.field("path"), &length);
    EXPECT_EQ(std::string(text, length), path);
    EXPECT_EQ(text[length], '\0');
    EXPECT_EQ(TextOf(note.field("user")), "CN=Admin/O=Org");
    EXPECT_EQ(text[length + 1], '-') << "the copy keeps the bytes after the text";
    EXPECT_EQ(kivo_field_note_id(note.field("noteId")), 0x80000001u);
    EXPECT_EQ(kivo_field_number(note.field("noteId")), 2147483649);
    EXPECT_EQ(kivo_field_number(note.field("openFlags")), 65535);
    EXPECT_EQ(kivo_field_flag(create.field("force")), 1);
    EXPECT_EQ(kivo_field_number(create.field("force")), 1);

    const kivo_field *sendTo = mail.field("sendTo");
    ASSERT_EQ(kivo_field_entry_count(sendTo), 3u);
    const std::string entries[] = {"a",
                                   "\xff"
                                   "b",
                                   ""};
    for (size_t k = 0; k < 3; ++k) {
        const char *entry = kivo_field_entry_text(sendTo, k, &length);
        EXPECT_EQ(std::string(entry, length), entries[k]);
        EXPECT_EQ(entry[length], '\0');
    }
    EXPECT_EQ(TextOf(mail.field("sender")), "CN=Zo\xeb/O=Org");
    EXPECT_EQ(kivo_field_entry_count(mail.field("copyTo")), 1u);
}

TEST(CMessage, HookEventAndIdList) {
    const Message hook("[[dbhookevent:501]];Reader,apps/orders.nsf,80000001,8000");
    EXPECT_EQ(kivo_message_header(hook.get()), KIVO_HEADER_HOOK);
    EXPECT_EQ(kivo_message_code(hook.get()), 501u);
    EXPECT_STREQ(kivo_message_operation(hook.get()), "kivoNoteOpen");
    EXPECT_EQ(kivo_field_kind(hook.field("noteId")), KIVO_KIND_HEX32);
    // The same note as in an event message, one number.
    EXPECT_EQ(kivo_field_note_id(hook.field("noteId")), 0x80000001u);
    EXPECT_EQ(kivo_field_number(hook.field("flags")), 0x8000);

    const Message deleted("[[event:24]];p,1234:-2147483647:0,u");
    const kivo_field *ids = deleted.field("noteIds");
    ASSERT_EQ(kivo_field_entry_count(ids), 3u);
    EXPECT_EQ(kivo_field_entry_id(ids, 0), 1234u);
    EXPECT_EQ(kivo_field_entry_id(ids, 1), 0x80000001u);
    EXPECT_EQ(kivo_field_entry_id(ids, 2), 0u);
    const Message none("[[event:24]];p,,u");
    EXPECT_EQ(kivo_field_entry_count(none.field("noteIds")), 0u);
}

// What an accessor gives for a field of another kind, an index past the end, a name the
// message does not have, and NULL: nothing, never a crash.
TEST(CMessage, WhatAMessageDoesNotHave) {
    const Message note("[[event:24]];p,1:2,u");
    const kivo_field *path = note.field("path");
    const kivo_field *ids = note.field("noteIds");
    EXPECT_EQ(note.field("noteId"), nullptr);
    EXPECT_EQ(note.field(nullptr), nullptr);
    EXPECT_EQ(note.field("Path"), nullptr);
    size_t length = 99;
    EXPECT_EQ(kivo_field_text(ids, &length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(kivo_field_text(ids, nullptr), nullptr);
    EXPECT_NE(kivo_field_text(path, nullptr), nullptr);
    EXPECT_EQ(kivo_field_number(path), 0);
    EXPECT_EQ(kivo_field_note_id(path), 0u);
    EXPECT_EQ(kivo_field_flag(ids), 0);
    EXPECT_EQ(kivo_field_entry_count(path), 0u);
    EXPECT_EQ(kivo_field_entry_id(ids, 2), 0u);
    EXPECT_EQ(kivo_field_entry_id(path, 0), 0u);
    length = 99;
    EXPECT_EQ(kivo_field_entry_text(ids, 0, &length), nullptr);
    EXPECT_EQ(length, 0u);

    EXPECT_EQ(kivo_message_status(nullptr), KIVO_NO_MEMORY);
    EXPECT_STREQ(kivo_message_problem(nullptr), "");
    EXPECT_EQ(kivo_message_header(nullptr), KIVO_HEADER_NONE);
    EXPECT_EQ(kivo_message_code(nullptr), 0u);
    EXPECT_STREQ(kivo_message_operation(nullptr), "");
    EXPECT_EQ(kivo_message_field_count(nullptr), 0u);
    EXPECT_EQ(kivo_message_field(nullptr, 0), nullptr);
    EXPECT_EQ(kivo_message_field_named(nullptr, "path"), nullptr);
    EXPECT_STREQ(kivo_field_name(nullptr), "");
    EXPECT_EQ(kivo_field_kind(nullptr), KIVO_KIND_NONE);
    EXPECT_EQ(kivo_field_text(nullptr, &length), nullptr);
    EXPECT_EQ(kivo_field_number(nullptr), 0);
    EXPECT_EQ(kivo_field_entry_count(nullptr), 0u);
    EXPECT_EQ(kivo_field_entry_text(nullptr, 0, nullptr), nullptr);
    kivo_message_free(nullptr);
}

TEST(CMessage, RefusedMessage) {
    const Message refused("[[event:2]];apps\\a,b.nsf,CN=Admin/O=Org");
    EXPECT_EQ(kivo_message_status(refused.get()), KIVO_AMBIGUOUS);
    EXPECT_STREQ(kivo_status_name(KIVO_AMBIGUOUS), "ambiguous");
    EXPECT_STREQ(kivo_message_problem(refused.get()),
                 "event 2 (NSFDbClose) has 2 fields, the message 3 comma-separated pieces, and "
                 "the extra commas could belong to path and user");
    EXPECT_EQ(kivo_message_header(refused.get()), KIVO_HEADER_NONE);
    EXPECT_EQ(kivo_message_code(refused.get()), 0u);
    EXPECT_STREQ(kivo_message_operation(refused.get()), "");
    EXPECT_EQ(kivo_message_field_count(refused.get()), 0u);
    EXPECT_EQ(refused.field("path"), nullptr);

    const Message null(nullptr, 5);
    EXPECT_EQ(kivo_message_status(null.get()), KIVO_INVALID_ARGUMENT);
    EXPECT_STREQ(kivo_message_problem(null.get()), "the message is NULL");
    EXPECT_STREQ(kivo_status_name(KIVO_INVALID_ARGUMENT), "invalid argument");
    EXPECT_EQ(kivo_message_status(Message(nullptr, 0).get()), KIVO_UNKNOWN_HEADER);

    EXPECT_STREQ(kivo_status_name(KIVO_OK), "ok");
    EXPECT_STREQ(kivo_status_name(KIVO_UNKNOWN_HEADER), "unknown header");
    EXPECT_STREQ(kivo_status_name(KIVO_NO_MEMORY), "no memory");
    EXPECT_STREQ(kivo_status_name(99), "");
    EXPECT_STREQ(kivo_status_name(-1), "");
}

// The message owns what it gives: the caller's bytes may go (the sanitizer sees a read of
// them), a zero byte inside a text is part of it.
TEST(CMessage, OwnsItsBytes) {
    std::vector<char> *bytes = new std::vector<char>();
    const std::string line("[[event:2]];a\0b,CN=x", 20);
    bytes->assign(line.begin(), line.end());
    kivo_message *message = kivo_decode(bytes->data(), bytes->size());
    delete bytes;
    EXPECT_EQ(TextOf(kivo_message_field_named(message, "path")), std::string("a\0b", 3));
    EXPECT_EQ(TextOf(kivo_message_field_named(message, "user")), "CN=x");
    kivo_message_free(message);
}

TEST(CInterface, DecodesEachHeader) {
    const Decoded event = DecodeJson("[[event:6]];apps\\orders.nsf,-2147483647,CN=Admin/O=Org");
    EXPECT_TRUE(event.returned);
    EXPECT_FALSE(event.errorSet);
    EXPECT_EQ(event.json,
              "{\"event\":6,\"operation\":\"NSFNoteClose\",\"fields\":{\"path\":\"apps\\\\orders."
              "nsf\",\"noteId\":2147483649,\"user\":\"CN=Admin/O=Org\"}}");

    const Decoded hook = DecodeJson("[[dbhookevent:500]];Editor,apps/orders.nsf,80000001,8000");
    EXPECT_EQ(hook.json,
              "{\"dbhookevent\":500,\"operation\":\"kivoNoteUpdate\",\"fields\":{\"user\":"
              "\"Editor\",\"path\":\"apps/orders.nsf\",\"noteId\":2147483649,\"flags\":32768}}");
}

TEST(CInterface, RefusedMessageGivesTheErrorObject) {
    const Decoded refused = DecodeJson("[[event:2]];apps\\a,b.nsf,CN=Admin/O=Org");
    EXPECT_FALSE(refused.returned);
    EXPECT_EQ(refused.error,
              "{\"error\":\"ambiguous\",\"problem\":\"event 2 (NSFDbClose) has 2 fields, the "
              "message 3 comma-separated pieces, and the extra commas could belong to path and "
              "user\"}");
    // Without a place for the error, the message is still refused.
    EXPECT_EQ(kivo_decode_json("garbage", 7, nullptr), nullptr);
}

// Texts that are not UTF-8 are named after the fields, in the fields' order; a text list
// is named once for any of its entries.
TEST(CInterface, JsonNamesTheTextsNotUtf8) {
    EXPECT_EQ(DecodeJson("[[event:4]];\xff\xe2\x82", 15).json,
              "{\"event\":4,\"operation\":\"NSFDbDelete\",\"fields\":{\"path\":"
              "\"\xef\xbf\xbd\xef\xbf\xbd\"},\"notUtf8\":[\"path\"]}");
    EXPECT_EQ(DecodeJson("[[event:83]];Zo\xeb,a**b,\xff**\xfe,0").json,
              "{\"event\":83,\"operation\":\"MailSendNote\",\"fields\":{\"sender\":\"Zo\xef\xbf\xbd"
              "\",\"sendTo\":[\"a\",\"b\"],\"copyTo\":[\"\xef\xbf\xbd\",\"\xef\xbf\xbd\"],"
              "\"flags\":0},\"notUtf8\":[\"sender\",\"copyTo\"]}");
    // Well-formed UTF-8 and control characters are the host's bytes: no mark.
    EXPECT_EQ(DecodeJson("[[event:4]];Zo\xc3\xab\x01").json,
              "{\"event\":4,\"operation\":\"NSFDbDelete\",\"fields\":{\"path\":\"Zo\xc3\xab"
              "\\u0001\"}}");
}

TEST(CInterface, ArgumentEdges) {
    // The bytes are taken by length: a zero byte is part of the text, and nothing is read
    // past the length.
    const std::string withZero("[[event:4]];a\0b", 15);
    EXPECT_EQ(DecodeJson(withZero).json,
              "{\"event\":4,\"operation\":\"NSFDbDelete\",\"fields\":{\"path\":\"a\\u0000b\"}}");
    EXPECT_EQ(DecodeJson("[[event:69]];trailing", 13).json,
              "{\"event\":69,\"operation\":\"TerminateNSF\",\"fields\":{}}");
    EXPECT_NE(DecodeJson(nullptr, 0).error.find("\"unknown header\""), std::string::npos);
    EXPECT_EQ(DecodeJson(nullptr, 5).error,
              "{\"error\":\"invalid argument\",\"problem\":\"the message is NULL\"}");
    kivo_free(nullptr);
}

TEST(CInterface, ContractVersion) {
    EXPECT_STREQ(kivo_contract_version(), "1.0");
    EXPECT_STREQ(kivo_contract_version(), KIVO_CONTRACT_VERSION);
}

// Threads decode at once, each into its own message and JSON buffer, and read one shared
// message; ThreadSanitizer watches in linux-tsan.
TEST(CInterface, ThreadsDecodeAtOnce) {
    const std::string line = "[[event:83]];CN=Clerk/O=Org,a**b,c,7";
    const Message shared(line);
    const std::string expected = DecodeJson(line).json;
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const Message own(line);
                failures[t] += kivo_field_entry_count(own.field("sendTo")) != 2;
                failures[t] += TextOf(shared.field("sender")) != "CN=Clerk/O=Org";
                failures[t] += DecodeJson(line).json != expected;
            }
        });
    for (std::thread &thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
