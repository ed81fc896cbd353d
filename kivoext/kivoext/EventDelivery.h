// Hands a finished event message to the queue delivery.
#ifndef KIVO_KIVOEXT_EVENTDELIVERY_H
#define KIVO_KIVOEXT_EVENTDELIVERY_H

#include "CEventParams.h"

// Closes the builder and puts its text on "MQ$KIVO" with its full length. A builder that lost
// a piece, for it would have passed one message or found no memory (a missing separator
// would merge two fields for the reader), sends nothing and opens no queue.
void SendEventMessage(CEventParams &params);

#endif
