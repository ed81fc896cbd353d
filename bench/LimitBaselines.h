// The limit of each measured event: what an add-in costs that makes the same host calls in
// the same order and then puts a message it did not have to compose, a constant one of the
// same length. No add-in can cost less on the same host.
#ifndef KIVO_BENCH_LIMITBASELINES_H
#define KIVO_BENCH_LIMITBASELINES_H

#include <stddef.h>

#include "notesapi.h"

struct LoadedAddins;

namespace bench {

// The length of the message the limits put; longer than one message, they put none.
void SetLimitMessageLength(size_t length);

// Each runs through the host's notification frame, as the add-in's handler does (the note
// open through a pointer of the hook's type, as the host calls the hook).
STATUS Limit2(const LoadedAddins &);
STATUS Limit5(const LoadedAddins &);
STATUS Limit47(const LoadedAddins &);
STATUS Limit136(const LoadedAddins &);
STATUS Limit13(const LoadedAddins &);
STATUS Limit83(const LoadedAddins &);
STATUS Limit24(const LoadedAddins &);
STATUS LimitNoteOpen(const LoadedAddins &);

// The host's own cost of a notification: the frame and a handler that returns at once.
STATUS Notification(const LoadedAddins &);

}  // namespace bench

#endif
