// The C++ interface's decoded message: the message's bytes, copied, and their reading
// (MessageReading.h), with each field's value read from its bytes when asked for, by the
// same parsing as the C interface's message. Or why the message could not be decoded.
#ifndef KIVO_CONTRACT_DECODEDMESSAGE_H
#define KIVO_CONTRACT_DECODEDMESSAGE_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "MessageContract.h"
#include "MessageReading.h"

namespace contract {

struct DecodeResult;

class DecodedMessage {
public:
    // No message: no contract and no fields.
    DecodedMessage() = default;
    // A copy reads its own bytes, and a moved message takes its bytes along: the views of
    // the reading are set to the same places in the bytes the message now holds.
    DecodedMessage(const DecodedMessage &other);
    DecodedMessage(DecodedMessage &&other) noexcept;
    DecodedMessage &operator=(const DecodedMessage &other);
    DecodedMessage &operator=(DecodedMessage &&other) noexcept;
    ~DecodedMessage() = default;

    // The message's contract, or null for no message.
    const MessageContract *contract() const { return reading_.contract; }
    // The message's bytes, exactly as they were decoded.
    std::string_view bytes() const { return bytes_; }
    // The reading of those bytes, its views into them; ok unless there is no message.
    const MessageReading &reading() const { return reading_; }

    // The fields, in the contract's order; the functions below take an index below
    // fieldCount(). A note ID, alone or in a list, is the unsigned 32-bit ID, whichever
    // form the message wrote it in.
    size_t fieldCount() const { return reading_.contract ? reading_.contract->fields.size() : 0; }
    const FieldDefinition &definition(size_t i) const { return reading_.contract->fields[i]; }
    // The field's bytes in the message: a text's exact bytes, any other field as written
    // in its kind's form ("8f6", "1234:1238").
    std::string_view text(size_t i) const { return reading_.fields[i]; }
    // The integer of an integer kind (hexadecimal ones and note IDs included), 1 or 0 for a
    // flag, 0 for the other kinds.
    int64_t number(size_t i) const;
    // A flag's value; false for the other kinds.
    bool flag(size_t i) const;
    // The entries of a text list, each a view into bytes(); none for the other kinds.
    std::vector<std::string_view> entries(size_t i) const;
    // The IDs of an ID list; none for the other kinds.
    std::vector<uint32_t> ids(size_t i) const;

private:
    friend DecodeResult DecodeMessage(std::string_view bytes);

    // The decoded message of a reading of `bytes`: the bytes copied, the reading onto them.
    DecodedMessage(std::string_view bytes, const MessageReading &reading);

    // Sets the reading's views, which point into `from`, to the same places in bytes_.
    void placeOn(const char *from);

    std::string bytes_;
    MessageReading reading_;  // its views into bytes_
};

struct DecodeResult {
    bool ok = false;
    DecodedMessage message;   // when ok
    DecodeErrorKind error{};  // when not ok
    std::string problem;      // when not ok: what is wrong, in words
};

}  // namespace contract

#endif
