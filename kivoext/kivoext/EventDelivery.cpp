// Delivery of one event message. A message that lost a piece, or that one message cannot
// carry, is known not to be sent before anything is asked of the host: no queue is opened
// for it.
#include "EventDelivery.h"

#include <stddef.h>

#include "QueueDelivery.h"

void SendEventMessage(CEventParams &params) {
    if (params.isIncomplete()) return;
    const size_t length = params.getLength();
    DeliverToKivoQueue(params.close(), length);
}
