// Delivery of one event message. A message that lost a piece is known not to be sent before
// anything is asked of the host: no queue is opened for it. Its length is checked against
// what one message carries in one place, the queue delivery both add-ins share.
#include "EventDelivery.h"

#include <stddef.h>

#include "QueueDelivery.h"

void SendEventMessage(CEventParams &params) {
    if (params.isIncomplete()) return;
    const size_t length = params.getLength();
    DeliverToKivoQueue(params.close(), length);
}
