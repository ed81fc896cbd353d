// A decoded or refused message as one line of JSON, written straight into a buffer: each
// value makes room for its longest form, is written through a pointer, and the buffer is
// cut to what was written.
#include "JsonForm.h"

#include <stdint.h>
#include <string.h>

#include <charconv>

#include "Utf8.h"

namespace contract {

namespace {

const char kReplacementCharacter[] = "\xef\xbf\xbd";

// The longest form of one byte of a text in a JSON string: \u00XX for a control character
// (a byte that is not UTF-8 becomes at most the three bytes of U+FFFD).
constexpr size_t kLongestEscape = 6;
// The longest integer: "-9223372036854775808".
constexpr size_t kLongestNumber = 20;

// The bytes a JSON string holds as they are: printable ASCII but the quote and the
// backslash.
struct PlainBytes {
    bool plain[256] = {};
    constexpr PlainBytes() {
        for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    }
};
constexpr PlainBytes kPlain;

// Whether all eight bytes of a word are plain, tested at once (a false "no" only sends the
// caller to its byte-by-byte loop).
bool AllPlain(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    const auto hasZero = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    const uint64_t below20 = (word - kOnes * 0x20) & ~word & kHighs;
    return !((word & kHighs) | below20 | hasZero(word ^ (kOnes * '"')) |
             hasZero(word ^ (kOnes * '\\')));
}

// The end of the run of plain bytes from `i`.
size_t PlainRunEnd(std::string_view text, size_t i) {
    for (uint64_t word; i + sizeof word <= text.size(); i += sizeof word) {
        memcpy(&word, text.data() + i, sizeof word);
        if (!AllPlain(word)) break;
    }
    while (i < text.size() && kPlain.plain[static_cast<unsigned char>(text[i])]) ++i;
    return i;
}

class JsonWriter {
public:
    JsonWriter(std::string &buffer, size_t at) : buffer_(buffer), at_(at) {}

    size_t end() const { return at_; }

    void literal(std::string_view text) {
        memcpy(room(text.size()), text.data(), text.size());
        at_ += text.size();
    }

    void number(int64_t value) {
        char *p = room(kLongestNumber);
        at_ = static_cast<size_t>(std::to_chars(p, p + kLongestNumber, value).ptr - buffer_.data());
    }

    void string(std::string_view text) {
        char *const start = room(text.size() * kLongestEscape + 2);
        char *p = start;
        *p++ = '"';
        const char *const bytes = text.data();
        size_t i = 0;
        while (i < text.size()) {
            const size_t plain = PlainRunEnd(text, i);
            memcpy(p, bytes + i, plain - i);
            p += plain - i;
            i = plain;
            if (i == text.size()) break;
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            if (c < 0x80) {
                p = escape(c, p);
                ++i;
                continue;
            }
            const Utf8Step step = NextUtf8(text.substr(i));
            if (step.valid) {
                memcpy(p, bytes + i, step.length);
                p += step.length;
            } else {
                memcpy(p, kReplacementCharacter, sizeof kReplacementCharacter - 1);
                p += sizeof kReplacementCharacter - 1;
            }
            i += step.length;
        }
        *p++ = '"';
        at_ += static_cast<size_t>(p - start);
    }

private:
    // Room for `size` more bytes at the end; the buffer only ever grows.
    char *room(size_t size) {
        if (at_ + size > buffer_.size()) buffer_.resize(at_ + size);
        return &buffer_[at_];
    }

    // The escape of an ASCII byte that is not plain, written at `p`; the position after it.
    static char *escape(unsigned char c, char *p) {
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

    std::string &buffer_;
    size_t at_;
};

void WriteValue(const DecodedField &field, JsonWriter &out) {
    const FieldValue &value = field.value;
    switch (field.definition->kind) {
        case FieldKind::Int32:
        case FieldKind::Uint16:
        case FieldKind::NoteId:
        case FieldKind::Hex32:
        case FieldKind::Hex16:
            out.number(value.number);
            return;
        case FieldKind::Flag:
            out.literal(value.flag ? "true" : "false");
            return;
        case FieldKind::Text:
        case FieldKind::SafeText:
            out.string(value.text);
            return;
        case FieldKind::TextList:
            out.literal("[");
            for (size_t i = 0; i < value.entries.size(); ++i) {
                if (i) out.literal(",");
                out.string(value.entries[i]);
            }
            out.literal("]");
            return;
        case FieldKind::IdList:
            out.literal("[");
            for (size_t i = 0; i < value.ids.size(); ++i) {
                if (i) out.literal(",");
                out.number(value.ids[i]);
            }
            out.literal("]");
            return;
    }
}

void WriteMessage(const DecodedMessage &message, JsonWriter &out) {
    const MessageContract &contract = *message.contract;
    out.literal("\"");
    out.literal(HeaderKey(contract.header));
    out.literal("\":");
    out.number(contract.code);
    out.literal(",\"operation\":");
    out.string(contract.operation);
    out.literal(",\"fields\":{");
    for (size_t i = 0; i < message.fields.size(); ++i) {
        if (i) out.literal(",");
        out.string(message.fields[i].definition->name);
        out.literal(":");
        WriteValue(message.fields[i], out);
    }
    out.literal("}");
}

}  // namespace

size_t WriteJson(const DecodeResult &result, std::string_view leading, std::string &buffer,
                 size_t at) {
    JsonWriter out(buffer, at);
    out.literal("{");
    out.literal(leading);
    if (result.ok) {
        WriteMessage(result.message, out);
    } else {
        out.literal("\"error\":");
        out.string(DecodeErrorName(result.error));
        out.literal(",\"problem\":");
        out.string(result.problem);
    }
    out.literal("}");
    return out.end();
}

void AppendJson(const DecodeResult &result, std::string_view leading, std::string &out) {
    out.resize(WriteJson(result, leading, out, out.size()));
}

void AppendJsonString(std::string_view text, std::string &out) {
    JsonWriter writer(out, out.size());
    writer.string(text);
    out.resize(writer.end());
}

std::string JsonLine(const DecodedMessage &message) {
    DecodeResult result;
    result.ok = true;
    result.message = message;
    std::string out;
    AppendJson(result, "", out);
    return out;
}

}  // namespace contract
