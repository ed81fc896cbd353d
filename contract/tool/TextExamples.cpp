// The reference's examples of how texts are shown.
#include "TextExamples.h"

namespace contract {

// Builds a fixed table on the first call and hands out the same one afterwards. The rows set two
// renderings side by side: JSON puts U+FFFD for each ill-formed subpart, which loses the bytes and
// so sets the flag, while the text form keeps their values as \x escapes. The text form also
// escapes characters that JSON leaves raw, such as U+200B and U+0301.
const std::vector<TextExample> &TextExamples() {
    // Each row follows the member order of TextExample. A literal is split where a hex digit
    // follows a \x escape, since "\x82A" would be read as one escape. The strings are built from
    // plain literals, so a zero byte would end one early. Example: e2 82 breaks off, giving one ef
    // bf bd in JSON and \xe2\x82 as text.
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
         "U+009B, the C1 control CSI, and \"2J\" (clear the screen)", "\"\\u009b2J\"", false,
         "\\u009b2J"},
        {"\xe2\x80\xae"
         "fdp.exe",
         "U+202E, right-to-left override, before \"fdp.exe\"", "\"\\u202efdp.exe\"", false,
         "\\u202efdp.exe"},
        {"\xe2\x81\xa6"
         "x",
         "U+2066, left-to-right isolate", "\"\\u2066x\"", false, "\\u2066x"},
        {"a\xe2\x80\xa8"
         "b",
         "U+2028, line separator, which ends a line in JavaScript", "\"a\\u2028b\"", false,
         "a\\u2028b"},
        {"a\xe2\x80\x8b"
         "b",
         "U+200B, zero width space, which a terminal shows as nothing",
         "\"a\xe2\x80\x8b"
         "b\"",
         false, "a\\u200bb"},
        {"e\xcc\x81", "\"e\" and U+0301, a combining acute accent: \"\xc3\xa9\" in two characters",
         "\"e\xcc\x81\"", false, "e\\u0301"},
        {"\xc3\xa9", "U+00E9, the precomposed \"\xc3\xa9\"", "\"\xc3\xa9\"", false, "\xc3\xa9"},
        {"a\xc2\xa0"
         "b",
         "U+00A0, a no-break space",
         "\"a\xc2\xa0"
         "b\"",
         false, "a\\u00a0b"},
        {"x\xf3\xa0\x81\x81", "U+E0041, a tag character, invisible", "\"x\xf3\xa0\x81\x81\"", false,
         "x\\U000e0041"},
        {"\xd0\xb0", "U+0430, Cyrillic \"\xd0\xb0\", a letter that looks like Latin \"a\"",
         "\"\xd0\xb0\"", false, "\xd0\xb0"},
    };
    // The table is static, so the reference stays valid after the call returns.
    return examples;
}

}  // namespace contract
