// Call counts of the host functions and the faults waiting on them. Not locked itself:
// the host model's mutex guards it.
#ifndef KIVO_STANDIN_CALLFAULTS_H
#define KIVO_STANDIN_CALLFAULTS_H

#include <array>
#include <vector>

#include "standin.h"

namespace standin {

class CallFaults {
public:
    // Counts one call of the function. Returns the status it must fail with, or 0.
    STATUS enter(StandinCall call);
    // After enter(STANDIN_CALL_MQOpen) returned 0: whether this open gives a zero handle.
    bool zeroHandleOnThisOpen();

    DWORD count(StandinCall call) const;
    // Calls that failed because enter() returned a fault for them.
    DWORD injectedFailures(StandinCall call) const;
    void failCall(StandinCall call, DWORD nth, STATUS status);
    void zeroHandleOnOpen(DWORD nth);
    void clearFaults();
    void reset();

private:
    struct Fault {
        StandinCall call;
        unsigned long long atCall;  // 0: every call
        STATUS status;
    };
    std::array<unsigned long long, STANDIN_CALL_COUNT> counts_{};
    std::array<unsigned long long, STANDIN_CALL_COUNT> injected_{};
    std::vector<Fault> faults_;
    std::vector<unsigned long long> zeroHandleOpens_;  // MQOpen call numbers; 0: every one
};

}  // namespace standin

#endif
