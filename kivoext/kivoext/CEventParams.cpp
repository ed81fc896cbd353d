// The event message builder, past its fast paths: growth out of the builder's own storage
// into a heap block of at least the needed length plus 256 bytes, and at least twice the
// block before; integer lists. A failed allocation leaves the text as it was and marks the
// builder failed; a piece past a one-message builder's extent marks it too long.
#include "CEventParams.h"

#include "AddinAllocation.h"

namespace {

constexpr size_t kGrowthSlack = 256;

static_assert(EventHeader::kSize <= CEventParams::kInlineCapacity,
              "the header always fits the builder's own storage");
static_assert(sizeof "[[event:65535]];" - 1 == EventHeader::kSize, "the longest header fits");

}  // namespace

void CEventParams::releaseBlock() {
    AddinFree(text_);
}

void CEventParams::setStorage(char *text, size_t capacity) {
    text_ = text;
    capacity_ = capacity;
    end_ = capacity - 1 < longest_ ? capacity - 1 : longest_;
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

void CEventParams::appendGrowing(const char *bytes, size_t count) {
    if (count > longest_ - length_) {
        tooLong_ = true;
        stopped_ = true;
        return;
    }
    if (!reserve(length_ + count)) {
        failed_ = true;
        return;
    }
    memcpy(text_ + length_, bytes, count);
    length_ += count;
}

void CEventParams::addIntParamGrowing(int32_t value) {
    char field[1 + kMaxDecimalLength];
    size_t length = 0;
    if (hasFields_) field[length++] = ',';
    length += FormatDecimal(value, field + length);
    internal_add(field, length);
}

// The separator and the text are two appends: a separator that fits is kept when the text
// cannot get its memory, as a text that fits is when its separator could not. The text is
// measured one byte past the most the extent leaves it.
void CEventParams::addStringParamGrowing(const char *text, size_t separator) {
    internal_add(separator == 2 ? "**" : ",", separator);
    if (stopped_) return;
    internal_add(text, strnlen(text, longest_ - length_ + 1));
}

// A buffer's text where the storage has no room for the whole buffer: copied in place where
// it fits, else appended as a longer text is. As in addStringParam, both separator bytes are
// written first; a text that is not copied leaves them past the text, where they are not kept.
// The caller marks the field.
void CEventParams::addBufferStringParamNearEnd(const char *buffer, size_t size, size_t separator) {
    const size_t free = freeBytes();
    if (free > separator) {
        char *out = text_ + length_;
        out[0] = separator == 2 ? '*' : ',';
        out[1] = '*';
        const size_t room = free - separator;
        const size_t length = CopyBufferTextWithin(out + separator, room, buffer, size);
        if (length < room) {
            length_ += separator + length;
            return;
        }
    }
    addStringParamGrowing(buffer, separator);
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
    const size_t available = longest_ - length_;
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
    char *const start = text_ + length_;
    char *out = start + needed;
    for (size_t i = count; i-- > 1;) {
        out = WriteDecimalBefore(values[i], out);
        if (separatorLength == 1) {
            *--out = *separator;
        } else {
            out -= separatorLength;
            memcpy(out, separator, separatorLength);
        }
    }
    if (count > 0) out = WriteDecimalBefore(values[0], out);
    if (hadFields) *--out = ',';
    length_ += needed;
}
