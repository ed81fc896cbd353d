// Writes a message from its fields' values, as the add-ins write it: the inverse of
// DecodeMessage for every message that decodes. For tests and sample messages.
#ifndef KIVO_CONTRACT_MESSAGEENCODER_H
#define KIVO_CONTRACT_MESSAGEENCODER_H

#include <stdint.h>

#include <string>
#include <vector>

#include "DecodedMessage.h"
#include "MessageContract.h"

namespace contract {

// One field's value to write. Which member is written follows from the kind: `number` for
// the integer kinds (note IDs and hexadecimal ones included), `flag`, `text`, `entries` for
// a text list and `ids` for an ID list.
struct FieldValue {
    int64_t number = 0;
    bool flag = false;
    std::string text;
    std::vector<std::string> entries;
    std::vector<uint32_t> ids;
};

// What to write: a contract, and the value of each of its fields, values[i] for field i
// (a field without a value is left out, a value without a field ignored).
struct MessageValues {
    const MessageContract *contract = nullptr;
    std::vector<FieldValue> values;
};

// The message's bytes: its header, then each field in its kind's form, separated by
// commas. A note ID is written as "%d" writes the 32-bit ID, as the add-ins do.
std::string EncodeMessage(const MessageValues &message);

// The values of a decoded message, to write it again as it is or changed.
MessageValues ValuesOf(const DecodedMessage &message);

}  // namespace contract

#endif
