// The allocation-fault build's fixture.
#include "FaultBuildTest.h"

// Prepares the base fixture, finds the four allocator controls and then starts the add-in. The
// early return is needed because a fatal failure in the base SetUp does not stop this one.
void FaultBuildTest::SetUp() {
    EmBridgeTest::SetUp();
    if (HasFatalFailure()) return;
    failAllocation_ = library_.function<void (*)(unsigned long)>("KivoFailAllocation");
    failAllocationsFrom_ = library_.function<void (*)(unsigned long)>("KivoFailAllocationsFrom");
    allocationCount_ = library_.function<unsigned long (*)()>("KivoAllocationCount");
    liveAllocations_ = library_.function<long (*)()>("KivoLiveAllocations");
    ASSERT_NE(failAllocation_, nullptr);
    ASSERT_NE(failAllocationsFrom_, nullptr);
    ASSERT_NE(allocationCount_, nullptr);
    ASSERT_NE(liveAllocations_, nullptr);
    start();
}
