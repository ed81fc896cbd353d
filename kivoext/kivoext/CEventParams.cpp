// The event message builder beyond its room: growth out of the builder's own storage into a
// heap block, texts that reach the room's end, and integer lists, which are measured whole
// before they are written.
#include "CEventParams.h"

#include <algorithm>

#include "AddinAllocation.h"

namespace {

constexpr size_t kGrowthSlack = 256;

static_assert(EventHeader::kSize <= CEventParams::kInlineCapacity,
              "the header always fits the builder's own storage");
static_assert(EventHeader(65535).length == EventHeader::kSize, "the longest header fits exactly");
static_assert(CEventParams::kInlineCapacity <= CEventParams::kMaxLength + 1,
              "the builder's own storage holds no more than one message");

}  // namespace

// The one release: a heap block, never the builder's own storage.
void CEventParams::releaseBlock() {
    if (text_ != inline_) AddinFree(text_);
}

bool CEventParams::grow(size_t count) {
    const size_t length = getLength();
    if (count > kMaxLength - length) {
        leaveOut();
        return false;
    }
    const size_t needed = length + count;
    const size_t capacity =
        std::min(std::max(needed + kGrowthSlack, 2 * getCapacity()), kMaxLength + 1);
    char *block = static_cast<char *>(AddinMalloc(capacity));
    if (block == nullptr) {
        leaveOut();
        return false;
    }
    memcpy(block, text_, length);
    releaseBlock();
    setStorage(block, capacity, length);
    return true;
}

bool CEventParams::makeRoomForInt(Separator separator, int32_t value) {
    return makeRoom(separator.length + DecimalLength(value));
}

// As far as one message leaves the field, and one byte more: a longer text shows as too long
// without being measured whole.
size_t CEventParams::measureBeyondRoom(const char *text, size_t measured,
                                       Separator separator) const {
    const size_t most = kMaxLength - getLength();
    if (separator.length + measured > most) return measured;
    return measured + strnlen(text + measured, most - separator.length - measured + 1);
}

void CEventParams::addBufferTextBeyondRoom(const char *buffer, size_t size, Separator separator) {
    const size_t length = strnlen(buffer, size);
    if (makeRoom(separator.length + length)) internal_add(separator, buffer, length);
}

// Measures the whole list first and grows once, then writes every value in place: the text
// is the same as appending value by value, at a cost linear in the number of values. A list
// longer than one message allows is measured only that far.
void CEventParams::addIntVector(const int32_t *values, size_t count, const char *separator) {
    if (stopped_) return;
    if (values == nullptr) count = 0;
    if (separator == nullptr) separator = "";
    const size_t most = kMaxLength - getLength();
    // Every value takes a digit at least, so a list of more values than the message has bytes
    // left is too long unmeasured.
    if (count > most) {
        leaveOut();
        return;
    }
    // The separator is the add-in's own literal, measured by strlen, which the compiler folds
    // to the literal's length where it inlines the list's field, so that the loop below is
    // made for it (it does not fold strnlen: event 24 then took 3 instructions more per ID).
    // Capped at one message and a byte, too long all the same, so that no sum here overflows.
    static_assert((kMaxLength + 1) * (kMaxLength + 1) <= SIZE_MAX / 2,
                  "the separators of the longest list, capped, sum without overflow");
    const size_t separatorLength = std::min(strlen(separator), kMaxLength + 1);
    size_t needed = (hasFields_ ? 1 : 0) + (count > 1 ? (count - 1) * separatorLength : 0);
    // The digits a block at a time, as long as the list stays within the message.
    constexpr size_t kBlock = 256;
    for (size_t i = 0; i < count && needed <= most;) {
        const size_t blockEnd = count - i > kBlock ? i + kBlock : count;
        for (; i < blockEnd; ++i) needed += DecimalLength(values[i]);
    }
    if (!makeRoom(needed)) return;

    // Written from the last value back to the first, each ending where the one after it
    // starts: no value is measured twice.
    char *out = end_ + needed;
    for (size_t i = count; i-- > 1;) {
        out = WriteDecimalBefore(values[i], out);
        if (separatorLength == 1) {
            *--out = *separator;
        } else {
            out -= separatorLength;
            std::copy_n(separator, separatorLength, out);
        }
    }
    if (count > 0) out = WriteDecimalBefore(values[0], out);
    if (hasFields_) *--out = ',';
    end_ += needed;
    hasFields_ = true;
}
