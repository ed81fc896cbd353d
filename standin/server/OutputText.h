// How the stand-in server writes bytes and statuses in its output.
#ifndef KIVO_STANDIN_SERVER_OUTPUTTEXT_H
#define KIVO_STANDIN_SERVER_OUTPUTTEXT_H

#include <stddef.h>

#include <string>

#include "notesapi.h"

// Bytes 0x20 to 0x7e as they are (backslashes too, so paths stay readable), every other
// byte as \xNN with lower-case hex digits.
std::string PrintableBytes(const char *data, size_t length);
inline std::string PrintableBytes(const std::string &text) {
    return PrintableBytes(text.data(), text.size());
}

// A status in decimal, with its hexadecimal form after any value but 0 and 725.
std::string StatusText(STATUS status);

#endif
