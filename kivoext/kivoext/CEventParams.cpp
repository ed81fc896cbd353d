// The event message builder. The text starts in the builder's own storage; a text that
// outgrows it moves to a heap block of at least the needed length plus 256 bytes, and at
// least twice the block before. A failed allocation leaves the text as it was and marks
// the builder failed.
#include "CEventParams.h"

#include <string.h>

#include "AddinAllocation.h"
#include "DecimalFormat.h"

namespace {

constexpr size_t kGrowthSlack = 256;
constexpr char kHeaderStart[] = "[[event:";
constexpr char kHeaderEnd[] = "]];";
constexpr char kFieldSeparator[] = ",";
constexpr char kListJoin[] = "**";

static_assert(sizeof kHeaderStart - 1 + kMaxDecimalLength + sizeof kHeaderEnd <=
                  CEventParams::kInlineCapacity,
              "the header always fits the builder's own storage");

}  // namespace

CEventParams::CEventParams(WORD eventId)
    : eventId_(eventId), text_(inline_), capacity_(kInlineCapacity) {
    char *out = text_;
    memcpy(out, kHeaderStart, sizeof kHeaderStart - 1);
    out += sizeof kHeaderStart - 1;
    out += FormatDecimal(static_cast<int32_t>(eventId_), out);
    memcpy(out, kHeaderEnd, sizeof kHeaderEnd);  // with its terminator
    length_ = static_cast<size_t>(out - text_) + sizeof kHeaderEnd - 1;
}

CEventParams::~CEventParams() {
    if (text_ != inline_) AddinFree(text_);
}

bool CEventParams::reserve(size_t length) {
    if (capacity_ > length) return true;
    if (length > SIZE_MAX - kGrowthSlack) return false;
    size_t capacity = length + kGrowthSlack;
    if (capacity_ <= SIZE_MAX / 2 && capacity < 2 * capacity_) capacity = 2 * capacity_;
    char *block = static_cast<char *>(AddinMalloc(capacity));
    if (block == nullptr) return false;
    memcpy(block, text_, length_ + 1);
    if (text_ != inline_) AddinFree(text_);
    text_ = block;
    capacity_ = capacity;
    return true;
}

void CEventParams::appendBytes(const char *bytes, size_t count) {
    if (count > SIZE_MAX - length_ || !reserve(length_ + count)) {
        failed_ = true;
        return;
    }
    memcpy(text_ + length_, bytes, count);
    length_ += count;
    text_[length_] = '\0';
}

void CEventParams::internal_add(const char *text) {
    if (text == nullptr) return;
    appendBytes(text, strlen(text));
}

void CEventParams::addIntParam(int32_t value) {
    if (closed_) return;
    char field[1 + kMaxDecimalLength];
    size_t length = 0;
    if (hasFields_) field[length++] = ',';
    length += FormatDecimal(value, field + length);
    appendBytes(field, length);
    hasFields_ = true;
}

void CEventParams::addStringParam(const char *text, bool listContinuation) {
    if (closed_ || text == nullptr) return;
    if (listContinuation) {
        appendBytes(kListJoin, sizeof kListJoin - 1);
    } else if (hasFields_) {
        appendBytes(kFieldSeparator, sizeof kFieldSeparator - 1);
    }
    internal_add(text);
    hasFields_ = true;
}

// Measures the whole list first and grows once, then writes every value in place: the text
// is the same as appending value by value, at a cost linear in the number of values.
void CEventParams::addIntVector(const int32_t *values, size_t count, const char *separator) {
    if (closed_) return;
    if (values == nullptr) count = 0;
    if (separator == nullptr) separator = "";
    const size_t separatorLength = strlen(separator);

    size_t needed = hasFields_ ? 1 : 0;
    bool tooLong = false;
    for (size_t i = 0; i < count && !tooLong; ++i) {
        const size_t piece = DecimalLength(values[i]) + (i > 0 ? separatorLength : 0);
        tooLong = piece > SIZE_MAX - needed;
        needed += piece;
    }
    const bool hadFields = hasFields_;
    hasFields_ = true;
    if (tooLong || needed > SIZE_MAX - length_ || !reserve(length_ + needed)) {
        failed_ = true;
        return;
    }

    char *out = text_ + length_;
    if (hadFields) *out++ = ',';
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            memcpy(out, separator, separatorLength);
            out += separatorLength;
        }
        out += FormatDecimal(values[i], out);
    }
    length_ += needed;
    text_[length_] = '\0';
}

const char *CEventParams::close() {
    closed_ = true;
    return text_;
}
