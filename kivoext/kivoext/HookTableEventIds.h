// The event ids of the hook table's rows, in the table's order, from its one list of rows
// (HookTableRows.def): the table's checks at compile time, its index of rows by event id and
// the tests take the count and the ids from here, so that no copy of them is kept by hand.
#ifndef KIVO_KIVOEXT_HOOKTABLEEVENTIDS_H
#define KIVO_KIVOEXT_HOOKTABLEEVENTIDS_H

#include <stddef.h>

#include "notesapi.h"

constexpr WORD kHookTableEventIds[] = {
#define KIVO_HOOK_ROW(eventId, extractor) eventId,
#include "HookTableRows.def"
#undef KIVO_HOOK_ROW
};

constexpr size_t kHookTableRowCount = sizeof kHookTableEventIds / sizeof kHookTableEventIds[0];

// Each id above the one before it: every id has one row, which a notification finds, and the
// last row's id is the highest.
constexpr bool HookTableEventIdsAscend() {
    for (size_t i = 1; i < kHookTableRowCount; ++i) {
        if (kHookTableEventIds[i] <= kHookTableEventIds[i - 1]) return false;
    }
    return true;
}

static_assert(HookTableEventIdsAscend(),
              "the hook table's rows go in ascending event id, each id in one row");

constexpr WORD kHighestEventId = kHookTableEventIds[kHookTableRowCount - 1];

#endif
