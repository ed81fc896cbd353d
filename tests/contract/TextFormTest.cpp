// How texts are shown, held to the reference's own examples (docs/messages.md, from
// TextExamples.cpp): each example, as a message's text, gives the JSON string, the mark of
// a replaced text and the --text form the reference says.
#include <gtest/gtest.h>

#include <string>

#include "JsonForm.h"
#include "MessageDecoder.h"
#include "TextExamples.h"
#include "TextForm.h"
#include "kivo_decode.h"

namespace {

TEST(TextForms, AreTheReferencesExamples) {
    for (const contract::TextExample &example : contract::TextExamples()) {
        const std::string message = "[[event:4]];" + example.bytes;
        char *json = kivo_decode_json(message.data(), message.size(), nullptr);
        ASSERT_NE(json, nullptr) << example.what;
        const std::string expected =
            "{\"event\":4,\"operation\":\"NSFDbDelete\",\"fields\":{"
            "\"path\":" +
            example.json + "}" + (example.notUtf8 ? ",\"notUtf8\":[\"path\"]" : "") + "}";
        EXPECT_EQ(json, expected) << example.what;
        kivo_free(json);

        const contract::DecodeResult result = contract::DecodeMessage(message);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(contract::JsonLine(result.message), expected) << example.what;
        EXPECT_EQ(contract::FieldLines(result.message),
                  std::vector<std::string>{"path: " + example.text})
            << example.what;
    }
}

// Every C1 and bidirectional control is escaped, and the characters beside each range
// are not.
TEST(TextForms, TerminalControlsAreEscapedAndTheirNeighboursNot) {
    const struct {
        const char *utf8;
        const char *shown;
    } kCases[] = {
        {"\xc2\x80", "\\u0080"},          {"\xc2\x9f", "\\u009f"},
        {"\xc2\xa0", "\xc2\xa0"},         {"\xd8\x9c", "\\u061c"},
        {"\xd8\x9b", "\xd8\x9b"},         {"\xe2\x80\x8d", "\xe2\x80\x8d"},
        {"\xe2\x80\x8e", "\\u200e"},      {"\xe2\x80\x8f", "\\u200f"},
        {"\xe2\x80\xa9", "\xe2\x80\xa9"}, {"\xe2\x80\xaa", "\\u202a"},
        {"\xe2\x80\xae", "\\u202e"},      {"\xe2\x80\xaf", "\xe2\x80\xaf"},
        {"\xe2\x81\xa5", "\xe2\x81\xa5"}, {"\xe2\x81\xa6", "\\u2066"},
        {"\xe2\x81\xa9", "\\u2069"},      {"\xe2\x81\xaa", "\xe2\x81\xaa"},
    };
    for (const auto &c : kCases) EXPECT_EQ(contract::PrintableText(c.utf8), c.shown) << c.shown;
}

// A problem quotes the message in the printable form: a refused message cannot write
// controls to the terminal through kivo-decode's standard error.
TEST(TextForms, ProblemsQuoteInThePrintableForm) {
    const contract::DecodeResult result =
        contract::DecodeMessage("[[event:5]];p,\x1b[2J\xe2\x80\xae,0,u");
    ASSERT_FALSE(result.ok);
    EXPECT_NE(result.problem.find("\"\\x1b[2J\\u202e\" is not a valid note ID"), std::string::npos)
        << result.problem;
}

}  // namespace
