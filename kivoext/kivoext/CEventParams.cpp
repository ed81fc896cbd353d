// The event message builder beyond its room: growth out of the builder's own storage into a
// heap block of at least the needed length plus 256 bytes, and at least twice the block
// before; integer lists. A failed allocation leaves the text as it was and marks the builder
// failed; a piece past a one-message builder's extent marks it too long.
#include "CEventParams.h"

#include <algorithm>

#include "AddinAllocation.h"

namespace {

constexpr size_t kGrowthSlack = 256;

static_assert(EventHeader::kSize <= CEventParams::kInlineCapacity,
              "the header always fits the builder's own storage");
static_assert(EventHeader(65535).length == EventHeader::kSize, "the longest header fits exactly");

}  // namespace

void CEventParams::releaseBlock() {
    AddinFree(text_);
}

void CEventParams::setStorage(char *text, size_t capacity) {
    text_ = text;
    capacity_ = capacity;
    limit_ = capacity - 1 < maxLength_ ? capacity - 1 : maxLength_;
}

bool CEventParams::reserve(size_t length) {
    if (capacity_ > length) return true;
    if (length > SIZE_MAX - kGrowthSlack) return false;
    size_t capacity = length + kGrowthSlack;
    if (capacity_ <= SIZE_MAX / 2 && capacity < 2 * capacity_) capacity = 2 * capacity_;
    char *block = static_cast<char *>(AddinMalloc(capacity));
    if (block == nullptr) return false;
    memcpy(block, text_, length_);
    if (text_ != inline_) AddinFree(text_);
    setStorage(block, capacity);
    return true;
}

void CEventParams::appendBeyondRoom(const char *bytes, size_t count) {
    if (count > maxLength_ - length_) {
        tooLong_ = true;
        stopped_ = true;
        return;
    }
    if (!reserve(length_ + count)) {
        failed_ = true;
        return;
    }
    memcpy(textEnd(), bytes, count);
    length_ += count;
}

void CEventParams::addIntParamBeyondRoom(int32_t value) {
    const Separator separator = separatorFor(false);
    char field[2 + kMaxDecimalLength];
    separator.writeAt(field);
    internal_add(field, separator.length + FormatDecimal(value, field + separator.length));
}

// The separator and the text are two appends: a separator that fits is kept when the text
// cannot get its memory, as a text that fits is when its separator could not. The text is
// measured one byte past the most the extent leaves it.
void CEventParams::addTextBeyondRoom(const char *text, Separator separator) {
    internal_add(separator.bytes(), separator.length);
    if (stopped_) return;
    internal_add(text, strnlen(text, maxLength_ - length_ + 1));
}

// Copied in place while the step that holds the terminator fits the room, as near the limit
// as that is (a long list's entries, appended one after the other, meet the limit of every
// block they grow through); a text whose step would pass the room is appended as any other.
void CEventParams::addBufferTextNearLimit(const char *buffer, size_t size, Separator separator) {
    const size_t room = this->room();
    if (room > separator.length) {
        char *out = textEnd();
        separator.writeAt(out);
        const size_t textRoom = room - separator.length;
        const size_t length = CopyBufferTextWithin(out + separator.length, textRoom, buffer, size);
        if (length < textRoom) {
            length_ += separator.length + length;
            return;
        }
    }
    addTextBeyondRoom(buffer, separator);
}

// Measures the whole list first and grows once, then writes every value in place: the text
// is the same as appending value by value, at a cost linear in the number of values. A list
// that would take a one-message builder past its extent is measured only that far.
void CEventParams::addIntVector(const int32_t *values, size_t count, const char *separator) {
    if (stopped_) return;
    if (values == nullptr) count = 0;
    if (separator == nullptr) separator = "";
    const size_t separatorLength = strlen(separator);
    const bool hadFields = hasFields_;
    hasFields_ = true;

    // The separators first, then the values' digits a block at a time, as long as the text
    // stays within its extent.
    constexpr size_t kBlock = 256;
    const size_t available = maxLength_ - length_;
    size_t needed = hadFields ? 1 : 0;
    bool tooLong = needed > available;
    if (count > 1 && !tooLong) {
        tooLong = separatorLength > (available - needed) / (count - 1);
        needed += (count - 1) * separatorLength;
    }
    for (size_t i = 0; i < count && !tooLong;) {
        const size_t blockEnd = count - i > kBlock ? i + kBlock : count;
        for (; i < blockEnd; ++i) needed += DecimalLength(values[i]);
        tooLong = needed > available;
    }
    if (tooLong) {
        tooLong_ = true;
        stopped_ = true;
        return;
    }
    if (!reserve(length_ + needed)) {
        failed_ = true;
        return;
    }

    // Written from the last value back to the first, each ending where the one after it
    // starts: no value is measured twice.
    char *const start = textEnd();
    char *out = start + needed;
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
    if (hadFields) *--out = ',';
    length_ += needed;
}
