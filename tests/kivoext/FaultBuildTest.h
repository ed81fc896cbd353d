// Fixture for tests of the allocation-fault build of the extension-manager add-in: a fresh
// copy of it, started in the stand-in host, and the controls of its allocator.
#ifndef KIVO_TESTS_EMEXT_FAULTBUILDTEST_H
#define KIVO_TESTS_EMEXT_FAULTBUILDTEST_H

#include "EmBridgeTest.h"

class FaultBuildTest : public EmBridgeTest {
protected:
    FaultBuildTest() : EmBridgeTest(KIVO_EMBRIDGE_FAULTS_PATH) {}

    // Also starts the add-in, every row registered.
    void SetUp() override;

    // The nth allocation from now on fails (0 disarms); or it and every later one.
    void (*failAllocation_)(unsigned long) = nullptr;
    void (*failAllocationsFrom_)(unsigned long) = nullptr;
    // Allocations made so far, failed ones included; blocks the add-in holds now.
    unsigned long (*allocationCount_)() = nullptr;
    long (*liveAllocations_)() = nullptr;
};

#endif
