// The reference's examples of how texts are shown.
#include "TextExamples.h"

namespace contract {

// The table is built once, on the first call, and each call returns a reference to that same
// vector, so a caller can keep references into it until static objects are destroyed at exit.
const std::vector<TextExample> &TextExamples() {
    // A literal is split after a hex escape when the next character is itself a hex digit: "\x82A"
    // would be read as one escape, while "\xe2\x82" "A" gives three bytes. In the JSON strings
    // \xef\xbf\xbd is U+FFFD, one for each ill-formed subpart (e2 82 gives one, ed a0 80 three),
    // and the flag is true in just the rows that have it. A zero byte in a literal would end its
    // string early.
    static const std::vector<TextExample> examples = {
        {"caf\xc3\xa9", "well-formed UTF-8", "\"caf\xc3\xa9\"", false, "caf\xc3\xa9"},
        {"caf\xe9\xff", "two bytes that begin no UTF-8 sequence (Latin-1 \"é\", then 0xff)",
         "\"caf\xef\xbf\xbd\xef\xbf\xbd\"", true, "caf\\xe9\\xff"},
        {"\xe2\x82", "a sequence that breaks off: one maximal subpart", "\"\xef\xbf\xbd\"", true,
         "\\xe2\\x82"},
        {"\xe2\x82"
         "A",
         "the same, then a letter",
         "\"\xef\xbf\xbd"
         "A\"",
         true, "\\xe2\\x82A"},
        {"\xed\xa0\x80", "a surrogate's form, never well-formed: three subparts",
         "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"", true, "\\xed\\xa0\\x80"},
        {"\xc0\xaf", "an overlong form of \"/\": two subparts", "\"\xef\xbf\xbd\xef\xbf\xbd\"",
         true, "\\xc0\\xaf"},
        {"a\x01\x7f", "control characters of ASCII", "\"a\\u0001\x7f\"", false, "a\\x01\\x7f"},
        {"a\\b", "a backslash", "\"a\\\\b\"", false, "a\\\\b"},
        {"\xc2\x9b"
         "2J",
         "U+009B, the C1 control CSI, and \"2J\" (clear the screen)",
         "\"\xc2\x9b"
         "2J\"",
         false, "\\u009b2J"},
        {"\xe2\x80\xae"
         "fdp.exe",
         "U+202E, right-to-left override, before \"fdp.exe\"",
         "\"\xe2\x80\xae"
         "fdp.exe\"",
         false, "\\u202efdp.exe"},
        {"\xe2\x81\xa6"
         "x",
         "U+2066, left-to-right isolate",
         "\"\xe2\x81\xa6"
         "x\"",
         false, "\\u2066x"},
        {"a\xe2\x80\xa8"
         "b",
         "U+2028, line separator, which ends a line in JavaScript", "\"a\\u2028b\"", false,
         "a\xe2\x80\xa8"
         "b"},
    };
    return examples;
}

}  // namespace contract
