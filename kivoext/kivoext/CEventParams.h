// The event message builder: "[[event:ID]];" followed by comma-separated fields. The text
// starts in storage inside the builder, which holds every message short of long texts and
// lists; a longer one moves to a heap block that the builder alone allocates and releases.
// A builder made for one queue message stops at the first piece that would take it past
// what one message carries: it then appends nothing more and its message is never sent.
#ifndef KIVO_KIVOEXT_CEVENTPARAMS_H
#define KIVO_KIVOEXT_CEVENTPARAMS_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "BufferText.h"
#include "DecimalFormat.h"
#include "MessageHeader.h"
#include "MessageLimit.h"
#include "notesapi.h"

// The header of an event's message, "[[event:<id>]];", written once for its event id (at
// compile time for the rows of the hook table), so that a builder starts with one copy.
// "[[event:65535]];" is the longest.
struct EventHeader : MessageHeader<16> {
    constexpr explicit EventHeader(WORD eventId) : MessageHeader("[[event:", eventId) {}
};

// Sizes, in bytes; a length never counts the terminator:
//   length     the text so far (getLength).
//   capacity   the storage the text is in, terminator included: the builder's own
//              kInlineCapacity bytes, or a heap block (getCapacity).
//   maxLength  the longest text the builder keeps, set by its extent; a piece that would
//              take the text past it stops the builder.
//   limit      the longest text the storage takes within the extent: the lesser of
//              capacity - 1 and maxLength.
//   room       limit - length: what an append may write in place. An append that needs more
//              moves the text to a larger block first, or stops the builder.
// Invariant: length <= limit <= capacity - 1, so the byte at text_[limit_] is always inside
// the storage. The terminator and the separators' second byte are written there at most.
class CEventParams {
public:
    // Capacity of the storage inside the builder.
    static constexpr size_t kInlineCapacity = 1024;

    // How long the text may grow: as far as memory allows (a maxLength of SIZE_MAX / 2, more
    // than any block can hold), or as far as one queue message carries
    // (kMaxQueueMessageLength bytes), which is how dispatch builds every event's message.
    enum class Extent { AsMemoryAllows, OneMessage };

    explicit CEventParams(WORD eventId, Extent extent = Extent::AsMemoryAllows)
        : CEventParams(EventHeader(eventId), extent) {}
    CEventParams(const EventHeader &header, Extent extent);
    ~CEventParams() {
        if (text_ != inline_) releaseBlock();
    }
    CEventParams(const CEventParams &) = delete;
    CEventParams &operator=(const CEventParams &) = delete;

    // Field operations: each appends one field (a text-list continuation joins the previous
    // one with "**"); on a stopped builder they do nothing.
    void addIntParam(int32_t value);
    void addStringParam(const char *text, bool listContinuation);
    // The same for a text in a fixed buffer of the add-in's own, terminated inside it: the
    // text the lookups and list entries leave in their buffers.
    template <size_t N>
    void addBufferStringParam(const char (&buffer)[N], bool listContinuation = false);
    void addIntVector(const int32_t *values, size_t count, const char *separator);

    // Ends the building and hands out the text, terminated (at text_[length_], inside the
    // storage since length_ <= limit_).
    const char *close() {
        stopped_ = true;
        text_[length_] = '\0';
        return text_;
    }
    size_t getLength() const { return length_; }
    size_t getCapacity() const { return capacity_; }
    // Closed, or stopped at a piece that would have taken it past its extent: the field
    // operations append nothing more.
    bool isStopped() const { return stopped_; }
    // Some append could not get memory: the text lacks a piece and must not be sent.
    bool hasFailed() const { return failed_; }
    // The text is no longer than one queue message carries, and no piece was left out for
    // taking a one-message builder past it (nothing is appended after such a piece).
    bool fitsOneMessage() const { return !tooLong_ && length_ <= kMaxQueueMessageLength; }

private:
    // The separator a field starts with: "**" for a list continuation, "," after a field,
    // none before the first.
    struct Separator {
        size_t length;

        // The separator's bytes, then a byte that is no part of it.
        const char *bytes() const { return length == 2 ? "**" : ",*"; }
        // Writes two bytes at the text's end whatever the length, without a branch: the field
        // written next overwrites what is no part of the separator, or it stays past the
        // text, where nothing reads it. In bounds wherever room() >= 1, which every caller
        // has (more room than the separator's length): the second byte then lands at
        // text_[limit_] at most.
        void writeAt(char *out) const {
            out[0] = bytes()[0];
            out[1] = bytes()[1];
        }
    };
    Separator separatorFor(bool listContinuation) const {
        return {listContinuation ? size_t{2} : hasFields_ ? size_t{1} : size_t{0}};
    }

    // Appends raw bytes, with no separator and no flag change: the building block of the
    // field operations.
    void internal_add(const char *bytes, size_t count);
    size_t room() const { return limit_ - length_; }
    char *textEnd() { return text_ + length_; }
    // The appends that need more than the room: they grow the storage, or mark the builder
    // failed or too long. Rare, and marked so: the compiler keeps them out of line, and the
    // in-place appends small enough to be inlined where the fields are added.
    __attribute__((cold)) void appendBeyondRoom(const char *bytes, size_t count);
    __attribute__((cold)) void addIntParamBeyondRoom(int32_t value);
    __attribute__((cold)) void addTextBeyondRoom(const char *text, Separator separator);
    // A buffer's text where the room cannot hold the whole buffer.
    void addBufferTextNearLimit(const char *buffer, size_t size, Separator separator);
    // Makes the capacity more than `length`. A heap block grows to at least twice its size,
    // so a long list is copied a bounded number of times per byte.
    bool reserve(size_t length);
    void setStorage(char *text, size_t capacity);
    void releaseBlock();

    // Closed, or too long: the field operations append nothing.
    bool stopped_ = false;
    bool hasFields_ = false;
    bool failed_ = false;
    bool tooLong_ = false;
    char *text_;
    size_t length_;
    size_t limit_;
    size_t capacity_;
    size_t maxLength_;
    char inline_[kInlineCapacity];
};

// The header is copied whole, its unused bytes with it: text past the length is never read.
inline CEventParams::CEventParams(const EventHeader &header, Extent extent)
    : text_(inline_),
      length_(header.length),
      capacity_(kInlineCapacity),
      maxLength_(extent == Extent::OneMessage ? kMaxQueueMessageLength : SIZE_MAX / 2) {
    memcpy(inline_, header.text, EventHeader::kSize);
    limit_ = kInlineCapacity - 1 < maxLength_ ? kInlineCapacity - 1 : maxLength_;
}

inline void CEventParams::internal_add(const char *bytes, size_t count) {
    if (count > room()) {
        appendBeyondRoom(bytes, count);
        return;
    }
    memcpy(textEnd(), bytes, count);
    length_ += count;
}

inline void CEventParams::addIntParam(int32_t value) {
    if (stopped_) return;
    const Separator separator = separatorFor(false);
    // The room for the longest value and a separator, tested as one constant.
    if (room() < 1 + kMaxDecimalLength) {
        addIntParamBeyondRoom(value);
    } else {
        char *out = textEnd();
        separator.writeAt(out);
        length_ += separator.length + FormatDecimal(value, out + separator.length);
    }
    hasFields_ = true;
}

// The text is measured no further than the room left after the separator. One that reaches
// the room's end may be longer: it is measured again, as far as the extent allows, on its
// way to a larger block.
inline void CEventParams::addStringParam(const char *text, bool listContinuation) {
    if (stopped_ || text == nullptr) return;
    const Separator separator = separatorFor(listContinuation);
    const size_t room = this->room();
    if (room > separator.length) {
        const size_t textRoom = room - separator.length;
        const size_t length = strnlen(text, textRoom);
        if (length < textRoom) {
            char *out = textEnd();
            separator.writeAt(out);
            memcpy(out + separator.length, text, length);
            length_ += separator.length + length;
            hasFields_ = true;
            return;
        }
    }
    addTextBeyondRoom(text, separator);
    hasFields_ = true;
}

// The text is measured while it is copied, whole 16-byte steps up to the one that holds its
// terminator, which may write all N bytes: where the room holds the separator and the whole
// buffer, nothing more is tested. Nearer the limit, see addBufferTextNearLimit. (The hint
// that the room is there keeps the compiler from laying the copy out of the straight path.)
template <size_t N>
inline void CEventParams::addBufferStringParam(const char (&buffer)[N], bool listContinuation) {
    if (stopped_) return;
    const Separator separator = separatorFor(listContinuation);
    if (__builtin_expect(room() >= separator.length + N, 1)) {
        char *out = textEnd();
        separator.writeAt(out);
        length_ += separator.length + CopyBufferText(out + separator.length, buffer);
    } else {
        addBufferTextNearLimit(buffer, N, separator);
    }
    hasFields_ = true;
}

#endif
