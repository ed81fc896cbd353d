// The most one message on the Kivo task's queue can hold, shared by everything that builds,
// bounds or delivers a message.
#ifndef KIVO_COMMON_MESSAGELIMIT_H
#define KIVO_COMMON_MESSAGELIMIT_H

#include <stddef.h>

// The largest message the host's 16-bit put count can carry.
constexpr size_t kMaxQueueMessageLength = 65535;

#endif
