// Turns one message, exactly the bytes put on "MQ$KIVO", into its named, typed fields.
//
// The add-ins do not escape commas or "**" inside texts. When a message has more
// comma-separated pieces than its event has fields, the extra commas belong to its texts:
// a reading gives every text one or more neighbouring pieces and every other field exactly
// one piece, which must be in that field's form. The message is decoded when exactly one
// reading fits, and reported as ambiguous when several do (two paths with commas, say).
// So an event with one text always decodes, by the fixed count of its other fields.
//
// What the add-ins can never send is refused with an error of its own: an event id over
// 65535, an event message over 65535 bytes, a hook event message over 255 bytes.
#ifndef KIVO_CONTRACT_MESSAGEDECODER_H
#define KIVO_CONTRACT_MESSAGEDECODER_H

#include <string_view>

#include "DecodedMessage.h"

namespace contract {

DecodeResult DecodeMessage(std::string_view bytes);

}  // namespace contract

#endif
