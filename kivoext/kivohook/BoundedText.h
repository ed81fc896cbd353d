// A text built piece by piece in a fixed buffer of the caller's, always terminated: a
// piece that does not fit in whole is left out and marks the text cut, since a cut field
// would give the Kivo task a wrong note ID or flags.
#ifndef KIVO_KIVOHOOK_BOUNDEDTEXT_H
#define KIVO_KIVOHOOK_BOUNDEDTEXT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "DecimalFormat.h"

class BoundedText {
public:
    BoundedText(char *buffer, size_t size) : buffer_(buffer), size_(size) { buffer_[0] = '\0'; }

    void add(const char *bytes, size_t count) {
        if (cut_ || count >= size_ - length_) {
            cut_ = true;
            return;
        }
        memcpy(buffer_ + length_, bytes, count);
        length_ += count;
        buffer_[length_] = '\0';
    }
    void addText(const char *text) { add(text, strlen(text)); }
    void addChar(char c) { add(&c, 1); }
    void addDecimal(int32_t value) {
        char digits[kMaxDecimalLength];
        add(digits, FormatDecimal(value, digits));
    }
    // Lower-case hexadecimal, no prefix, no leading zeros.
    void addHex(uint32_t value) {
        char digits[8];
        size_t count = 0;
        do {
            digits[sizeof digits - 1 - count++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        add(digits + sizeof digits - count, count);
    }

    bool cut() const { return cut_; }
    size_t length() const { return length_; }
    const char *text() const { return buffer_; }

private:
    char *buffer_;
    size_t size_;
    size_t length_ = 0;
    bool cut_ = false;
};

#endif
