// Counting the heap. In a plain build the program's own malloc, calloc, realloc, free and
// aligned allocations stand in for the C library's and call its internal entry points;
// under a sanitizer, whose allocator replaces the C library's, its allocation hooks count.
#include "HeapCounter.h"

#include <errno.h>

#include <atomic>

namespace {

std::atomic<long long> gHeld{0};
std::atomic<long long> gPeak{0};
std::atomic<long long> gMark{0};

void Added(size_t bytes) {
    const long long held = gHeld += static_cast<long long>(bytes);
    long long peak = gPeak.load(std::memory_order_relaxed);
    while (held > peak && !gPeak.compare_exchange_weak(peak, held)) {
    }
}

void Removed(size_t bytes) {
    gHeld -= static_cast<long long>(bytes);
}

}  // namespace

void MarkHeapPeak() {
    gMark = gHeld.load();
    gPeak = gMark.load();
}

size_t HeapPeakAboveMark() {
    const long long above = gPeak.load() - gMark.load();
    return above > 0 ? static_cast<size_t>(above) : 0;
}

#if defined(KIVO_SANITIZED)

// The sanitizers' allocator interface, declared here: not every compiler ships its header.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void *, size_t),
                                              void (*onRelease)(const volatile void *));
size_t __sanitizer_get_allocated_size(const volatile void *block);
}

namespace {

void OnAllocation(const volatile void *, size_t size) {
    Added(size);
}

void OnRelease(const volatile void *block) {
    Removed(__sanitizer_get_allocated_size(block));
}

const int gHooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease);

}  // namespace

#else

#include <malloc.h>
#include <stdlib.h>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *block);
}

namespace {

void *Counted(void *block) {
    if (block != nullptr) Added(malloc_usable_size(block));
    return block;
}

}  // namespace

extern "C" void *malloc(size_t size) noexcept {
    return Counted(__libc_malloc(size));
}

extern "C" void *calloc(size_t count, size_t size) noexcept {
    return Counted(__libc_calloc(count, size));
}

extern "C" void *realloc(void *block, size_t size) noexcept {
    const size_t before = block != nullptr ? malloc_usable_size(block) : 0;
    void *moved = __libc_realloc(block, size);
    if (moved == nullptr && size != 0) return nullptr;  // the block is kept
    Removed(before);
    return Counted(moved);
}

extern "C" void free(void *block) noexcept {
    if (block != nullptr) Removed(malloc_usable_size(block));
    __libc_free(block);
}

extern "C" void *memalign(size_t alignment, size_t size) noexcept {
    return Counted(__libc_memalign(alignment, size));
}

extern "C" void *aligned_alloc(size_t alignment, size_t size) noexcept {
    return Counted(__libc_memalign(alignment, size));
}

extern "C" int posix_memalign(void **block, size_t alignment, size_t size) noexcept {
    void *aligned = Counted(__libc_memalign(alignment, size));
    if (aligned == nullptr) return ENOMEM;
    *block = aligned;
    return 0;
}

#endif
