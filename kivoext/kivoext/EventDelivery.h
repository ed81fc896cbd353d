// Hands a finished event message to the queue delivery.
#ifndef KIVO_KIVOEXT_EVENTDELIVERY_H
#define KIVO_KIVOEXT_EVENTDELIVERY_H

#include "CEventParams.h"

// Closes the builder and puts its text on "MQ$KIVO" with its full length; the delivery
// drops a text its 16-bit count cannot carry. A builder that lost a piece sends nothing:
// a missing separator would merge two fields for the reader.
void SendEventMessage(CEventParams &params);

#endif
