// Reads a fuzz input front to back as little-endian numbers; past its end every value is
// 0, so any input, however short, decodes to something.
#ifndef KIVO_FUZZ_FUZZINPUT_H
#define KIVO_FUZZ_FUZZINPUT_H

#include <stddef.h>
#include <stdint.h>

class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool atEnd() const { return pos_ >= size_; }
    size_t remaining() const { return atEnd() ? 0 : size_ - pos_; }
    uint8_t byte() { return atEnd() ? 0 : data_[pos_++]; }
    uint16_t u16() {
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | (byte() << 8));
    }
    uint32_t u24() {
        const uint32_t low = u16();
        return low | (static_cast<uint32_t>(byte()) << 16);
    }
    uint32_t u32() {
        const uint32_t low = u16();
        return low | (static_cast<uint32_t>(u16()) << 16);
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

#endif
