// Writes a message from its fields, as the add-ins write it: the inverse of DecodeMessage
// for every message that decodes. For tests and sample messages.
#ifndef KIVO_CONTRACT_MESSAGEENCODER_H
#define KIVO_CONTRACT_MESSAGEENCODER_H

#include <string>

#include "DecodedMessage.h"

namespace contract {

// The message's bytes: its header, then each field in its kind's form, separated by
// commas. A note ID is written as "%d" writes the 32-bit ID, as the add-ins do.
std::string EncodeMessage(const DecodedMessage &message);

}  // namespace contract

#endif
