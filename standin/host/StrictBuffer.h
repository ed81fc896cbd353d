// Writing host outputs into caller buffers over their whole permitted size, so a caller
// that passes a size larger than its buffer is caught by the address sanitizer.
#ifndef KIVO_STANDIN_STRICTBUFFER_H
#define KIVO_STANDIN_STRICTBUFFER_H

#include <cstddef>
#include <string>

namespace standin {

// Written over every byte of an output buffer that carries no data.
constexpr unsigned char kScribbleByte = 0xA5;

// Writes size bytes: text cut to size - 1 bytes, a terminator, scribble after it.
// Returns the number of text bytes written. Writes nothing when size is 0.
size_t WriteTerminated(char *dst, size_t size, const std::string &text);

// Writes size bytes: at most size bytes of text, no terminator, scribble after it.
// Returns the number of text bytes written.
size_t WriteUnterminated(char *dst, size_t size, const std::string &text);

}  // namespace standin

#endif
