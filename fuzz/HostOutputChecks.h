// What every fuzz input must leave behind in the stand-in host, checked after the call
// into an add-in: nothing on the console, no misused host call, no queue handle left open,
// and at most one message, put on "MQ$KIVO". A failed check prints what failed and aborts,
// so the fuzzer keeps the input.
#ifndef KIVO_FUZZ_HOSTOUTPUTCHECKS_H
#define KIVO_FUZZ_HOSTOUTPUTCHECKS_H

#include <stddef.h>

#include <array>
#include <string>

#include "standin.h"

[[noreturn]] void FailInput(const std::string &what);

// How often each host function has been called so far.
using HostCallCounts = std::array<DWORD, STANDIN_CALL_COUNT>;
HostCallCounts TakeHostCallCounts();
// Calls of the function between two counts.
inline DWORD CallsBetween(const HostCallCounts &before, const HostCallCounts &after,
                          StandinCall call) {
    return after[call] - before[call];
}

// Takes the host's journal and checks it as above; returns whether a message was put, and
// stores it in `message`.
bool TakeTheOneMessage(std::string &message);

// No host call was misused and no queue handle is still open but those whose close the host
// failed on purpose.
void CheckHostLeftClean();

#endif
