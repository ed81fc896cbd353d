// A fixed-length list of signed 32-bit integers on the add-in's heap, for the note IDs an
// event sends as one ID list. Sized once; the list never grows.
#ifndef KIVO_KIVOEXT_INTLIST_H
#define KIVO_KIVOEXT_INTLIST_H

#include <stddef.h>
#include <stdint.h>

class IntList {
public:
    IntList() = default;
    ~IntList();
    IntList(const IntList &) = delete;
    IntList &operator=(const IntList &) = delete;

    // Makes the list `count` entries long, for a list about to be set from its first entry
    // on: the entries hold no value until they are set, or made 0 from an index to the end.
    // False when the memory cannot be had; the list is then empty.
    bool allocate(size_t count);
    void zeroFrom(size_t index);

    size_t size() const { return count_; }
    const int32_t *data() const { return values_; }
    // Stores a value at `index`; an index past the end is ignored.
    void set(size_t index, int32_t value) {
        if (index < count_) values_[index] = value;
    }

private:
    int32_t *values_ = nullptr;
    size_t count_ = 0;
};

#endif
