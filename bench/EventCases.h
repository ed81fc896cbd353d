// The events the benchmark measures, each as the add-in handles it, as its one-snprintf
// baseline (the same host calls, then one snprintf of the whole line into a stack buffer,
// one per entry for list fields, then MQOpen, MQPut, MQClose) and as its limit (the same
// host calls, then the queue calls with a constant message of the same length).
#ifndef KIVO_BENCH_EVENTCASES_H
#define KIVO_BENCH_EVENTCASES_H

#include <stddef.h>

#include <string>
#include <vector>

#include "notesapi.h"

struct dbhookvec;

// The add-ins' entry points as the host holds them once both are loaded.
using NoteOpenHook = STATUS (*)(dbhookvec *, const char *, void *, DBHANDLE, NOTEID, NOTEHANDLE,
                                WORD);
using NoteUpdateHook = STATUS (*)(dbhookvec *, const char *, void *, DBHANDLE, NOTEID, NOTEHANDLE,
                                  WORD *);

struct LoadedAddins {
    EMHANDLER emHandler = nullptr;
    NoteOpenHook noteOpen = nullptr;
    NoteUpdateHook noteUpdate = nullptr;
    dbhookvec *vector = nullptr;
};

// Loads both shipped add-ins from their files and starts them as the server does; exits the
// program when one cannot be loaded.
LoadedAddins LoadAddins();

// One measured call of a case: the add-in's, its baseline's or its limit's.
using CaseCall = STATUS (*)(const LoadedAddins &);

struct EventCase {
    std::string name;
    // How many IDs or recipients the host's tables and lists hold; 0 for none.
    DWORD entries;
    CaseCall addin;
    CaseCall baseline;
    CaseCall limit;
};

// Every case, the list ones at each of their sizes, and "notification": the host's own cost
// of a notification whose handler returns at once.
std::vector<EventCase> EventCases();
// The single events (no list) the thread-scaling run mixes.
std::vector<EventCase> SingleEventCases();

// Sets the host's list length for the case; call before running it.
void PrepareHost(const EventCase &c);
// The same, and sets the length of the limit's message from the baseline's; call before
// running the limit.
void PrepareLimit(const EventCase &c, const LoadedAddins &addins);

#endif
