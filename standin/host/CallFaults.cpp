// Counting host calls and deciding which of them fail.
#include "CallFaults.h"

#include <algorithm>

namespace standin {

namespace {

// Guards every use of the value as an array index; the cast to int also turns away negative
// values.
bool IsKnownCall(StandinCall call) {
    return static_cast<int>(call) >= 0 && call < STANDIN_CALL_COUNT;
}

}  // namespace

STATUS CallFaults::enter(StandinCall call) {
    if (!IsKnownCall(call)) return 0;
    // Counted before any fault is looked up, so a call that is made to fail has its number too;
    // the first call is number 1.
    const unsigned long long number = ++counts_[call];
    // A fault aimed at this very call wins over a standing one.
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->call == call && it->atCall == number) {
            const STATUS status = it->status;
            // A fault aimed at one call is spent once it fires. The erase invalidates the
            // iterator, so the status is copied first and the loop is left at once.
            faults_.erase(it);
            ++injected_[call];
            return status;
        }
    }
    for (const Fault &f : faults_) {
        // A standing fault stays in the list until clearFaults(); of several for one call, the
        // first added decides.
        if (f.call == call && f.atCall == 0) {
            ++injected_[call];
            return f.status;
        }
    }
    return 0;
}

// Relies on the count that enter() has just raised, so both must run under one hold of the model's
// mutex.
bool CallFaults::zeroHandleOnThisOpen() {
    const unsigned long long number = counts_[STANDIN_CALL_MQOpen];
    auto it = std::find(zeroHandleOpens_.begin(), zeroHandleOpens_.end(), number);
    if (it != zeroHandleOpens_.end()) {
        zeroHandleOpens_.erase(it);
        return true;
    }
    return std::find(zeroHandleOpens_.begin(), zeroHandleOpens_.end(), 0ULL) !=
           zeroHandleOpens_.end();
}

DWORD CallFaults::count(StandinCall call) const {
    return IsKnownCall(call) ? static_cast<DWORD>(counts_[call]) : 0;
}

DWORD CallFaults::injectedFailures(StandinCall call) const {
    return IsKnownCall(call) ? static_cast<DWORD>(injected_[call]) : 0;
}

void CallFaults::failCall(StandinCall call, DWORD nth, STATUS status) {
    if (!IsKnownCall(call)) return;
    // Turns "the nth call from now" into an absolute number: after 3 calls, nth 2 is stored as 5.
    // Zero stays free to mean every call, since counted calls start at 1.
    faults_.push_back({call, nth == 0 ? 0 : counts_[call] + nth, status});
}

void CallFaults::zeroHandleOnOpen(DWORD nth) {
    zeroHandleOpens_.push_back(nth == 0 ? 0 : counts_[STANDIN_CALL_MQOpen] + nth);
}

void CallFaults::clearFaults() {
    faults_.clear();
    zeroHandleOpens_.clear();
}

void CallFaults::reset() {
    counts_.fill(0);
    injected_.fill(0);
    clearFaults();
}

}  // namespace standin
