// The add-in's integer list: one zero-filled block from the add-in's heap.
#include "IntList.h"

#include "AddinAllocation.h"

IntList::~IntList() {
    AddinFree(values_);
}

bool IntList::create(size_t count) {
    AddinFree(values_);
    values_ = nullptr;
    count_ = 0;
    if (count == 0) return true;
    values_ = static_cast<int32_t *>(AddinCalloc(count, sizeof(int32_t)));
    if (values_ == nullptr) return false;
    count_ = count;
    return true;
}
