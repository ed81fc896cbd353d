// Hands a finished event message to the queue delivery.
#ifndef KIVO_KIVOEXT_EVENTDELIVERY_H
#define KIVO_KIVOEXT_EVENTDELIVERY_H

#include "CEventParams.h"

// Closes the builder and puts its text on "MQ$KIVO" with its full length. A text the 16-bit
// count cannot carry, and a builder that lost a piece (a missing separator would merge two
// fields for the reader), send nothing and open no queue.
void SendEventMessage(CEventParams &params);

#endif
