// The heap of the extension-manager add-in: every block the builder and the integer lists
// own comes from here. A test build (KIVO_ALLOCATION_FAULTS) supplies functions that can
// be told to fail a chosen allocation and that count the blocks still held; the shipped
// build calls the C library directly.
#ifndef KIVO_KIVOEXT_ADDINALLOCATION_H
#define KIVO_KIVOEXT_ADDINALLOCATION_H

#include <stdlib.h>

#if defined(KIVO_ALLOCATION_FAULTS)
void *AddinMalloc(size_t size);
void AddinFree(void *block);
#else
inline void *AddinMalloc(size_t size) {
    return malloc(size);
}
inline void AddinFree(void *block) {
    free(block);
}
#endif

#endif
