// The fault-injecting allocator's controls, for tests compiled with the add-in's sources.
#ifndef KIVO_TESTS_SUPPORT_ALLOCATIONCONTROL_H
#define KIVO_TESTS_SUPPORT_ALLOCATIONCONTROL_H

extern "C" void KivoFailAllocation(unsigned long nth);
extern "C" void KivoFailAllocationsFrom(unsigned long nth);
extern "C" unsigned long KivoAllocationCount(void);
extern "C" long KivoLiveAllocations(void);
extern "C" void KivoFillAllocations(int byte);

// Counts the allocations made in a scope, and disarms any armed failure when it ends.
class AllocationCounter {
public:
    AllocationCounter() : start_(KivoAllocationCount()) {}
    ~AllocationCounter() { KivoFailAllocation(0); }
    unsigned long count() const { return KivoAllocationCount() - start_; }

private:
    unsigned long start_;
};

#endif
