// Reading one field's text as its kind, in exactly the forms the add-ins write.
#ifndef KIVO_CONTRACT_FIELDPARSING_H
#define KIVO_CONTRACT_FIELDPARSING_H

#include <string>
#include <string_view>

#include "DecodedMessage.h"

namespace contract {

// Fills `value` from the field's bytes; false when the text is not in the kind's form (a
// free text is always read).
bool ParseField(FieldKind kind, std::string_view text, FieldValue &value);

// Why the text is not a field of this kind, for the decoder's problem.
std::string MisfitProblem(FieldKind kind, std::string_view text);

// Decimal "%d" of a signed 32-bit value: "0", or an optional "-" and digits without a
// leading zero, within range ("-0" is never written).
bool ParseInt32(std::string_view text, int64_t &value);
// Decimal 0 to 65535, no sign, no leading zero.
bool ParseUint16(std::string_view text, int64_t &value);

// The form the hexadecimal kinds are written in: lower case, no prefix, no leading zeros.
std::string LowerHex(int64_t value);

}  // namespace contract

#endif
