// The allocator of the allocation-fault test build of the extension-manager add-in: it
// counts every allocation and can be told to fail one of them, so tests can show that no
// failed allocation leaks, crashes or sends a damaged message; and it can fill every block it
// hands out, as memory that held other bytes before.
#include <string.h>

#include <atomic>

#include "AddinAllocation.h"
#include "AddinExport.h"

namespace {

std::atomic<unsigned long> gAllocations{0};
// Blocks handed out and not yet released.
std::atomic<long> gLiveBlocks{0};
// The allocation numbers that fail, first to last; first 0 when none is armed.
std::atomic<unsigned long> gFirstFailing{0};
std::atomic<unsigned long> gLastFailing{0};
// The byte every new block is filled with; -1 leaves blocks as the C library gives them.
std::atomic<int> gFillByte{-1};

bool NextAllocationSucceeds() {
    const unsigned long number = ++gAllocations;
    const unsigned long first = gFirstFailing.load();
    return first == 0 || number < first || number > gLastFailing.load();
}

void ArmFailures(unsigned long nth, bool andAllAfter) {
    gFirstFailing = 0;
    if (nth == 0) return;
    const unsigned long first = gAllocations.load() + nth;
    gLastFailing = andAllAfter ? ~0ul : first;
    gFirstFailing = first;
}

void *Counted(void *block, size_t size) {
    if (block == nullptr) return nullptr;
    ++gLiveBlocks;
    const int fill = gFillByte.load();
    if (fill >= 0) memset(block, fill, size);
    return block;
}

}  // namespace

void *AddinMalloc(size_t size) {
    return NextAllocationSucceeds() ? Counted(malloc(size), size) : nullptr;
}

void AddinFree(void *block) {
    if (block != nullptr) --gLiveBlocks;
    free(block);
}

// The nth allocation from now on (1: the next one) fails; 0 disarms.
KIVO_EXPORT void KivoFailAllocation(unsigned long nth) {
    ArmFailures(nth, false);
}

// The nth allocation from now on and every one after it fail, as when memory runs out.
KIVO_EXPORT void KivoFailAllocationsFrom(unsigned long nth) {
    ArmFailures(nth, true);
}

// Every block handed out from now on is filled with the byte (0 to 255); -1 stops filling.
KIVO_EXPORT void KivoFillAllocations(int byte) {
    gFillByte = byte;
}

// Allocations made so far, failed ones included.
KIVO_EXPORT unsigned long KivoAllocationCount(void) {
    return gAllocations.load();
}

// Blocks the add-in holds now: after a notification has been answered, what it held before.
KIVO_EXPORT long KivoLiveAllocations(void) {
    return gLiveBlocks.load();
}
