// Where the fields of one message lie: its header read, its contract found and, for each
// field, the bytes of the message it takes, checked against the field's kind. Nothing is
// copied: a reading holds views into the bytes it was made from. It is one of the two
// forms of a decoded message, and every other output is made from it: the JSON
// (JsonForm.h), the text form (TextForm.h), the C++ DecodedMessage, which keeps a reading
// beside its own copy of the bytes (DecodedMessage.h), and the C interface's kivo_message,
// the other form, one block with its fields parsed (OpaqueMessage.h).
#ifndef KIVO_CONTRACT_MESSAGEREADING_H
#define KIVO_CONTRACT_MESSAGEREADING_H

#include <stddef.h>

#include <string>
#include <string_view>
#include <vector>

#include "MessageContract.h"

namespace contract {

enum class DecodeErrorKind {
    UnknownHeader,    // neither "[[event:ID]];" nor "[[dbhookevent:CODE]];"
    IdOutOfRange,     // an event id over 65535, which the 16-bit id cannot hold
    TooLong,          // longer than its add-in can send: 65535 bytes, 255 for a hook event
    UnknownEvent,     // a well-formed header whose id or code has no contract
    WrongFieldCount,  // too few fields, or too many where no text could hold the extra commas
    BadValue,         // a number, flag or ID list not in the form the add-ins write
    Ambiguous,        // more than one reading fits: the extra commas could sit in several texts
};

// The error in a few words, as kivo-decode and its JSON name it ("ambiguous").
const char *DecodeErrorName(DecodeErrorKind kind);

// When a message gets the error, in a sentence, for the reference.
const char *DecodeErrorMeaning(DecodeErrorKind kind);

// Every error, in the order the decoder tests for them.
const std::vector<DecodeErrorKind> &AllDecodeErrors();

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

// Reads the message; `reading` tells how it went. When it is ok, its fields are views into
// `bytes`, valid as long as they are.
void ReadMessage(std::string_view bytes, MessageReading &reading);

}  // namespace contract

#endif
