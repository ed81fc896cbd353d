// The decoded message of the C interface (kivo_message and kivo_field of kivo_decode.h):
// one heap block per message, holding its fields, their lists and a copy of the message's
// bytes, so that every accessor reads what is already there and allocates nothing.
#ifndef KIVO_CONTRACT_OPAQUEMESSAGE_H
#define KIVO_CONTRACT_OPAQUEMESSAGE_H

#include <stddef.h>
#include <stdint.h>

#include <string_view>

#include "MessageContract.h"
#include "MessageReading.h"
#include "kivo_decode.h"

namespace contract {

// One entry of a text list: its bytes in the message's copy, a zero byte after them.
struct TextEntry {
    const char *text;
    size_t length;
};

}  // namespace contract

struct kivo_field {
    const contract::FieldDefinition *definition;
    int64_t number;    // the integer kinds, and a flag as 1 or 0
    const char *text;  // a text: its bytes in the message's copy, a zero byte after them
    size_t length;     // a text's bytes
    size_t count;      // a list's entries or IDs
    const contract::TextEntry *entries;  // a text list's entries
    const uint32_t *ids;                 // an ID list's IDs
};

struct kivo_message {
    kivo_status status;
    const contract::MessageContract *definition;  // null when refused
    const char *problem;                          // "" when decoded
    size_t fieldCount;
    kivo_field fields[contract::kMostFields];
};

namespace contract {

// The statuses of the C interface are the decoder's errors in order, after KIVO_OK.
constexpr kivo_status StatusOf(DecodeErrorKind kind) {
    return static_cast<kivo_status>(static_cast<int>(kind) + 1);
}
static_assert(StatusOf(DecodeErrorKind::UnknownHeader) == KIVO_UNKNOWN_HEADER &&
                  StatusOf(DecodeErrorKind::IdOutOfRange) == KIVO_ID_OUT_OF_RANGE &&
                  StatusOf(DecodeErrorKind::TooLong) == KIVO_TOO_LONG &&
                  StatusOf(DecodeErrorKind::UnknownEvent) == KIVO_UNKNOWN_EVENT &&
                  StatusOf(DecodeErrorKind::WrongFieldCount) == KIVO_WRONG_FIELD_COUNT &&
                  StatusOf(DecodeErrorKind::BadValue) == KIVO_BAD_VALUE &&
                  StatusOf(DecodeErrorKind::Ambiguous) == KIVO_AMBIGUOUS,
              "kivo_status follows DecodeErrorKind");

// The error of a status from KIVO_UNKNOWN_HEADER to KIVO_AMBIGUOUS.
constexpr DecodeErrorKind ErrorOf(kivo_status status) {
    return static_cast<DecodeErrorKind>(static_cast<int>(status) - 1);
}

// Decodes the bytes into a new block, to be freed with free(); null when memory runs out.
kivo_message *NewMessage(std::string_view bytes) noexcept;

// A refused message with this status and problem, in a new block as above.
kivo_message *NewRefusal(kivo_status status, std::string_view problem) noexcept;

// Both decoding functions refuse NULL bytes with a length other than 0, in these words.
inline bool NullBytes(const char *bytes, size_t length) {
    return !bytes && length != 0;
}
constexpr char kNullBytesProblem[] = "the message is NULL";

}  // namespace contract

#endif
