// Passing event arguments the way the host does: an int-sized value in an 8-byte slot
// whose upper half the calling convention leaves undefined (here a fixed non-zero
// pattern, so a pointer-wide read of it gives a wrong value), a pointer as itself.
#ifndef KIVO_TESTS_HOSTARGUMENTS_H
#define KIVO_TESTS_HOSTARGUMENTS_H

#include <stdint.h>

#include <type_traits>

#include "standin.h"

constexpr uint64_t kDirtyUpperHalf = 0x5A5A5A5A00000000ull;

template <typename T>
auto HostArgument(T value) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return kDirtyUpperHalf | static_cast<uint32_t>(value);
    } else {
        return value;
    }
}

// StandinFireEvent with every int-sized argument in a dirty slot.
template <typename... Args>
STATUS FireEvent(DWORD *retCalled, unsigned eventId, unsigned status, Args... args) {
    return StandinFireEvent(retCalled, eventId, status, HostArgument(args)...);
}

#endif
