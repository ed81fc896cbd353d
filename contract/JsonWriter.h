// The JSON writer: literals, numbers and strings written into a block of its own, each
// value making room for its longest form first and then written through a pointer; and
// the object of a message's reading (JsonForm.h's form) written with it. The block is
// longer than what was written: end() is the JSON's length, text() the JSON, release()
// hands it over zero-terminated.
#ifndef KIVO_CONTRACT_JSONWRITER_H
#define KIVO_CONTRACT_JSONWRITER_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <string>
#include <string_view>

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

// The object of a refused message, {"error":...,"problem":...}, `error` in its few words.
void WriteRefusalJson(const char *error, std::string_view problem, JsonWriter &out);

// The object of a message's reading (JsonForm.h's form), written straight from the
// message's bytes; `leading` is put first inside the braces, as for AppendJson.
void WriteJson(const MessageReading &reading, std::string_view leading, JsonWriter &out);

}  // namespace contract

#endif
