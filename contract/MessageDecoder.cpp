// Turns one message into its named, typed fields: its reading (MessageReading.h) beside a
// copy of its bytes.
#include "MessageDecoder.h"

#include <utility>

namespace contract {

// Runs ReadMessage over the caller's bytes and turns its reading into a DecodeResult holding
// either a message or an error with its words. The reading's fields are views into `bytes`, so
// `bytes` must stay alive until the DecodedMessage has been made from both. The functions below
// give each DecodeErrorKind a short name and a sentence on when it arises, and list the kinds for
// callers that walk them.
DecodeResult DecodeMessage(std::string_view bytes) {
    MessageReading reading;
    ReadMessage(bytes, reading);
    DecodeResult result;
    result.ok = reading.ok;
    if (reading.ok) {
        result.message = DecodedMessage(bytes, reading);
    } else {
        // After a success `error` still has its zero value, which equals UnknownHeader, so it
        // means something only in this branch.
        result.error = reading.error;
        result.problem = std::move(reading.problem);
    }
    return result;
}

const char *DecodeErrorName(DecodeErrorKind kind) {
    switch (kind) {
        case DecodeErrorKind::UnknownHeader:
            return "unknown header";
        case DecodeErrorKind::IdOutOfRange:
            return "id out of range";
        case DecodeErrorKind::TooLong:
            return "too long";
        case DecodeErrorKind::UnknownEvent:
            return "unknown event";
        case DecodeErrorKind::WrongFieldCount:
            return "wrong field count";
        case DecodeErrorKind::BadValue:
            return "bad value";
        case DecodeErrorKind::Ambiguous:
            return "ambiguous";
    }
    // Reached only by a value outside the enumerators. Without a default, compilers that check
    // enum switches can report a kind that has no name here.
    return "error";
}

const char *DecodeErrorMeaning(DecodeErrorKind kind) {
    switch (kind) {
        case DecodeErrorKind::UnknownHeader:
            return "the message does not begin with `[[event:ID]];` or `[[dbhookevent:CODE]];`, "
                   "the id or code in decimal without a sign or a leading zero";
        case DecodeErrorKind::IdOutOfRange:
            return "an event id over 65535, which the add-ins' 16-bit id cannot hold";
        // The size compared is that of the whole message, header included.
        case DecodeErrorKind::TooLong:
            return "an event message over 65535 bytes or a database-hook message over 255 "
                   "bytes, longer than the add-ins can send";
        // A hook code over 65535 ends here too: CodeOf gives -1, which becomes IdOutOfRange only
        // under an event header.
        case DecodeErrorKind::UnknownEvent:
            return "a well-formed header whose event id or hook code has no message in this "
                   "contract";
        case DecodeErrorKind::WrongFieldCount:
            return "fewer comma-separated pieces than the event has fields, or more where no "
                   "text could hold the extra commas";
        case DecodeErrorKind::BadValue:
            return "the one reading of the fields has a number, flag or ID list that is not "
                   "in its kind's form";
        case DecodeErrorKind::Ambiguous:
            return "more than one reading fits: the extra commas could belong to more than one "
                   "text";
    }
    return "";
}

const std::vector<DecodeErrorKind> &AllDecodeErrors() {
    // Built once, on the first call, so the returned reference stays valid. A new kind must be
    // added by hand.
    static const std::vector<DecodeErrorKind> errors = {
        DecodeErrorKind::UnknownHeader, DecodeErrorKind::IdOutOfRange,    DecodeErrorKind::TooLong,
        DecodeErrorKind::UnknownEvent,  DecodeErrorKind::WrongFieldCount, DecodeErrorKind::BadValue,
        DecodeErrorKind::Ambiguous};
    return errors;
}

}  // namespace contract
