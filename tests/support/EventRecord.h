// Calls a handler with an event record built the way the host builds one: the arguments
// in a variadic frame that stays alive during the call, int-sized ones in dirty slots.
#ifndef KIVO_TESTS_EVENTRECORD_H
#define KIVO_TESTS_EVENTRECORD_H

#include <stdarg.h>

#include "HostArguments.h"
#include "notesapi.h"

template <typename Visit>
void VisitRecordImpl(Visit &visit, unsigned eventId, unsigned status, va_list args) {
    EMRECORD record{};
    record.EId = static_cast<WORD>(eventId);
    record.NotificationType = 2;
    record.Status = static_cast<STATUS>(status);
    va_copy(record.Ap, args);
    visit(&record);
    va_end(record.Ap);
}

template <typename Visit>
void WithSlots(Visit visit, unsigned eventId, unsigned status, ...) {
    va_list args;
    va_start(args, status);
    VisitRecordImpl(visit, eventId, status, args);
    va_end(args);
}

// Runs visit(EMRECORD *) with a record whose arguments are the ones after `status`, each
// passed as the host passes it (values and handles int-sized, texts as pointers).
template <typename Visit, typename... Args>
void WithRecord(Visit visit, unsigned eventId, unsigned status, Args... args) {
    WithSlots(visit, eventId, status, HostArgument(args)...);
}

#endif
