// A message turned into named, typed fields, or why it could not be.
#ifndef KIVO_CONTRACT_DECODEDMESSAGE_H
#define KIVO_CONTRACT_DECODEDMESSAGE_H

#include <stdint.h>

#include <string>
#include <vector>

#include "MessageContract.h"

namespace contract {

// One field's value. Which member holds it follows from the kind: `number` for the
// integer kinds (note IDs and hexadecimal ones included), `flag`, `text` (the exact
// bytes), `entries` for a text list and `ids` for an ID list. A note ID, alone or in a
// list, is the unsigned 32-bit ID, whichever form the message wrote it in.
struct FieldValue {
    int64_t number = 0;
    bool flag = false;
    std::string text;
    std::vector<std::string> entries;
    std::vector<uint32_t> ids;
};

struct DecodedField {
    const FieldDefinition *definition = nullptr;
    FieldValue value;
};

struct DecodedMessage {
    const MessageContract *contract = nullptr;
    std::vector<DecodedField> fields;
};

enum class DecodeErrorKind {
    UnknownHeader,    // neither "[[event:ID]];" nor "[[dbhookevent:CODE]];"
    IdOutOfRange,     // an event id over 65535, which the 16-bit id cannot hold
    TooLong,          // longer than its add-in can send: 65535 bytes, 255 for a hook event
    UnknownEvent,     // a well-formed header whose id or code has no contract
    WrongFieldCount,  // too few fields, or too many where no text could hold the extra commas
    BadValue,         // a number, flag or ID list not in the form the add-ins write
    Ambiguous,        // more than one reading fits: the extra commas could sit in several texts
};

struct DecodeResult {
    bool ok = false;
    DecodedMessage message;   // when ok
    DecodeErrorKind error{};  // when not ok
    std::string problem;      // when not ok: what is wrong, in words
};

// The error in a few words, as kivo-decode and its JSON name it ("ambiguous").
const char *DecodeErrorName(DecodeErrorKind kind);

// When a message gets the error, in a sentence, for the reference.
const char *DecodeErrorMeaning(DecodeErrorKind kind);

// Every error, in the order the decoder tests for them.
const std::vector<DecodeErrorKind> &AllDecodeErrors();

}  // namespace contract

#endif
