// Well-formed UTF-8, byte by byte, as Unicode defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
#include "Utf8.h"

namespace contract {

Utf8Step NextUtf8(std::string_view bytes) {
    const unsigned char lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {1, true};
    size_t following = 0;
    // The range of the byte after the lead; every later one is 0x80 to 0xbf.
    unsigned char low = 0x80, high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        following = 1;
    } else if (lead == 0xe0) {
        following = 2;
        low = 0xa0;
    } else if (lead == 0xed) {
        following = 2;
        high = 0x9f;
    } else if (lead >= 0xe1 && lead <= 0xef) {
        following = 2;
    } else if (lead == 0xf0) {
        following = 3;
        low = 0x90;
    } else if (lead == 0xf4) {
        following = 3;
        high = 0x8f;
    } else if (lead >= 0xf1 && lead <= 0xf3) {
        following = 3;
    } else {
        return {1, false};
    }
    for (size_t i = 1; i <= following; ++i) {
        if (i >= bytes.size()) return {i, false};
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < low || c > high) return {i, false};
        low = 0x80;
        high = 0xbf;
    }
    return {following + 1, true};
}

uint32_t CodePointOf(std::string_view sequence) {
    const unsigned char lead = static_cast<unsigned char>(sequence[0]);
    // The lead byte keeps 7, 5, 4 or 3 bits for sequences of 1 to 4 bytes.
    static const unsigned char kLeadMasks[] = {0x7f, 0x1f, 0x0f, 0x07};
    uint32_t code = lead & kLeadMasks[sequence.size() - 1];
    for (size_t i = 1; i < sequence.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3f);
    return code;
}

}  // namespace contract
