// How the host passes the arguments of each operation the extension-manager add-in
// reports, position by position in the operation's parameter order. Written from the
// operations' parameter lists, apart from the add-in's extractors, so that the fuzzer
// never passes what a host would not: an integer where the operation has a pointer, or a
// pointer to less than the structure the operation names.
#ifndef KIVO_FUZZ_EVENTSIGNATURES_H
#define KIVO_FUZZ_EVENTSIGNATURES_H

#include <stddef.h>

#include "notesapi.h"

// One character per argument position:
//   'i'  an int-sized value: a handle, a 16- or 32-bit value, a flag, a TIMEDATE word, an
//        item block id's pool or block
//   't'  a text: null or zero-terminated
//   'v'  a pointer to 32-bit values (a UNID, a pair, four values, one value): null or at
//        least 16 readable bytes
//   '-'  a position the event does not use; the host passes something int-sized
// Positions after the last character are not the operation's; anything int-sized goes.
struct EventSignature {
    WORD eventId;
    const char *slots;
};

constexpr size_t kSignatureCount = 51;
extern const EventSignature kEventSignatures[kSignatureCount];

// The signature of a reported event; null for an event id the add-in does not register.
const EventSignature *FindSignature(WORD eventId);

#endif
