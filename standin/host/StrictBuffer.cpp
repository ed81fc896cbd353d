// Bounded, whole-buffer writes of host outputs.
#include "StrictBuffer.h"

#include <algorithm>
#include <cstring>

namespace standin {

// The whole buffer is scribbled first and the text and terminator go on top: size 5 with "ab"
// leaves 'a', 'b', 0 and two scribble bytes.
size_t WriteTerminated(char *dst, size_t size, const std::string &text) {
    if (dst == nullptr || size == 0) return 0;
    const size_t n = std::min(text.size(), size - 1);
    std::memset(dst, kScribbleByte, size);
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
    return n;
}

size_t WriteUnterminated(char *dst, size_t size, const std::string &text) {
    if (dst == nullptr || size == 0) return 0;
    // No byte is held back for a terminator, so a text of size bytes or more leaves no scribble.
    const size_t n = std::min(text.size(), size);
    std::memset(dst, kScribbleByte, size);
    std::memcpy(dst, text.data(), n);
    return n;
}

}  // namespace standin
