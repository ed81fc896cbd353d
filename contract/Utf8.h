// Reading texts as UTF-8: the host's texts are bytes and need not be UTF-8, so the JSON and
// text forms keep what is well-formed and mark what is not.
#ifndef KIVO_CONTRACT_UTF8_H
#define KIVO_CONTRACT_UTF8_H

#include <stddef.h>
#include <stdint.h>

#include <string_view>

namespace contract {

struct Utf8Step {
    size_t length;  // bytes taken, at least 1
    bool valid;     // a well-formed sequence; otherwise the longest start of one that breaks off
};

// The next character of `bytes`, which is not empty. A sequence that breaks off is taken
// as far as it was well-formed (its "maximal subpart"), so a reader that shows each such
// step as one U+FFFD agrees with other UTF-8 readers.
Utf8Step NextUtf8(std::string_view bytes);

// The code point of a well-formed sequence (a valid step's bytes).
uint32_t CodePointOf(std::string_view sequence);

}  // namespace contract

#endif
