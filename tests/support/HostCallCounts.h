// How many times each host function was called, taken before and after a step, so that a test
// can name the calls a step makes and expect no other.
#ifndef KIVO_TESTS_HOSTCALLCOUNTS_H
#define KIVO_TESTS_HOSTCALLCOUNTS_H

#include <map>

#include "standin.h"

class HostCallCounts {
public:
    HostCallCounts() {
        for (int call = 0; call < STANDIN_CALL_COUNT; ++call)
            counts_[call] = StandinCallCount(static_cast<StandinCall>(call));
    }

    // The calls made since `before` was taken, each host function that was called with its
    // count: a map, so that a test's expectation reads as the list of calls it allows.
    std::map<StandinCall, DWORD> since(const HostCallCounts &before) const {
        std::map<StandinCall, DWORD> made;
        for (int call = 0; call < STANDIN_CALL_COUNT; ++call) {
            if (counts_[call] != before.counts_[call])
                made[static_cast<StandinCall>(call)] = counts_[call] - before.counts_[call];
        }
        return made;
    }

private:
    DWORD counts_[STANDIN_CALL_COUNT];
};

#endif
