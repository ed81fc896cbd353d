// Where the fields of one message lie: its header read, its contract found and, for each
// field, the bytes of the message it takes, checked against the field's kind. Nothing is
// copied. Every other form is made from a reading: the JSON is written from it
// (JsonWriter.h), the C interface's kivo_message copies it into one block
// (OpaqueMessage.h), and DecodeMessage parses it into a DecodedMessage's values.
#ifndef KIVO_CONTRACT_MESSAGEREADING_H
#define KIVO_CONTRACT_MESSAGEREADING_H

#include <stddef.h>

#include <string>
#include <string_view>

#include "DecodedMessage.h"

namespace contract {

// No message of the contract has more fields (ContractTable's test holds the table to it).
constexpr size_t kMostFields = 8;

struct MessageReading {
    bool ok = false;
    const MessageContract *contract = nullptr;  // when ok
    // When ok, field i of the contract takes the bytes fields[i] of the message: a text is
    // its exact bytes, any other field is in its kind's form. Fields are separated by one
    // comma each, so a field other than the last is followed by a comma in the message.
    std::string_view fields[kMostFields];
    DecodeErrorKind error{};  // when not ok
    std::string problem;      // when not ok: what is wrong, in words
};

// Reads the message; `reading` tells how it went.
void ReadMessage(std::string_view bytes, MessageReading &reading);

}  // namespace contract

#endif
