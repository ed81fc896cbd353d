// The host's side of a notification and the baselines' delivery.
#include "HostSide.h"

#include <stdarg.h>

namespace bench {

const DWORD kFound = 12;

namespace {

// Per thread, so that the baselines share nothing when threads run them together.
thread_local size_t tLastLength = 0;

}  // namespace

STATUS Fire(EMHANDLER handler, unsigned eventId, ...) {
    EMRECORD record{};
    record.EId = static_cast<WORD>(eventId);
    record.NotificationType = 2;
    va_list args;
    va_start(args, eventId);
    va_copy(record.Ap, args);
    const STATUS status = handler(&record);
    va_end(record.Ap);
    va_end(args);
    return status;
}

void Deliver(const char *text, size_t length) {
    tLastLength = length;
    if (length > kMostBytesInOneMessage) return;
    MQHANDLE queue = 0;
    if (MQOpen("MQ$KIVO", 0, &queue) != NOERROR || queue == 0) return;
    MQPut(queue, 0, text, static_cast<WORD>(length), 0);
    MQClose(queue, 0);
}

size_t LastDeliveredLength() {
    return tLastLength;
}

}  // namespace bench
