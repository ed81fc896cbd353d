// A text built piece by piece in a fixed buffer of the caller's, handed out terminated: a
// piece that does not fit in whole is left out and marks the text cut, since a cut field
// would give the Kivo task a wrong note ID or flags. A byte of the buffer always stays for
// the terminator. A text is measured no further than the buffer's room, so a longer one
// costs no more than the buffer.
#ifndef KIVO_KIVOHOOK_BOUNDEDTEXT_H
#define KIVO_KIVOHOOK_BOUNDEDTEXT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "DecimalFormat.h"
#include "HexFormat.h"

class BoundedText {
public:
    BoundedText(char *buffer, size_t size) : buffer_(buffer), size_(size) {}

    void add(const char *bytes, size_t count) {
        if (cut_ || count >= size_ - length_) {
            cut_ = true;
            return;
        }
        memcpy(buffer_ + length_, bytes, count);
        length_ += count;
    }
    void addText(const char *text) {
        if (!cut_) add(text, strnlen(text, size_ - length_));
    }
    // A text of the program's own, of a length known where it is written.
    template <size_t N>
    void addLiteral(const char (&text)[N]) {
        add(text, N - 1);
    }
    void addChar(char c) { add(&c, 1); }
    void addDecimal(int32_t value) {
        if (fitsInPlace(kMaxDecimalLength)) {
            length_ += FormatDecimal(value, buffer_ + length_);
            return;
        }
        char digits[kMaxDecimalLength];
        add(digits, FormatDecimal(value, digits));
    }
    // Lower-case hexadecimal, no prefix, no leading zeros.
    void addHex(uint32_t value) {
        if (fitsInPlace(kMaxHexLength)) {
            length_ += FormatHex(value, buffer_ + length_);
            return;
        }
        char digits[kMaxHexLength];
        add(digits, FormatHex(value, digits));
    }

    bool cut() const { return cut_; }
    size_t length() const { return length_; }
    const char *text() {
        buffer_[length_] = '\0';
        return buffer_;
    }

private:
    // A piece of up to `most` bytes can be written straight into the buffer.
    bool fitsInPlace(size_t most) const { return !cut_ && most < size_ - length_; }

    char *buffer_;
    size_t size_;
    size_t length_ = 0;
    bool cut_ = false;
};

#endif
