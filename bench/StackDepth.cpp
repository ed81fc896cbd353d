// The deepest stack the add-ins use on the host's thread, measured on a thread of its own:
// the stack below the caller is painted with a known byte, the add-in is called, and the
// lowest byte no longer painted tells how deep it went, the C library and the constant-cost
// host's calls included. Every row of the hook table is fired with texts longer than the
// builder holds without a heap block, so each takes its deepest path (growth, the
// allocator); the note hooks run with the longest user name they send.
#include "StackDepth.h"

#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>

#include "HostSide.h"

extern "C" void BenchHostSetListLength(DWORD length);
extern "C" DWORD BenchHostRegisteredEvents(const WORD **eventIds);

namespace {

using bench::Fire;

constexpr size_t kThreadStack = 256 * 1024;
constexpr unsigned char kPaint = 0xA5;

// Every argument of every event points here: as a text it is longer than the builder's own
// storage, as a pointer it has the values of any host structure, and its address's low half
// is a non-zero handle for any handle the event reads.
char gLongText[2048];

struct Probe {
    std::function<void(char **callerStack)> call;
    char *stackBottom = nullptr;
    size_t depth = 0;
};

__attribute__((noinline)) char *StackPointer() {
    return static_cast<char *>(__builtin_frame_address(0));
}

// Paints the stack from below this function's own frame down to its bottom.
__attribute__((noinline)) void PaintBelow(char *bottom) {
    volatile char *p = StackPointer() - 256;
    while (p > bottom) *--p = static_cast<char>(kPaint);
}

void *RunProbe(void *argument) {
    Probe &probe = *static_cast<Probe *>(argument);
    char *caller = nullptr;
    probe.call(&caller);  // binds, and makes the thread's first allocations
    PaintBelow(probe.stackBottom);
    probe.call(&caller);
    const char *lowest = probe.stackBottom;
    while (static_cast<unsigned char>(*lowest) == kPaint) ++lowest;
    probe.depth = static_cast<size_t>(caller - lowest);
    return nullptr;
}

// Runs the call on a fresh thread and returns how deep below its caller's stack it went.
size_t DeepestStack(const std::function<void(char **callerStack)> &call) {
    void *stack = nullptr;
    if (posix_memalign(&stack, 4096, kThreadStack) != 0) return SIZE_MAX;
    Probe probe;
    probe.call = call;
    probe.stackBottom = static_cast<char *>(stack);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack, kThreadStack);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, RunProbe, &probe) == 0) {
        pthread_join(thread, nullptr);
    } else {
        probe.depth = SIZE_MAX;
    }
    pthread_attr_destroy(&attributes);
    free(stack);
    return probe.depth;
}

// Between the host's call and the add-in's handler: notes where the stack stood when the
// handler was called. Probes run one at a time.
EMHANDLER gMeasuredHandler = nullptr;
char **gCallerStack = nullptr;

STATUS MeasuringHandler(EMRECORD *record) {
    *gCallerStack = StackPointer();
    const STATUS status = gMeasuredHandler(record);
    // Not a tail call: the handler's frames start below this one's, where the mark is.
    asm volatile("" : : : "memory");
    return status;
}

}  // namespace

int RunStackDepth(const LoadedAddins &addins, size_t limit) {
    memset(gLongText, 'x', sizeof gLongText - 1);
    // Lists long enough to take every list through the builder's growth.
    BenchHostSetListLength(3000);
    const WORD *eventIds = nullptr;
    const DWORD rows = BenchHostRegisteredEvents(&eventIds);
    if (rows == 0) {
        fprintf(stderr, "no event is registered\n");
        return 2;
    }

    size_t deepestEvent = 0;
    WORD deepestId = 0;
    const char *const t = gLongText;
    for (DWORD i = 0; i < rows; ++i) {
        gMeasuredHandler = addins.emHandler;
        const size_t depth = DeepestStack([&](char **caller) {
            gCallerStack = caller;
            Fire(MeasuringHandler, eventIds[i], t, t, t, t, t, t, t, t, t, t, t, t);
        });
        if (depth > deepestEvent) {
            deepestEvent = depth;
            deepestId = eventIds[i];
        }
    }

    const std::string user(255, 'u');
    const size_t noteOpen = DeepestStack([&](char **caller) {
        *caller = StackPointer();
        addins.noteOpen(addins.vector, user.c_str(), nullptr, 0x01000001, 0x8f6, 0x02000001, 0);
    });
    WORD flags = 0;
    const size_t noteUpdate = DeepestStack([&](char **caller) {
        *caller = StackPointer();
        addins.noteUpdate(addins.vector, user.c_str(), nullptr, 0x01000001, 0x8f6, 0x02000001,
                          &flags);
    });

    if (limit == SIZE_MAX) {
        printf("deepest stack below the host's call, in bytes:\n");
    } else {
        printf("deepest stack below the host's call, in bytes (limit %zu):\n", limit);
    }
    printf("  %-28s %6zu (event %u)\n", "extension events, deepest", deepestEvent, deepestId);
    printf("  %-28s %6zu\n", "note open", noteOpen);
    printf("  %-28s %6zu\n", "note update", noteUpdate);
    const bool within = deepestEvent <= limit && noteOpen <= limit && noteUpdate <= limit;
    if (!within) printf("past the limit\n");
    return within ? 0 : 1;
}
