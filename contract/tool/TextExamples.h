// The reference's examples of how texts are shown: bytes that are not UTF-8, controls, and
// characters that act on a terminal or on JavaScript, each with the JSON string and the
// --text form the decoder gives for it. Written by hand, so that a test holds the decoder
// to what the reference says.
#ifndef KIVO_CONTRACT_TOOL_TEXTEXAMPLES_H
#define KIVO_CONTRACT_TOOL_TEXTEXAMPLES_H

#include <string>
#include <vector>

namespace contract {

struct TextExample {
    std::string bytes;  // a text of a message
    const char *what;   // what the bytes are, for the reader
    std::string json;   // the JSON string the decoder writes for it, quotes included
    bool notUtf8;       // whether the JSON names the field in "notUtf8"
    std::string text;   // what --text shows
};

const std::vector<TextExample> &TextExamples();

}  // namespace contract

#endif
