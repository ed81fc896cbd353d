// How the stand-in server writes bytes and statuses in its output.
#include "OutputText.h"

#include <stdio.h>

// Turns raw bytes and status numbers into printable text; the two functions share no state and do
// not call each other.
std::string PrintableBytes(const char *data, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c <= 0x7e) {
            out += static_cast<char>(c);
        } else {
            // Holds a backslash, an x, two digits and the terminating zero: byte 10 becomes \x0a,
            // four characters and the zero.
            char escaped[5];
            snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

std::string StatusText(STATUS status) {
    std::string text = std::to_string(status);
    if (status != 0 && status != 725) {
        char hex[16];
        snprintf(hex, sizeof hex, " (0x%04x)", static_cast<unsigned>(status));
        text += hex;
    }
    return text;
}
