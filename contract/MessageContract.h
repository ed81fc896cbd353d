// The message contract between the add-ins and the Kivo task: for every message the add-ins
// put on "MQ$KIVO", its header, the host operation it reports, its fields in order with
// their names and kinds, and when nothing is sent. Written from the contract itself, not
// from the add-ins' code, so that tests can hold one against the other.
#ifndef KIVO_CONTRACT_MESSAGECONTRACT_H
#define KIVO_CONTRACT_MESSAGECONTRACT_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace contract {

// The version of the contract itself, apart from the add-ins' version: raised whenever the
// form of a message changes (a field added, removed or read differently). The minor number
// grows for changes an older reader can skip over, the major number for any other.
constexpr char kContractVersion[] = "1.0";

// The two message headers: "[[event:ID]];" from the extension-manager add-in and
// "[[dbhookevent:CODE]];" from the database-hook add-in.
enum class Header { Event, HookEvent };

enum class FieldKind {
    Int32,     // signed 32-bit decimal, as "%d" writes it
    Uint16,    // decimal 0 to 65535: a 16-bit value, zero-extended
    NoteId,    // a note ID: written as "%d" writes it, read as the unsigned 32-bit ID
    Text,      // a text as the host gave it
    SafeText,  // a text argument; empty when the host passed none
    Flag,      // "true" or "false"
    TextList,  // the entries of a text-list item joined by "**"; empty when it has none
    IdList,    // note IDs written as NoteId, joined by ":"; empty for no IDs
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

// The kind as one word, as the machine-readable contract names it ("int32", "noteId").
const char *KindId(FieldKind kind);

// How a field of the kind is written in a message, and what the decoder makes of it, in a
// sentence each, for the reference (Markdown: `code` in backquotes).
const char *KindForm(FieldKind kind);
const char *KindDecoded(FieldKind kind);

// Every kind, in the order the reference lists them.
const std::vector<FieldKind> &AllKinds();

// "[[event:" or "[[dbhookevent:".
const char *HeaderPrefix(Header header);

// The key of the code in a decoded message's JSON: "event" or "dbhookevent".
const char *HeaderKey(Header header);

// The longest message a header's add-in can send, in bytes: 65535 for an event (the queue's
// 16-bit length), 255 for a hook event (the add-in's 256-byte buffer with its terminator).
size_t MaxMessageLength(Header header);

// The largest event id a header can carry (65535: the id is a 16-bit value).
constexpr unsigned kMaxEventId = 65535;

}  // namespace contract

#endif
