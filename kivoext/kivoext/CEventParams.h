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
#include "MessageLimit.h"
#include "notesapi.h"

// The header of an event's message, "[[event:<id>]];", written once for its event id (at
// compile time for the rows of the hook table), so that a builder starts with one copy.
struct EventHeader {
    // "[[event:65535]];" is the longest.
    static constexpr size_t kSize = 16;

    constexpr explicit EventHeader(WORD eventId) : text{}, length(0) {
        const char open[] = "[[event:";
        for (size_t i = 0; i + 1 < sizeof open; ++i) text[length++] = open[i];
        char digits[5] = {};
        size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + eventId % 10);
            eventId = static_cast<WORD>(eventId / 10);
        } while (eventId != 0);
        while (count > 0) text[length++] = digits[--count];
        text[length++] = ']';
        text[length++] = ']';
        text[length++] = ';';
    }

    char text[kSize];
    size_t length;
};

class CEventParams {
public:
    // Bytes of text, terminator included, the builder holds without allocating.
    static constexpr size_t kInlineCapacity = 1024;

    // How long the text may grow: without end, or as far as one queue message carries
    // (kMaxQueueMessageLength bytes), which is how dispatch builds every event's message.
    enum class Extent { Unbounded, OneMessage };

    explicit CEventParams(WORD eventId, Extent extent = Extent::Unbounded)
        : CEventParams(EventHeader(eventId), extent) {}
    CEventParams(const EventHeader &header, Extent extent);
    ~CEventParams() {
        if (text_ != inline_) releaseBlock();
    }
    CEventParams(const CEventParams &) = delete;
    CEventParams &operator=(const CEventParams &) = delete;

    // Field operations: each appends one field (a text-list continuation joins the previous
    // one with "**"); on a closed builder they do nothing.
    void addIntParam(int32_t value);
    void addStringParam(const char *text, bool listContinuation);
    // The same for a text in a fixed buffer of the add-in's own, terminated inside it: the
    // text the lookups and list entries leave in their buffers.
    template <size_t N>
    void addBufferStringParam(const char (&buffer)[N], bool listContinuation = false);
    void addIntVector(const int32_t *values, size_t count, const char *separator);

    // Ends the building and hands out the text, terminated.
    const char *close() {
        stopped_ = true;
        text_[length_] = '\0';
        return text_;
    }
    // Bytes of text without the terminator.
    size_t getLength() const { return length_; }
    size_t getCapacity() const { return capacity_; }
    // Some append could not get memory: the text lacks a piece and must not be sent.
    bool hasFailed() const { return failed_; }
    // The text is no longer than one queue message carries, and no piece was left out for
    // taking a one-message builder past it (nothing is appended after such a piece).
    bool fitsOneMessage() const { return !tooLong_ && length_ <= kMaxQueueMessageLength; }

private:
    // Appends raw bytes, with no separator and no flag change: the building block of the
    // field operations.
    void internal_add(const char *bytes, size_t count);
    // Bytes the text can still take in its storage without passing its extent.
    size_t freeBytes() const { return end_ - length_; }
    // Past the builder's storage or its extent: grows the storage, or marks the builder
    // failed or too long.
    void appendGrowing(const char *bytes, size_t count);
    void addIntParamGrowing(int32_t value);
    void addStringParamGrowing(const char *text, size_t separator);
    void addBufferStringParamNearEnd(const char *buffer, size_t size, size_t separator);
    // Makes room for `length` bytes of text and a terminator. A heap block grows to at least
    // twice its size, so a long list is copied a bounded number of times per byte.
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
    // The length the text may reach in its storage, a terminator left room for, without
    // passing its extent: the appends that need no more are the ones written in place.
    size_t end_;
    size_t capacity_;
    // The longest text this builder keeps; SIZE_MAX / 2 when unbounded.
    size_t longest_;
    char inline_[kInlineCapacity];
};

// The header is copied whole, its unused bytes with it: text past the length is never read.
inline CEventParams::CEventParams(const EventHeader &header, Extent extent)
    : text_(inline_),
      length_(header.length),
      capacity_(kInlineCapacity),
      longest_(extent == Extent::OneMessage ? kMaxQueueMessageLength : SIZE_MAX / 2) {
    memcpy(inline_, header.text, EventHeader::kSize);
    end_ = kInlineCapacity - 1 < longest_ ? kInlineCapacity - 1 : longest_;
}

inline void CEventParams::internal_add(const char *bytes, size_t count) {
    if (count > freeBytes()) {
        appendGrowing(bytes, count);
        return;
    }
    memcpy(text_ + length_, bytes, count);
    length_ += count;
}

inline void CEventParams::addIntParam(int32_t value) {
    if (stopped_) return;
    if (freeBytes() < 1 + kMaxDecimalLength) {
        addIntParamGrowing(value);
    } else {
        char *out = text_ + length_;
        *out = ',';
        out += hasFields_ ? 1 : 0;
        length_ = static_cast<size_t>(out - text_) + FormatDecimal(value, out);
    }
    hasFields_ = true;
}

// The text is measured no further than the storage's free bytes reach; one that does not
// fit there is measured again, as far as the extent allows, on its way to a larger block.
inline void CEventParams::addStringParam(const char *text, bool listContinuation) {
    if (stopped_ || text == nullptr) return;
    const size_t separator = listContinuation ? 2 : hasFields_ ? 1 : 0;
    const size_t free = freeBytes();
    if (free > separator) {
        const size_t room = free - separator;
        const size_t length = strnlen(text, room);
        if (length < room) {
            // Both separator bytes are written whatever the separator: the text overwrites
            // what it does not use, and at least one byte of room is left past the text.
            char *out = text_ + length_;
            out[0] = listContinuation ? '*' : ',';
            out[1] = '*';
            memcpy(out + separator, text, length);
            length_ += separator + length;
            hasFields_ = true;
            return;
        }
    }
    addStringParamGrowing(text, separator);
    hasFields_ = true;
}

// Where the storage has room for the separator and the whole buffer, the text is measured
// while it is copied; nearer its end, see addBufferStringParamNearEnd.
template <size_t N>
inline void CEventParams::addBufferStringParam(const char (&buffer)[N], bool listContinuation) {
    if (stopped_) return;
    const size_t separator = listContinuation ? 2 : hasFields_ ? 1 : 0;
    if (freeBytes() < separator + N) {
        addBufferStringParamNearEnd(buffer, N, separator);
    } else {
        char *out = text_ + length_;
        out[0] = listContinuation ? '*' : ',';
        out[1] = '*';
        length_ += separator + CopyBufferText(out + separator, buffer);
    }
    hasFields_ = true;
}

#endif
