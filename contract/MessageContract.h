// The message contract between the add-ins and the Kivo task: for every message the add-ins
// put on "MQ$KIVO", its header, the host operation it reports, its fields in order with
// their names and kinds, and when nothing is sent. Written from the contract itself, not
// from the add-ins' code, so that tests can hold one against the other.
#ifndef KIVO_CONTRACT_MESSAGECONTRACT_H
#define KIVO_CONTRACT_MESSAGECONTRACT_H

#include <stdint.h>

#include <string>
#include <vector>

namespace contract {

// The two message headers: "[[event:ID]];" from the extension-manager add-in and
// "[[dbhookevent:CODE]];" from the database-hook add-in.
enum class Header { Event, HookEvent };

enum class FieldKind {
    Int32,     // signed 32-bit decimal, as "%d" writes it
    Uint16,    // decimal 0 to 65535: a 16-bit value, zero-extended
    Text,      // a text as the host gave it
    SafeText,  // a text argument; empty when the host passed none
    Flag,      // "true" or "false"
    TextList,  // the entries of a text-list item joined by "**"; empty when it has none
    IdList,    // note IDs, signed 32-bit decimals joined by ":"; empty for no IDs
    Hex32,     // lower-case hexadecimal of a 32-bit value, no prefix or leading zeros
    Hex16,     // the same for a 16-bit value
};

struct FieldDefinition {
    std::string name;
    FieldKind kind;
    // What the field holds, in a few words, for the reference.
    std::string meaning;
};

struct MessageContract {
    Header header;
    // The event id, or the hook event code.
    unsigned code;
    // The host operation (for hook events, the add-in callback the host calls).
    std::string operation;
    std::vector<FieldDefinition> fields;
    // When the add-in sends nothing for a successful operation; empty: it always sends.
    std::vector<std::string> refusals;
    // A message of this kind with made-up values.
    std::string example;
};

// Every message, extension events by ascending event id, then the hook events.
const std::vector<MessageContract> &AllContracts();

// The contract of a header and code, or null.
const MessageContract *FindContract(Header header, unsigned code);

// A text field, a safe text and a text list can hold any byte, commas included; the other
// kinds never hold a comma.
bool IsFreeText(FieldKind kind);

// The kind in words, for the reference and for messages ("signed 32-bit integer").
const char *KindName(FieldKind kind);

// "[[event:" or "[[dbhookevent:".
const char *HeaderPrefix(Header header);

}  // namespace contract

#endif
