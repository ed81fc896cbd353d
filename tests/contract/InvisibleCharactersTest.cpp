// Characters a terminal shows as nothing, as a blank, or that act on what stands beside
// them: the --text form escapes every one and shows the drawn characters beside each range
// as they are; the JSON writes the controls that act on a terminal as \u escapes, and
// nothing else that JSON lets stand.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>

#include "EscapedCodePoints.h"
#include "TextForm.h"
#include "kivo_decode.h"

namespace {

// The UTF-8 of a code point.
std::string Utf8(uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
    return out;
}

struct Shown {
    uint32_t code;
    const char *escape;  // how --text shows it; null: as it is
};

// Each range's first and last code point escaped, and a drawn neighbour shown.
TEST(InvisibleCharacters, TextEscapesEachAndShowsItsNeighbours) {
    const Shown kCases[] = {
        {0x7e, nullptr},           // "~"
        {0x80, "\\u0080"},         // C1 controls
        {0x9b, "\\u009b"},         // CSI
        {0x9f, "\\u009f"},         //
        {0xa0, "\\u00a0"},         // no-break space
        {0xa1, nullptr},           // inverted exclamation mark
        {0xad, "\\u00ad"},         // soft hyphen
        {0xe9, nullptr},           // precomposed e acute
        {0x300, "\\u0300"},        // combining grave accent
        {0x36f, "\\u036f"},        // last of the combining diacritical marks
        {0x370, nullptr},          // Greek
        {0x430, nullptr},          // Cyrillic a, which looks like a Latin one
        {0x61b, nullptr},          // Arabic semicolon
        {0x61c, "\\u061c"},        // Arabic letter mark
        {0x115f, "\\u115f"},       // Hangul choseong filler, drawn blank
        {0x1680, "\\u1680"},       // Ogham space mark
        {0x180e, "\\u180e"},       // Mongolian vowel separator
        {0x1fff, "\\u1fff"},       // unassigned
        {0x2000, "\\u2000"},       // en quad
        {0x200a, "\\u200a"},       // hair space
        {0x200b, "\\u200b"},       // zero width space
        {0x200d, "\\u200d"},       // zero width joiner
        {0x200e, "\\u200e"},       // left-to-right mark
        {0x200f, "\\u200f"},       // right-to-left mark
        {0x2010, nullptr},         // hyphen
        {0x2028, "\\u2028"},       // line separator
        {0x2029, "\\u2029"},       // paragraph separator
        {0x202a, "\\u202a"},       // left-to-right embedding
        {0x202e, "\\u202e"},       // right-to-left override
        {0x202f, "\\u202f"},       // narrow no-break space
        {0x2030, nullptr},         // per mille sign
        {0x205f, "\\u205f"},       // medium mathematical space
        {0x2060, "\\u2060"},       // word joiner
        {0x2064, "\\u2064"},       // invisible plus
        {0x2065, "\\u2065"},       // unassigned, default-ignorable
        {0x2066, "\\u2066"},       // left-to-right isolate
        {0x2069, "\\u2069"},       // pop directional isolate
        {0x206f, "\\u206f"},       // nominal digit shapes
        {0x2070, nullptr},         // superscript zero
        {0x20dd, "\\u20dd"},       // combining enclosing circle
        {0x2800, "\\u2800"},       // Braille pattern blank
        {0x2801, nullptr},         // Braille pattern dots-1
        {0x3000, "\\u3000"},       // ideographic space
        {0x3164, "\\u3164"},       // Hangul filler
        {0xe000, "\\ue000"},       // private use
        {0xfe00, "\\ufe00"},       // variation selector-1
        {0xfe0f, "\\ufe0f"},       // variation selector-16
        {0xfe10, nullptr},         // presentation form for vertical comma
        {0xfeff, "\\ufeff"},       // zero width no-break space, the byte order mark
        {0xffa0, "\\uffa0"},       // halfwidth Hangul filler
        {0xfff9, "\\ufff9"},       // interlinear annotation anchor
        {0xfffd, nullptr},         // replacement character
        {0x1d173, "\\U0001d173"},  // musical symbol begin beam
        {0x1f600, nullptr},        // grinning face
        {0xe0000, "\\U000e0000"},  // unassigned, default-ignorable
        {0xe0001, "\\U000e0001"},  // language tag
        {0xe0041, "\\U000e0041"},  // tag Latin capital letter A
        {0xe007f, "\\U000e007f"},  // cancel tag
        {0xe0100, "\\U000e0100"},  // variation selector-17
        {0xe01ef, "\\U000e01ef"},  // variation selector-256
        {0xe01f0, "\\U000e01f0"},  // unassigned, default-ignorable
        {0xf0000, "\\U000f0000"},  // supplementary private use
        {0x10ffff, "\\U0010ffff"},
    };
    for (const Shown &c : kCases) {
        // Between two letters, so that an escape's end is seen too.
        const std::string text = "a" + Utf8(c.code) + "1";
        const std::string expected = "a" + (c.escape ? c.escape : Utf8(c.code)) + "1";
        EXPECT_EQ(contract::PrintableText(text), expected) << std::hex << "U+" << c.code;
        EXPECT_EQ(contract::EscapedInText(c.code), c.escape != nullptr)
            << std::hex << "U+" << c.code;
    }
}

// A letter followed by a combining mark is two characters and shows as two: the same
// letter precomposed does not look the same.
TEST(InvisibleCharacters, DecomposedLettersDifferFromPrecomposed) {
    EXPECT_EQ(contract::PrintableText("caf\x65\xcc\x81"), "cafe\\u0301");
    EXPECT_EQ(contract::PrintableText("caf\xc3\xa9"), "caf\xc3\xa9");
}

// The path as kivo_decode_json writes it.
std::string JsonPath(const std::string &path) {
    const std::string message = "[[event:4]];" + path;
    char *json = kivo_decode_json(message.data(), message.size(), nullptr);
    const std::string text = json ? json : "(refused)";
    kivo_free(json);
    const std::string before = "\"fields\":{\"path\":\"", after = "\"}}";
    const size_t start = text.find(before);
    if (start == std::string::npos || text.size() < start + before.size() + after.size())
        return text;
    return text.substr(start + before.size(), text.size() - start - before.size() - after.size());
}

// The C1 and bidirectional controls, and U+2028 and U+2029, as \u escapes; the characters
// beside each range, zero-width and other invisible ones included, as they are (JSON
// readers and editors show those).
TEST(InvisibleCharacters, JsonEscapesTheControlsThatActOnATerminal) {
    const Shown kCases[] = {
        {0x7f, nullptr},     {0x80, "\\u0080"},   {0x9b, "\\u009b"},   {0x9f, "\\u009f"},
        {0xa0, nullptr},     {0x61b, nullptr},    {0x61c, "\\u061c"},  {0x61d, nullptr},
        {0x200d, nullptr},   {0x200e, "\\u200e"}, {0x200f, "\\u200f"}, {0x2010, nullptr},
        {0x2027, nullptr},   {0x2028, "\\u2028"}, {0x2029, "\\u2029"}, {0x202a, "\\u202a"},
        {0x202b, "\\u202b"}, {0x202c, "\\u202c"}, {0x202d, "\\u202d"}, {0x202e, "\\u202e"},
        {0x202f, nullptr},   {0x2065, nullptr},   {0x2066, "\\u2066"}, {0x2067, "\\u2067"},
        {0x2068, "\\u2068"}, {0x2069, "\\u2069"}, {0x206a, nullptr},   {0xfeff, nullptr},
        {0xe0001, nullptr},  {0x10ffff, nullptr},
    };
    for (const Shown &c : kCases) {
        // Inside a run of plain bytes, which the writer copies eight at a time.
        const std::string text = "abcdefgh" + Utf8(c.code) + "ijklmnop";
        const std::string expected = "abcdefgh" + (c.escape ? c.escape : Utf8(c.code)) + "ijklmnop";
        EXPECT_EQ(JsonPath(text), expected) << std::hex << "U+" << c.code;
    }
}

}  // namespace
