// The copy of a buffer's text at the edges of its 16-byte steps and of the buffer: the length
// is what strnlen gives, the text arrives whole, and nothing past either is touched (the
// buffer and the copy are heap blocks of exactly their size, so AddressSanitizer reports any
// byte past them).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BufferText.h"

namespace {

// Every length from the empty text to a full buffer without a terminator, the bytes after
// the terminator not zero.
template <size_t N>
void CheckEveryLength() {
    for (size_t length = 0; length <= N; ++length) {
        std::unique_ptr<char[]> block(new char[N]);
        std::memset(block.get(), 'y', N);
        for (size_t i = 0; i < length; ++i) block[i] = static_cast<char>('a' + i % 26);
        if (length < N) block[length] = '\0';
        const auto &buffer = *reinterpret_cast<const char(*)[N]>(block.get());
        SCOPED_TRACE(std::to_string(N) + "-byte buffer, text of " + std::to_string(length));
        std::unique_ptr<char[]> out(new char[N]);
        ASSERT_EQ(CopyBufferText(out.get(), buffer), length);
        EXPECT_EQ(std::string(out.get(), length), std::string(block.get(), length));
    }
}

TEST(BufferTextTest, CopiesTheTextUpToItsTerminatorAndNoFurther) {
    CheckEveryLength<1>();
    CheckEveryLength<15>();
    CheckEveryLength<16>();
    CheckEveryLength<33>();  // an item name's buffer
    CheckEveryLength<81>();  // a time text's buffer
    CheckEveryLength<256>();
    CheckEveryLength<259>();  // a sender's buffer
}

}  // namespace
