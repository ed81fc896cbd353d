// Resetting the whole host, and the controls for call counts and faults.
#include "HookVector.h"
#include "HostModel.h"
#include "StandinExport.h"

using namespace standin;

// The model and the hook vector are put back under one hold of the mutex.
STANDIN_API void StandinReset(void) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.clear();
    RestoreHookVector();
}

STANDIN_API DWORD StandinCallCount(StandinCall call) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    return m.calls.count(call);
}

// The lock covers reading the current count and storing the fault, so no call can be counted in
// between and shift which one fails.
STANDIN_API void StandinFailCall(StandinCall call, DWORD nth, STATUS status) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.calls.failCall(call, nth, status);
}

STANDIN_API void StandinZeroHandleOnOpen(DWORD nth) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.calls.zeroHandleOnOpen(nth);
}

// A later call replaces the amount; it does not add to it.
STANDIN_API void StandinOverstateLengths(WORD extra) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.overstatedBy = extra;
}

// Call counts, injected-failure counts and the overstated length stay as they are.
STANDIN_API void StandinClearFaults(void) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.calls.clearFaults();
}
