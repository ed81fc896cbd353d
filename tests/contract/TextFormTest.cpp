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
