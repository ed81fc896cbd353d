// A decoded message as one line of JSON:
//   {"event":24,"operation":"NSFDbDeleteNotes","fields":{"path":"apps\\orders.nsf",...}}
// ("dbhookevent" in place of "event" for a hook event). Integers, hexadecimal ones too, are
// JSON numbers, flags are booleans, text lists arrays of strings and ID lists arrays of
// numbers. Texts are the message's bytes: valid UTF-8 is kept as it is, and every byte
// that is not part of valid UTF-8 becomes U+FFFD, so the output is always valid JSON.
#ifndef KIVO_CONTRACT_TOOL_JSONFORM_H
#define KIVO_CONTRACT_TOOL_JSONFORM_H

#include <string>

#include "DecodedMessage.h"

namespace contract {

std::string JsonLine(const DecodedMessage &message);

}  // namespace contract

#endif
