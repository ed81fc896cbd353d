// Writing a decoded or refused message as one JSON object, straight into a buffer: each value
// makes room for its longest form and is written through a pointer. One writer serves every
// form a decoded message takes (DecodedMessage, the C interface's kivo_message), through a
// template over how its fields are read.
#ifndef KIVO_CONTRACT_JSONWRITER_H
#define KIVO_CONTRACT_JSONWRITER_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <charconv>
#include <string>
#include <string_view>

#include "JsonForm.h"
#include "MessageContract.h"
#include "MessageReading.h"

namespace contract {

class JsonWriter {
public:
    // Writes at position `at` of `buffer`, which it enlarges where it must but never shrinks.
    JsonWriter(std::string &buffer, size_t at) : buffer_(buffer), at_(at) {}

    // The position after what was written.
    size_t end() const { return at_; }

    // Inline, so that a literal's copy is a few moves of its known size.
    void literal(std::string_view text) {
        memcpy(room(text.size()), text.data(), text.size());
        at_ += text.size();
    }

    void number(int64_t value) {
        constexpr size_t kLongestNumber = 20;  // "-9223372036854775808"
        char *p = room(kLongestNumber);
        at_ = static_cast<size_t>(std::to_chars(p, p + kLongestNumber, value).ptr - buffer_.data());
    }

    // A JSON string of the text: well-formed UTF-8 kept, each maximal subpart of an
    // ill-formed sequence written as U+FFFD. True when nothing had to be replaced.
    bool string(std::string_view text);

private:
    // Room for `size` more bytes at the end.
    char *room(size_t size) {
        if (at_ + size > buffer_.size()) buffer_.resize(at_ + size);
        return &buffer_[at_];
    }

    std::string &buffer_;
    size_t at_;
};

// The members of a decoded message's object, "event":ID,"operation":...,"fields":{...}, and
// "notUtf8":[names] when some text was not UTF-8. `fields` gives count() fields and, for
// field i: definition(i), number(i), flag(i), text(i), and calls a function with each entry
// of a text list, entries(i, f), or each ID of an ID list, ids(i, f).
template <class Fields>
void WriteMessageMembers(const MessageContract &contract, const Fields &fields, JsonWriter &out) {
    out.literal("\"");
    out.literal(HeaderKey(contract.header));
    out.literal("\":");
    out.number(contract.code);
    out.literal(",\"operation\":");
    out.string(contract.operation);
    out.literal(",\"fields\":{");
    // Bit i: field i held a text that was not UTF-8. A decoded message has at most
    // kMostFields fields; one made by hand with more than 32 is marked in its first 32.
    static_assert(kMostFields <= 32, "every field of a decoded message has its bit");
    uint32_t notUtf8 = 0;
    const size_t count = fields.count();
    for (size_t i = 0; i < count; ++i) {
        const FieldDefinition &field = fields.definition(i);
        if (i) out.literal(",");
        out.string(field.name);
        out.literal(":");
        bool utf8 = true;
        switch (field.kind) {
            case FieldKind::Int32:
            case FieldKind::Uint16:
            case FieldKind::NoteId:
            case FieldKind::Hex32:
            case FieldKind::Hex16:
                out.number(fields.number(i));
                break;
            case FieldKind::Flag:
                out.literal(fields.flag(i) ? "true" : "false");
                break;
            case FieldKind::Text:
            case FieldKind::SafeText:
                utf8 = out.string(fields.text(i));
                break;
            case FieldKind::TextList: {
                const char *separator = "[";
                fields.entries(i, [&](std::string_view entry) {
                    out.literal(separator);
                    separator = ",";
                    utf8 = out.string(entry) && utf8;
                });
                out.literal(*separator == '[' ? "[]" : "]");
                break;
            }
            case FieldKind::IdList: {
                const char *separator = "[";
                fields.ids(i, [&](uint32_t id) {
                    out.literal(separator);
                    separator = ",";
                    out.number(id);
                });
                out.literal(*separator == '[' ? "[]" : "]");
                break;
            }
        }
        if (!utf8 && i < 32) notUtf8 |= uint32_t{1} << i;
    }
    out.literal("}");
    if (!notUtf8) return;
    out.literal(",\"");
    out.literal(kNotUtf8Key);
    out.literal("\":[");
    for (size_t i = 0, written = 0; i < count; ++i) {
        if (!(notUtf8 & (uint32_t{1} << i))) continue;
        if (written++) out.literal(",");
        out.string(fields.definition(i).name);
    }
    out.literal("]");
}

// The members of a refused message's object: "error":...,"problem":....
void WriteRefusalMembers(const char *error, std::string_view problem, JsonWriter &out);

// Writes the object of a message's reading (JsonForm.h's form, straight from the message's
// bytes) at position `at` of `buffer`, as WriteJson does; the position after it.
size_t WriteReadingJson(const MessageReading &reading, std::string_view leading,
                        std::string &buffer, size_t at);

}  // namespace contract

#endif
