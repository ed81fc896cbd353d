// The bytes this test program holds on its heap, counted on every allocation and release by
// anyone in the process (the add-in, the stand-in host, the test), and the most it held.
#ifndef KIVO_TESTS_EMEXT_HEAPCOUNTER_H
#define KIVO_TESTS_EMEXT_HEAPCOUNTER_H

#include <stddef.h>

// Starts a new peak from what is held now.
void MarkHeapPeak();
// The most held since the mark, above what was held at the mark.
size_t HeapPeakAboveMark();

#endif
