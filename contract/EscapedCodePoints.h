// Which code points the --text form escapes: a table generated from the Unicode character
// database (EscapedCodePoints.cpp, by make_escaped_code_points.py).
#ifndef KIVO_CONTRACT_ESCAPEDCODEPOINTS_H
#define KIVO_CONTRACT_ESCAPEDCODEPOINTS_H

#include <stdint.h>

namespace contract {

// Whether a code point is shown as an escape in the --text form (TextForm.h says which).
bool EscapedInText(uint32_t code);

// The version of the Unicode character database the table was made from ("14.0.0").
const char *EscapedCodePointsUnicodeVersion();

}  // namespace contract

#endif
