// The deepest stack the add-ins' event path and note hooks use (event_bench --stack).
#ifndef KIVO_BENCH_STACKDEPTH_H
#define KIVO_BENCH_STACKDEPTH_H

#include <stddef.h>

#include "EventCases.h"

// Prints the deepest stack of any extension event and of each note hook, in bytes below the
// host's call; returns 0 when none is deeper than `limit`, 1 otherwise.
int RunStackDepth(const LoadedAddins &addins, size_t limit);

#endif
