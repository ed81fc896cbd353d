// How the host passes the arguments of each operation the extension-manager add-in
// reports, as the fuzzer decodes them: one character per argument slot, from the stand-in
// host's argument lists (standin/host/HostArgumentLists.h), so that the fuzzer never passes
// what a host would not: an integer where the operation has a pointer, or a pointer to less
// than the structure the operation names.
#ifndef KIVO_FUZZ_EVENTSIGNATURES_H
#define KIVO_FUZZ_EVENTSIGNATURES_H

#include <stddef.h>

#include <string>
#include <vector>

#include "HostArgumentLists.h"
#include "notesapi.h"

// One character per argument slot:
//   'i'  an int-sized value: a handle, a 16- or 32-bit value, a flag, a TIMEDATE word, an
//        item block id's pool or block
//   't'  a text: null or zero-terminated
//   'v'  a pointer to 32-bit values (a UNID, a pair, four values, one value): null or at
//        least 16 readable bytes
//   '-'  a position the event does not use; the host passes something int-sized
// Slots after the last character are not the operation's; anything int-sized goes.
struct EventSignature {
    WORD eventId;
    std::string slots;
};

// Every reported event's signature, in the order of the add-in's hook table.
const std::vector<EventSignature> &EventSignatures();

// The signature of a reported event; null for an event id the add-in does not register.
const EventSignature *FindSignature(WORD eventId);

#endif
