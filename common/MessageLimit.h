// The most one message on the Kivo task's queue can hold, shared by everything that builds,
// bounds or delivers a message.
#ifndef KIVO_COMMON_MESSAGELIMIT_H
#define KIVO_COMMON_MESSAGELIMIT_H

#include <stddef.h>
#include <stdint.h>

// The largest message the host's 16-bit put count can carry.
constexpr size_t kMaxQueueMessageLength = 65535;
static_assert(kMaxQueueMessageLength <= UINT16_MAX,
              "a message no longer than this is put with its whole length as the count");

#endif
