// Writing a decoded or refused message as one JSON object, straight into a buffer: each value
// makes room for its longest form and is written through a pointer. One writer serves every
// form a decoded message takes (DecodedMessage, the C interface's kivo_message), through a
// template over how its fields are read.
#ifndef KIVO_CONTRACT_JSONWRITER_H
#define KIVO_CONTRACT_JSONWRITER_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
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
    JsonWriter() = default;
    // Room for `capacity` bytes from the start, so that a caller that knows about how long
    // the JSON grows saves the steps of growing to it.
    explicit JsonWriter(size_t capacity) { grow(capacity); }
    ~JsonWriter() { free(block_); }
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

    // The length of what was written, and what was written.
    size_t end() const { return at_; }
    std::string_view text() const { return {block_, at_}; }

    // Starts again at the beginning, keeping the block for the next JSON.
    void clear() { at_ = 0; }

    // Hands over what was written, zero-terminated, in a block of malloc() that the caller
    // frees with free(); the writer is then empty.
    char *release() {
        *room(1) = '\0';
        char *block = block_;
        block_ = nullptr;
        capacity_ = at_ = 0;
        return block;
    }

    // Inline, so that a literal's copy is a few moves of its known size.
    void literal(std::string_view text) {
        memcpy(room(text.size()), text.data(), text.size());
        at_ += text.size();
    }

    void number(int64_t value) {
        constexpr size_t kLongestNumber = 20;  // "-9223372036854775808"
        char *p = room(kLongestNumber);
        at_ = static_cast<size_t>(std::to_chars(p, p + kLongestNumber, value).ptr - block_);
    }

    // A JSON string of the text: well-formed UTF-8 kept, each maximal subpart of an
    // ill-formed sequence written as U+FFFD. True when nothing had to be replaced.
    bool string(std::string_view text);

private:
    // Room for `size` more bytes after what was written. The block is malloc'ed and grown
    // with realloc, never filled first: the JSON of a message costs its bytes alone.
    // Throws std::bad_alloc when memory runs out, as a std::string would.
    char *room(size_t size) {
        if (size > capacity_ - at_) grow(at_ + size);
        return block_ + at_;
    }

    void grow(size_t capacity);

    char *block_ = nullptr;
    size_t capacity_ = 0;
    size_t at_ = 0;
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
// bytes), `leading` first inside the braces as for AppendJson.
void WriteReadingJson(const MessageReading &reading, std::string_view leading, JsonWriter &out);

}  // namespace contract

#endif
