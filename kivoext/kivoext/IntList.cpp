// The add-in's integer list: one block from the add-in's heap.
#include "IntList.h"

#include <stdint.h>
#include <string.h>

#include "AddinAllocation.h"

IntList::~IntList() {
    AddinFree(values_);
}

bool IntList::allocate(size_t count) {
    // The old block goes first, so a failed call leaves an empty list and the destructor frees
    // nothing twice.
    AddinFree(values_);
    values_ = nullptr;
    count_ = 0;
    if (count == 0) return true;
    if (count > SIZE_MAX / sizeof(int32_t)) return false;
    values_ = static_cast<int32_t *>(AddinMalloc(count * sizeof(int32_t)));
    if (values_ == nullptr) return false;
    count_ = count;
    return true;
}

void IntList::zeroFrom(size_t index) {
    // An index equal to the count, as after a full scan, clears nothing.
    if (index < count_) memset(values_ + index, 0, (count_ - index) * sizeof(int32_t));
}
