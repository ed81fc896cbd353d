// Extension Manager: recursion ids, registrations, and firing an event to the handlers
// registered for it.
#include "HostModel.h"
#include "StandinExport.h"

using namespace standin;

namespace {

// Keeps the list of event registrations in the shared model and calls the matching handlers when
// an event is fired. EMRegister appends a registration under a fresh handle, and EMDeregister
// takes it out again and logs the handle. StandinFireEvent copies the matching handlers in
// registration order, releases the mutex and only then calls them. The count and index functions
// read the two lists, so that a caller can see what has been registered and deregistered so far.
constexpr WORD kNotifyAfter = 2;

}  // namespace

STANDIN_API STATUS EMCreateRecursionID(WORD *retRecursionID) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    // A nonzero status from enter ends the call here, before the out parameter is checked or
    // written.
    if (STATUS fault = m.calls.enter(STANDIN_CALL_EMCreateRecursionID)) return fault;
    if (retRecursionID == nullptr) return STANDIN_ERR_BAD_HANDLE;
    *retRecursionID = STANDIN_RECURSION_ID;
    return NOERROR;
}

STANDIN_API STATUS EMRegister(WORD eventId, DWORD flags, EMHANDLER handler, WORD recursionId,
                              HEMREGISTRATION *retHandle) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    if (STATUS fault = m.calls.enter(STANDIN_CALL_EMRegister)) return fault;
    if (handler == nullptr || retHandle == nullptr) return STANDIN_ERR_BAD_HANDLE;
    const HEMREGISTRATION h = m.newHandle(HandleKind::Registration);
    m.registrations.push_back(Registration{eventId, flags, handler, recursionId, h});
    *retHandle = h;
    return NOERROR;
}

STANDIN_API STATUS EMDeregister(HEMREGISTRATION handle) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    if (STATUS fault = m.calls.enter(STANDIN_CALL_EMDeregister)) return fault;
    for (auto it = m.registrations.begin(); it != m.registrations.end(); ++it) {
        if (it->handle == handle) {
            // erase invalidates the iterator, so the function has to return here instead of going
            // on with the loop. The parameter is a copy and not part of the erased element, so it
            // can still be logged.
            m.registrations.erase(it);
            m.deregistrations.push_back(handle);
            return NOERROR;
        }
    }
    return STANDIN_ERR_BAD_HANDLE;
}

STANDIN_API DWORD StandinRegistrationCount(void) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    return static_cast<DWORD>(m.registrations.size());
}

STANDIN_API BOOL StandinRegistrationAt(DWORD index, WORD *retEventId, DWORD *retFlags,
                                       EMHANDLER *retHandler, WORD *retRecursionId,
                                       HEMREGISTRATION *retHandle) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    // The count and the entry are read under separate locks, so an index taken from an earlier
    // count can be out of range by now. In that case the outputs are left untouched.
    if (index >= m.registrations.size()) return FALSE;
    const Registration &r = m.registrations[index];
    if (retEventId != nullptr) *retEventId = r.eventId;
    if (retFlags != nullptr) *retFlags = r.flags;
    if (retHandler != nullptr) *retHandler = r.handler;
    if (retRecursionId != nullptr) *retRecursionId = r.recursionId;
    if (retHandle != nullptr) *retHandle = r.handle;
    return TRUE;
}

STANDIN_API DWORD StandinDeregistrationCount(void) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    return static_cast<DWORD>(m.deregistrations.size());
}

STANDIN_API HEMREGISTRATION StandinDeregistrationAt(DWORD index) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    // 0 cannot be mistaken for a logged handle, because a registration handle carries the nonzero
    // bits of its kind.
    return index < m.deregistrations.size() ? m.deregistrations[index] : 0;
}

// The handlers run on the caller's thread with no host lock held, so they may call the
// host and other threads may fire at the same time. Each handler reads its own copy of
// the caller's argument list, which stays alive until this function returns.
STANDIN_API STATUS StandinFireEvent(DWORD *retCalled, unsigned eventId, unsigned status, ...) {
    // Works from a snapshot: a handler that registers or deregisters others changes the next
    // firing, not this one. A handler removed by an earlier one in the same round is still called.
    std::vector<EMHANDLER> handlers;
    {
        Model &m = TheModel();
        ModelLock lock(m.mutex);
        for (const Registration &r : m.registrations) {
            if (r.eventId == static_cast<WORD>(eventId)) handlers.push_back(r.handler);
        }
    }
    va_list args;
    // va_start needs a last named parameter whose type default promotion leaves unchanged.
    // unsigned meets that, which a 16-bit type would not.
    va_start(args, status);
    STATUS result = NOERROR;
    for (EMHANDLER handler : handlers) {
        EMRECORD record;
        record.EId = static_cast<WORD>(eventId);
        record.NotificationType = kNotifyAfter;
        record.Status = static_cast<STATUS>(status);
        va_copy(record.Ap, args);
        // Each handler runs whatever the one before it returned, and the last result wins: an
        // error followed by NOERROR gives NOERROR. With no handler the result stays NOERROR.
        result = handler(&record);
        va_end(record.Ap);
    }
    va_end(args);
    if (retCalled != nullptr) *retCalled = static_cast<DWORD>(handlers.size());
    return result;
}
