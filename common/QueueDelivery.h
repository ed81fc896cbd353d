// Delivery of one message to the Kivo task's queue "MQ$KIVO", shared by both add-ins.
#ifndef KIVO_COMMON_QUEUEDELIVERY_H
#define KIVO_COMMON_QUEUEDELIVERY_H

#include <stddef.h>

// The largest message the host's 16-bit put count can carry.
constexpr size_t kMaxQueueMessageLength = 65535;

// Opens "MQ$KIVO", puts `length` bytes of `text` (no terminator) with priority 0 and
// closes the queue again. The caller learns nothing of the outcome: a missing queue, a
// zero handle or a failed put only means the message is lost. A text longer than
// kMaxQueueMessageLength is dropped whole. `text` may be null when `length` is 0.
void DeliverToKivoQueue(const char *text, size_t length);

#endif
