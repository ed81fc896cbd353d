// The measured events: the add-in through its handler or callback, beside its one-snprintf
// baseline and its limit.
#include "EventCases.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include "HostSide.h"
#include "LimitBaselines.h"
#include "SnprintfBaselines.h"

// Builds the table of measured cases, each a name, a list length and three calls of one signature,
// and prepares the host for them. LoadAddins comes first, since the add-in calls go through the
// pointers it returns; then PrepareHost or PrepareLimit for a case, then its calls. The list
// length is state of the host that the cases share, so it has to be set again whenever the case
// changes.
extern "C" void BenchHostSetListLength(DWORD length);

namespace {

using namespace bench;

void *Load(const char *path) {
    // RTLD_NOW resolves the functions at load, so a missing one fails here and not during a
    // measurement. The library is never closed, which keeps the pointers taken from it valid.
    void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        exit(2);
    }
    return library;
}

STATUS Addin2(const LoadedAddins &a) {
    return Fire(a.emHandler, 2, kDatabase);
}
STATUS Addin5(const LoadedAddins &a) {
    return Fire(a.emHandler, 5, kDatabase, 2310u, 4u);
}
STATUS Addin47(const LoadedAddins &a) {
    return Fire(a.emHandler, 47, kNote, 4u);
}
STATUS Addin136(const LoadedAddins &a) {
    return Fire(a.emHandler, 136, kDatabase, kSecondDatabase, 1u, 2u, 7u);
}
STATUS Addin13(const LoadedAddins &a) {
    return Fire(a.emHandler, 13, kDatabase, 0u, 0u, "invoice", 0u, 50u, 0u, &kFound);
}
STATUS Addin83(const LoadedAddins &a) {
    return Fire(a.emHandler, 83, kNote, 0u, 0u);
}
STATUS Addin24(const LoadedAddins &a) {
    return Fire(a.emHandler, 24, kDatabase, kTable);
}
// Calls the hook directly, without Fire, because it takes plain arguments and no record.
STATUS AddinNoteOpen(const LoadedAddins &a) {
    return a.noteOpen(a.vector, "Reader", nullptr, kDatabase, 0x8f6, kNote, 0);
}

}  // namespace

LoadedAddins LoadAddins() {
    LoadedAddins addins;
    void *emBridge = Load(KIVO_EMBRIDGE_PATH);
    void *dbHook = Load(KIVO_DBHOOK_PATH);
    // Both libraries export this name with different signatures, so each is looked up through its
    // own handle.
    auto emMain = reinterpret_cast<STATUS (*)(void)>(dlsym(emBridge, "MainEntryPoint"));
    auto hookMain = reinterpret_cast<STATUS (*)(dbhookvec *)>(dlsym(dbHook, "MainEntryPoint"));
    addins.emHandler = reinterpret_cast<EMHANDLER>(dlsym(emBridge, "EMHandlerProc"));
    if (emMain == nullptr || hookMain == nullptr || addins.emHandler == nullptr) {
        fprintf(stderr, "the add-ins lack their entry points\n");
        exit(2);
    }
    // Static, because the returned struct keeps pointing at it, and therefore zeroed, so a slot
    // the add-in leaves alone fails the null check below.
    static void *vector[8];
    addins.vector = reinterpret_cast<dbhookvec *>(vector);
    emMain();
    hookMain(addins.vector);
    // Slots 3 and 4 hold the callbacks only after hookMain has filled the vector.
    addins.noteOpen = reinterpret_cast<decltype(addins.noteOpen)>(vector[3]);
    addins.noteUpdate = reinterpret_cast<decltype(addins.noteUpdate)>(vector[4]);
    if (addins.noteOpen == nullptr || addins.noteUpdate == nullptr) {
        fprintf(stderr, "the database-hook add-in installed no note callbacks\n");
        exit(2);
    }
    return addins;
}

std::vector<EventCase> SingleEventCases() {
    return {
        {"event2", 0, Addin2, Baseline2, Limit2},
        {"event5", 0, Addin5, Baseline5, Limit5},
        {"event47", 0, Addin47, Baseline47, Limit47},
        {"event83", 2, Addin83, Baseline83, Limit83},
        {"event136", 0, Addin136, Baseline136, Limit136},
        {"event13", 0, Addin13, Baseline13, Limit13},
        {"noteopen", 0, AddinNoteOpen, BaselineNoteOpen, LimitNoteOpen},
    };
}

std::vector<EventCase> EventCases() {
    std::vector<EventCase> cases = SingleEventCases();
    for (DWORD ids : {1000u, 10000u, 30000u, 100000u, 1000000u}) {
        // The sizes share the same three functions; just the entries value, which PrepareHost
        // passes to the host, tells them apart.
        cases.push_back({"event24/" + std::to_string(ids), ids, Addin24, Baseline24, Limit24});
    }
    for (DWORD recipients : {2u, 100u, 10000u}) {
        cases.push_back(
            {"event83/" + std::to_string(recipients), recipients, Addin83, Baseline83, Limit83});
    }
    cases.push_back({"notification", 0, Notification, Notification, Notification});
    return cases;
}

void PrepareHost(const EventCase &c) {
    BenchHostSetListLength(c.entries);
}

void PrepareLimit(const EventCase &c, const LoadedAddins &addins) {
    PrepareHost(c);
    // One baseline call records the length of its line, even of one too long to send. That record
    // is kept per thread, so it must be read on the thread that made the call.
    c.baseline(addins);
    SetLimitMessageLength(LastDeliveredLength());
}
