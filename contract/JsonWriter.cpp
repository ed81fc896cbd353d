// The JSON writer's values: literals, integers and strings, each written in place.
#include "JsonWriter.h"

#include <string.h>

#include <new>

#include "PlainBytes.h"
#include "Utf8.h"

namespace contract {

namespace {

const char kReplacementCharacter[] = "\xef\xbf\xbd";

// The longest form of one byte of a text in a JSON string: \u00XX for a control character
// (a byte that is not UTF-8 becomes at most the three bytes of U+FFFD).
constexpr size_t kLongestEscape = 6;

// The end of the run of plain bytes from `i`.
size_t PlainRunEnd(std::string_view text, size_t i) {
    for (uint64_t word; i + sizeof word <= text.size(); i += sizeof word) {
        memcpy(&word, text.data() + i, sizeof word);
        if (!AllPlain(word)) break;
    }
    while (i < text.size() && kPlain.plain[static_cast<unsigned char>(text[i])]) ++i;
    return i;
}

// The escape of an ASCII byte that is not plain, written at `p`; the position after it.
char *Escape(unsigned char c, char *p) {
    static const char kHex[] = "0123456789abcdef";
    *p++ = '\\';
    switch (c) {
        case '"':
        case '\\':
            *p++ = static_cast<char>(c);
            return p;
        case '\b':
            *p++ = 'b';
            return p;
        case '\f':
            *p++ = 'f';
            return p;
        case '\n':
            *p++ = 'n';
            return p;
        case '\r':
            *p++ = 'r';
            return p;
        case '\t':
            *p++ = 't';
            return p;
        default:
            *p++ = 'u';
            *p++ = '0';
            *p++ = '0';
            *p++ = kHex[c >> 4];
            *p++ = kHex[c & 15];
            return p;
    }
}

// The characters written as \uNNNN though JSON lets them stand as they are: the C1
// controls U+0080 to U+009F (U+009B starts a terminal's command as ESC [ does) and the
// bidirectional controls, which reorder what follows on a screen, so that the JSON shown
// raw on a terminal acts on nothing; and U+2028 and U+2029, which end a line in
// JavaScript, so that a reader that takes the JSON for JavaScript does not break there.
// Each is a sequence of two bytes led by 0xc2 or 0xd8, or of three led by 0xe2.
bool EscapedInJson(uint32_t code) {
    return (code >= 0x80 && code <= 0x9f) || code == 0x61c || code == 0x200e || code == 0x200f ||
           code == 0x2028 || code == 0x2029 || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069);
}

// \uNNNN of a code point of the Basic Multilingual Plane, written at `p`; the position
// after it. Its six bytes fit the room of a sequence of two or more (kLongestEscape each).
char *EscapeCodePoint(uint32_t code, char *p) {
    static const char kHex[] = "0123456789abcdef";
    *p++ = '\\';
    *p++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4) *p++ = kHex[(code >> shift) & 15];
    return p;
}

}  // namespace

void JsonWriter::grow(size_t capacity) {
    // At least twice the block, so that a JSON of n bytes takes O(log n) steps to grow to.
    constexpr size_t kFirstCapacity = 256;
    size_t enough = capacity_ ? capacity_ * 2 : kFirstCapacity;
    if (enough < capacity) enough = capacity;
    char *block = static_cast<char *>(realloc(block_, enough));
    if (!block) throw std::bad_alloc();
    block_ = block;
    capacity_ = enough;
}

bool JsonWriter::string(std::string_view text) {
    char *const start = room(text.size() * kLongestEscape + 2);
    char *p = start;
    *p++ = '"';
    const char *const bytes = text.data();
    bool utf8 = true;
    size_t i = 0;
    while (i < text.size()) {
        const size_t plain = PlainRunEnd(text, i);
        memcpy(p, bytes + i, plain - i);
        p += plain - i;
        i = plain;
        if (i == text.size()) break;
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            p = Escape(c, p);
            ++i;
            continue;
        }
        const Utf8Step step = NextUtf8(text.substr(i));
        // Only sequences led by 0xc2, 0xd8 or 0xe2 can be escaped (EscapedInJson).
        const uint32_t code = step.valid && (c == 0xc2 || c == 0xd8 || c == 0xe2)
                                  ? CodePointOf(text.substr(i, step.length))
                                  : 0;
        if (code && EscapedInJson(code)) {
            p = EscapeCodePoint(code, p);
        } else if (step.valid) {
            memcpy(p, bytes + i, step.length);
            p += step.length;
        } else {
            memcpy(p, kReplacementCharacter, sizeof kReplacementCharacter - 1);
            p += sizeof kReplacementCharacter - 1;
            utf8 = false;
        }
        i += step.length;
    }
    *p++ = '"';
    at_ += static_cast<size_t>(p - start);
    return utf8;
}

}  // namespace contract
