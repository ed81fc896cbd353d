// Delivery of one message to the Kivo task's queue "MQ$KIVO", shared by both add-ins.
#ifndef KIVO_COMMON_QUEUEDELIVERY_H
#define KIVO_COMMON_QUEUEDELIVERY_H

#include <stddef.h>

#include "MessageLimit.h"

// The name of the Kivo task's queue; the add-ins never create it and never read from it.
extern const char *const queueName;

// Opens "MQ$KIVO", puts `length` bytes of `text` (no terminator) with priority 0 and
// closes the queue again. The caller learns nothing of the outcome: a missing queue, a
// zero handle or a failed put only means the message is lost. A text longer than
// kMaxQueueMessageLength is dropped whole. `text` may be null when `length` is 0.
void DeliverToKivoQueue(const char *text, size_t length);

#endif
