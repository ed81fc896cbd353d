// Calls a handler with an event record built the way the host builds one: the arguments
// in a variadic frame that stays alive during the call.
#ifndef KIVO_TESTS_EVENTRECORD_H
#define KIVO_TESTS_EVENTRECORD_H

#include <stdarg.h>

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

// Runs visit(EMRECORD *) with a record whose arguments are the ones after `status`, each
// passed with the host's type (values and handles as unsigned, texts as pointers).
template <typename Visit>
void WithRecord(Visit visit, unsigned eventId, unsigned status, ...) {
    va_list args;
    va_start(args, status);
    VisitRecordImpl(visit, eventId, status, args);
    va_end(args);
}

#endif
