// The event message builder. Growing always allocates the needed length plus 256 bytes
// and copies; a failed allocation leaves the text as it was and marks the builder failed.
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

}  // namespace

CEventParams::CEventParams(WORD eventId) : eventId_(eventId) {
    char id[kMaxDecimalLength + 1];
    id[FormatDecimal(static_cast<int32_t>(eventId_), id)] = '\0';
    internal_add(kHeaderStart);
    internal_add(id);
    internal_add(kHeaderEnd);
}

CEventParams::~CEventParams() {
    AddinFree(text_);
}

bool CEventParams::reserve(size_t length) {
    if (text_ != nullptr && capacity_ >= length + 1) return true;
    if (length > SIZE_MAX - kGrowthSlack) return false;
    const size_t capacity = length + kGrowthSlack;
    char *block = static_cast<char *>(AddinMalloc(capacity));
    if (block == nullptr) return false;
    block[0] = '\0';
    if (text_ != nullptr) memcpy(block, text_, length_ + 1);
    AddinFree(text_);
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
        internal_add(kListJoin);
    } else if (hasFields_) {
        internal_add(kFieldSeparator);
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
