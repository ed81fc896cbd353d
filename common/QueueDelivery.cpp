// One delivery to "MQ$KIVO": open, put without the terminator, close; no retry, no report.
#include "QueueDelivery.h"

#include "notesapi.h"

const char *const queueName = "MQ$KIVO";

namespace {

// The one test of a message's length, for both add-ins: a text the 16-bit count cannot carry
// is dropped whole, as a count cut to its low bits, or a message cut short, would give the
// Kivo task a wrong last field.
bool FitsOneMessage(const char *text, size_t length) {
    return length <= kMaxQueueMessageLength && (text != nullptr || length == 0);
}

// A zero handle from a successful open is no queue either.
bool OpenKivoQueue(MQHANDLE *queue) {
    *queue = 0;
    return MQOpen(queueName, 0, queue) == NOERROR && *queue != 0;
}

}  // namespace

void DeliverToKivoQueue(const char *text, size_t length) {
    if (!FitsOneMessage(text, length)) return;
    MQHANDLE queue;
    if (!OpenKivoQueue(&queue)) return;
    // length <= kMaxQueueMessageLength, which a WORD holds (MessageLimit.h).
    (void)MQPut(queue, 0, text, static_cast<WORD>(length), 0);
    (void)MQClose(queue, 0);
}
