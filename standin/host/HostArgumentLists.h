// How the host passes the arguments of each operation the extension-manager add-in reports:
// the kind of every position, in the operation's parameter order. The stand-in server checks
// scenario events against it and the event fuzzer draws its arguments from it, so neither
// hands an add-in what a host would not: an integer where the operation has a pointer, or
// fewer arguments than the operation has.
#ifndef KIVO_STANDIN_HOST_HOSTARGUMENTLISTS_H
#define KIVO_STANDIN_HOST_HOSTARGUMENTLISTS_H

#include <stddef.h>

#include "notesapi.h"

namespace standin {

enum class ArgumentKind : unsigned char {
    None,        // past the last position of the list
    Database,    // a database handle
    Note,        // a note handle
    IdTable,     // an ID table handle
    Value32,     // a 32-bit value
    Value16,     // a 16-bit value, promoted to int size
    Flag,        // a value tested for zero only
    Text,        // a zero-terminated text, or null
    Unid,        // the address of a UNID (four 32-bit values), or null
    Pair,        // the address of two 32-bit values, or null
    FourValues,  // the address of four 32-bit values, or null
    OneValue,    // the address of one 32-bit value, or null
    Time,        // a TIMEDATE, as its two 32-bit words: two positions
    ItemBlock,   // an item block id, as its pool and then its block: two positions
    Skip,        // a parameter the add-in passes over; the host passes something int-sized
};

constexpr size_t kMostArguments = 8;

struct HostArgumentList {
    WORD eventId;
    const char *operation;
    ArgumentKind kinds[kMostArguments];  // the list ends at the first None

    size_t count() const;
};

// One list for every event the extension-manager add-in registers, in its table's order; the
// count is the number of rows HostArgumentLists.cpp holds.
extern const HostArgumentList kHostArgumentLists[];
extern const size_t kHostArgumentListCount;

// The list of the event; null for an event the add-in does not register.
const HostArgumentList *FindHostArgumentList(WORD eventId);

// Argument slots a kind takes: two for a TIMEDATE and an item block id, one for the others.
size_t ArgumentSlots(ArgumentKind kind);

}  // namespace standin

#endif
