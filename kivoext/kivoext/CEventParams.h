// The event message builder: "[[event:ID]];" followed by comma-separated fields, at most one
// queue message long. The text starts in storage inside the builder, which holds every
// message short of long texts and lists; a longer one moves to a heap block that the builder
// alone allocates and releases. A piece that would take the text past one message, or that
// finds no memory, stops the builder: it appends nothing more and its message is never sent.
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

// Where the text is, as nginx writes a buffer: it starts at text_ and ends at end_, the next
// byte to write; last_ is the storage's last byte, where the terminator of the longest text
// the storage holds goes. room() = last_ - end_ is what an append may write in place; one that
// needs more grows the storage first, never past kMaxLength + 1 bytes, so the text is at most
// one message long wherever it stands. Invariant: text_ <= end_ <= last_, and last_ is inside
// the storage, so close() may always write the terminator at end_.
class CEventParams {
public:
    // Bytes of the storage inside the builder, terminator included.
    static constexpr size_t kInlineCapacity = 1024;
    // The longest text: what one queue message carries.
    static constexpr size_t kMaxLength = kMaxQueueMessageLength;

    explicit CEventParams(WORD eventId) : CEventParams(EventHeader(eventId)) {}
    explicit CEventParams(const EventHeader &header);
    ~CEventParams() { releaseBlock(); }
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

    // Ends the building and hands out the text, terminated.
    const char *close() {
        stopped_ = true;
        *end_ = '\0';
        return text_;
    }
    size_t getLength() const { return static_cast<size_t>(end_ - text_); }
    // Bytes of the storage the text is in, terminator included.
    size_t getCapacity() const { return static_cast<size_t>(last_ - text_) + 1; }
    // Closed, or a piece was left out: the field operations append nothing more.
    bool isStopped() const { return stopped_; }
    // A piece was left out, for it would have taken the text past one message or found no
    // memory: the text lacks it and must not be sent.
    bool isIncomplete() const { return incomplete_; }

private:
    // The separator a field starts with: "**" for a list continuation, "," after a field,
    // none before the first.
    struct Separator {
        size_t length;

        // Writes the separator's own bytes, out[0] to out[length - 1], and returns where the
        // field goes. Both separators are one byte repeated, so two stores of it serve either
        // length (for "," the second lands on the first): smaller than a test of which (with
        // the test, events 2 and 5 took 273 and 375 instructions instead of 272 and 374).
        // Every caller has made room for the separator with its field; the tests write each
        // field kind at every room up to the exact end of a heap block, under AddressSanitizer.
        char *writeAt(char *out) const {
            if (length != 0) {
                const char byte = length == 2 ? '*' : ',';
                out[0] = byte;
                out[length - 1] = byte;
            }
            return out + length;
        }
    };
    Separator separatorFor(bool listContinuation) const {
        return {listContinuation ? size_t{2} : hasFields_ ? size_t{1} : size_t{0}};
    }
    // An integer field never continues a list: "," and the longest value.
    static constexpr size_t kIntFieldRoom = 1 + kMaxDecimalLength;

    size_t room() const { return static_cast<size_t>(last_ - end_); }
    // Room for `count` more bytes: there already, or made by growing. False when it cannot be
    // made; the builder is then stopped.
    bool makeRoom(size_t count) { return count <= room() || grow(count); }
    // The one way to grow: a heap block of the length needed plus 256 bytes, or twice the
    // storage, whichever is more (a long list is copied a bounded number of times per byte),
    // but no more than one message and its terminator. Not marked cold: optimised for size,
    // its copy of the text would be a `rep movsb` (a mail to 100 recipients then took 231
    // instructions per recipient instead of 204).
    bool grow(size_t count);
    // Leaves the piece out: the builder stops, incomplete.
    void leaveOut() {
        incomplete_ = true;
        stopped_ = true;
    }
    // The one in-place append of a text field: the separator, then `length` bytes, for which
    // the room is there.
    void internal_add(Separator separator, const char *text, size_t length);
    // Room for an integer field near the storage's end, where it is measured: out of line,
    // so that the in-place write stays small enough to be inlined where fields are added.
    __attribute__((cold)) bool makeRoomForInt(Separator separator, int32_t value);
    // A text that reaches the room's end after `measured` bytes, measured on.
    __attribute__((cold)) size_t measureBeyondRoom(const char *text, size_t measured,
                                                   Separator separator) const;
    // A buffer's text where the room does not hold the whole buffer: measured, then written
    // as any other text.
    __attribute__((cold)) void addBufferTextBeyondRoom(const char *buffer, size_t size,
                                                       Separator separator);
    void setStorage(char *text, size_t capacity, size_t length);
    void releaseBlock();

    char *text_;
    char *end_;
    char *last_;
    // Closed, or a piece left out.
    bool stopped_ = false;
    bool hasFields_ = false;
    bool incomplete_ = false;
    char inline_[kInlineCapacity];
};

// The header is copied whole, its unused bytes with it: text past the end is never read.
inline CEventParams::CEventParams(const EventHeader &header) {
    memcpy(inline_, header.text, EventHeader::kSize);
    setStorage(inline_, kInlineCapacity, header.length);
}

// The only place the storage's ends are set.
inline void CEventParams::setStorage(char *text, size_t capacity, size_t length) {
    text_ = text;
    end_ = text + length;
    last_ = text + capacity - 1;
}

inline void CEventParams::internal_add(Separator separator, const char *text, size_t length) {
    char *out = separator.writeAt(end_);
    memcpy(out, text, length);
    end_ = out + length;
}

// The field operations below, once past the stopped test, end by setting hasFields_ on
// every path, the one that left the piece out too (the builder is then stopped and writes no
// separator again): the flag is stored last whatever the path, so the compiler knows the
// next field's separator without reading it (event 2 took 10 instructions more without).

// Measured only near the storage's end, where the room for the longest field is tested as
// one constant.
inline void CEventParams::addIntParam(int32_t value) {
    if (stopped_) return;
    const Separator separator = separatorFor(false);
    if (room() >= kIntFieldRoom || makeRoomForInt(separator, value)) {
        char *out = separator.writeAt(end_);
        end_ = out + FormatDecimal(value, out);
    }
    hasFields_ = true;
}

// The text is measured once: as far as the room after the separator reaches, and on past it
// only when it reaches that far.
inline void CEventParams::addStringParam(const char *text, bool listContinuation) {
    if (stopped_ || text == nullptr) return;
    const Separator separator = separatorFor(listContinuation);
    const size_t room = this->room();
    size_t length = room > separator.length ? strnlen(text, room - separator.length) : 0;
    const bool inRoom = separator.length + length < room;
    if (!inRoom) length = measureBeyondRoom(text, length, separator);
    if (inRoom || makeRoom(separator.length + length)) internal_add(separator, text, length);
    hasFields_ = true;
}

// The copy measures the text on the way and may write all N bytes (BufferText.h): in place
// where the room holds the separator and the whole buffer. Nearer the room's end the text is
// appended as any other. (The hint keeps the compiler from laying the copy out of the
// straight path.)
template <size_t N>
inline void CEventParams::addBufferStringParam(const char (&buffer)[N], bool listContinuation) {
    if (stopped_) return;
    const Separator separator = separatorFor(listContinuation);
    if (__builtin_expect(room() < separator.length + N, 0)) {
        addBufferTextBeyondRoom(buffer, N, separator);
    } else {
        char *out = separator.writeAt(end_);
        end_ = out + CopyBufferText(out, buffer);
    }
    hasFields_ = true;
}

#endif
