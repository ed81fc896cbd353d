// Delivery of one event message. The builder is measured and closed only once the queue is
// open; its length stays a size_t all the way to the delivery, which refuses what its
// 16-bit count cannot carry, so the length is never cut to its low bits.
#include "EventDelivery.h"

#include <stddef.h>

#include "QueueDelivery.h"

namespace {

bool CloseBuilder(void *context, const char **text, size_t *length) {
    CEventParams &params = *static_cast<CEventParams *>(context);
    *length = params.getLength();
    *text = params.close();
    return true;
}

}  // namespace

void SendEventMessage(CEventParams &params) {
    if (params.hasFailed()) return;
    DeliverToKivoQueueOnceOpen(CloseBuilder, &params);
}
