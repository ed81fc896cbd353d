// What the add-in callers, the one-snprintf baselines and the limits share: the handles the
// constant-cost host is asked about, the host's side of a notification, and a delivery.
#ifndef KIVO_BENCH_HOSTSIDE_H
#define KIVO_BENCH_HOSTSIDE_H

#include <stddef.h>

#include "notesapi.h"

namespace bench {

constexpr DBHANDLE kDatabase = 0x01000001;
constexpr DBHANDLE kSecondDatabase = 0x01000002;
constexpr NOTEHANDLE kNote = 0x02000001;
constexpr DHANDLE kTable = 0x03000001;
extern const DWORD kFound;

// The longest message the host's 16-bit put count carries.
constexpr size_t kMostBytesInOneMessage = 65535;
// The most IDs one message can carry: at least one digit each and ":" between them.
constexpr DWORD kMostIdsInOneMessage = (kMostBytesInOneMessage + 1) / 2;

// The host's side of a notification: the record and its argument list are built in a
// variadic frame and the handler is called while that frame is alive.
STATUS Fire(EMHANDLER handler, unsigned eventId, ...);

// Opens "MQ$KIVO", puts the text and closes the queue; a text longer than one message
// opens nothing. Remembers the length it was given (see LastDeliveredLength).
void Deliver(const char *text, size_t length);
// The length of the last text given to Deliver on this thread, sent or not.
size_t LastDeliveredLength();

}  // namespace bench

#endif
