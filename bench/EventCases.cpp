// The measured events: the add-in through its handler or callback, and the baseline.
#include "EventCases.h"

#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

extern "C" void BenchHostSetListLength(DWORD length);

namespace {

constexpr DBHANDLE kDatabase = 0x01000001;
constexpr DBHANDLE kSecondDatabase = 0x01000002;
constexpr NOTEHANDLE kNote = 0x02000001;
constexpr DHANDLE kTable = 0x03000001;
const DWORD kFound = 12;

void *Load(const char *path) {
    void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        exit(2);
    }
    return library;
}

// The host calls the handler with the operation's arguments in a variadic frame.
STATUS Notify(const LoadedAddins &addins, unsigned eventId, unsigned count, ...) {
    EMRECORD record{};
    record.EId = static_cast<WORD>(eventId);
    record.NotificationType = 2;
    va_list args;
    va_start(args, count);
    va_copy(record.Ap, args);
    const STATUS status = addins.emHandler(&record);
    va_end(record.Ap);
    va_end(args);
    return status;
}

void Deliver(const char *text, int length) {
    if (length < 0 || length > 65535) return;
    MQHANDLE queue = 0;
    if (MQOpen("MQ$KIVO", 0, &queue) != NOERROR || queue == 0) return;
    MQPut(queue, 0, text, static_cast<WORD>(length), 0);
    MQClose(queue, 0);
}

struct Database {
    char path[256];
    char user[256];
};

bool LookUp(DBHANDLE db, Database &d) {
    return db != 0 && NSFDbPathGet(db, d.path, nullptr) == NOERROR &&
           NSFDbUserNameGet(db, d.user, sizeof d.user) == NOERROR;
}

DWORD NoteInfo(NOTEHANDLE note, WORD member) {
    DWORD value = 0;
    NSFNoteGetInfo(note, member, &value);
    return value;
}

STATUS Baseline2(const LoadedAddins &) {
    Database d;
    if (!LookUp(kDatabase, d)) return 725;
    char line[1024];
    Deliver(line, snprintf(line, sizeof line, "[[event:%u]];%s,%s", 2u, d.path, d.user));
    return 725;
}

STATUS Baseline5(const LoadedAddins &) {
    Database d;
    if (!LookUp(kDatabase, d)) return 725;
    char line[1024];
    Deliver(line,
            snprintf(line, sizeof line, "[[event:%u]];%s,%d,%d,%s", 5u, d.path, 2310, 4, d.user));
    return 725;
}

STATUS Baseline47(const LoadedAddins &) {
    const DBHANDLE db = NoteInfo(kNote, NOTE_INFO_DB);
    const NOTEID id = NoteInfo(kNote, NOTE_INFO_ID);
    Database d;
    if (!LookUp(db, d)) return 725;
    char line[1024];
    Deliver(line, snprintf(line, sizeof line, "[[event:%u]];%s,%d,%d,%s", 47u, d.path,
                           static_cast<int>(id), 4, d.user));
    return 725;
}

STATUS Baseline136(const LoadedAddins &) {
    Database d;
    char second[256];
    if (!LookUp(kDatabase, d) || NSFDbPathGet(kSecondDatabase, second, nullptr) != NOERROR)
        return 725;
    const TIMEDATE time{{1, 2}};
    char text[81];
    WORD length = 0;
    if (ConvertTIMEDATEToText(nullptr, nullptr, &time, text, 80, &length) != NOERROR) return 725;
    text[length > 80 ? 80 : length] = '\0';
    char line[1024];
    Deliver(line, snprintf(line, sizeof line, "[[event:%u]];%s,%s,%s,%d,%s", 136u, d.path, second,
                           text, 7, d.user));
    return 725;
}

STATUS Baseline13(const LoadedAddins &) {
    Database d;
    if (!LookUp(kDatabase, d)) return 725;
    char line[1024];
    Deliver(line, snprintf(line, sizeof line, "[[event:%u]];%s,%s,%d,%d,%d,%s", 13u, d.path,
                           "invoice", 0, 50, static_cast<int>(kFound), d.user));
    return 725;
}

// A line of many snprintf pieces in one stack buffer large enough for any deliverable
// message; past its end the pieces are still formatted and counted, so an over-long line
// costs what it would and is then dropped.
struct LongLine {
    char text[65536 + 1024];
    int length = 0;

    __attribute__((format(printf, 2, 3))) void add(const char *format, ...) {
        const size_t used =
            static_cast<size_t>(length) < sizeof text ? static_cast<size_t>(length) : sizeof text;
        va_list args;
        va_start(args, format);
        const int n = vsnprintf(text + used, sizeof text - used, format, args);
        va_end(args);
        if (n > 0) length += n;
    }
    void deliver() const { Deliver(text, length); }
};

void AddList(const char *item, LongLine &line) {
    const WORD n = NSFItemGetTextListEntries(kNote, item);
    char entry[256];
    for (WORD i = 0; i < n; ++i) {
        WORD got = NSFItemGetTextListEntry(kNote, item, i, entry, 255);
        entry[got > 255 ? 255 : got] = '\0';
        line.add(i == 0 ? "%s" : "**%s", entry);
    }
}

STATUS Baseline83(const LoadedAddins &) {
    if (NSFItemInfo(kNote, "From", 4, nullptr, nullptr, nullptr, nullptr) != NOERROR) return 725;
    char sender[259];
    NSFItemGetText(kNote, "From", sender, sizeof sender);
    LongLine line;
    line.add("[[event:%u]];%s,", 83u, sender);
    AddList("SendTo", line);
    line.add(",");
    AddList("CopyTo", line);
    line.add(",%d", 0);
    line.deliver();
    return 725;
}

STATUS Baseline24(const LoadedAddins &) {
    Database d;
    if (!LookUp(kDatabase, d)) return 725;
    const DWORD n = IDEntries(kTable);
    std::vector<DWORD> ids(n);
    DWORD id = 0;
    for (DWORD i = 0; i < n && IDScan(kTable, i == 0, &id); ++i) ids[i] = id;
    LongLine line;
    line.add("[[event:%u]];%s,", 24u, d.path);
    for (DWORD i = 0; i < n; ++i) line.add(i == 0 ? "%d" : ":%d", static_cast<int>(ids[i]));
    line.add(",%s", d.user);
    line.deliver();
    return 725;
}

STATUS BaselineNoteOpen(const LoadedAddins &) {
    char path[256];
    if (NSFDbPathGet(kDatabase, path, nullptr) != NOERROR) return 0;
    char line[256];
    const int n = snprintf(line, sizeof line, "[[dbhookevent:%d]];%s,%s,%x,%x", 501, "Reader", path,
                           0x8f6u, 0u);
    if (n > 0 && n < static_cast<int>(sizeof line)) Deliver(line, n);
    return 0;
}

STATUS Addin2(const LoadedAddins &a) {
    return Notify(a, 2, 1, kDatabase);
}
STATUS Addin5(const LoadedAddins &a) {
    return Notify(a, 5, 3, kDatabase, 2310u, 4u);
}
STATUS Addin47(const LoadedAddins &a) {
    return Notify(a, 47, 2, kNote, 4u);
}
STATUS Addin136(const LoadedAddins &a) {
    return Notify(a, 136, 5, kDatabase, kSecondDatabase, 1u, 2u, 7u);
}
STATUS Addin13(const LoadedAddins &a) {
    return Notify(a, 13, 8, kDatabase, 0u, 0u, "invoice", 0u, 50u, 0u, &kFound);
}
STATUS Addin83(const LoadedAddins &a) {
    return Notify(a, 83, 3, kNote, 0u, 0u);
}
STATUS Addin24(const LoadedAddins &a) {
    return Notify(a, 24, 2, kDatabase, kTable);
}
STATUS AddinNoteOpen(const LoadedAddins &a) {
    return a.noteOpen(a.vector, "Reader", nullptr, kDatabase, 0x8f6, kNote, 0);
}

}  // namespace

LoadedAddins LoadAddins() {
    LoadedAddins addins;
    void *emBridge = Load(KIVO_EMBRIDGE_PATH);
    void *dbHook = Load(KIVO_DBHOOK_PATH);
    auto emMain = reinterpret_cast<STATUS (*)(void)>(dlsym(emBridge, "MainEntryPoint"));
    auto hookMain = reinterpret_cast<STATUS (*)(dbhookvec *)>(dlsym(dbHook, "MainEntryPoint"));
    addins.emHandler = reinterpret_cast<EMHANDLER>(dlsym(emBridge, "EMHandlerProc"));
    if (emMain == nullptr || hookMain == nullptr || addins.emHandler == nullptr) {
        fprintf(stderr, "the add-ins lack their entry points\n");
        exit(2);
    }
    static void *vector[8];
    addins.vector = reinterpret_cast<dbhookvec *>(vector);
    emMain();
    hookMain(addins.vector);
    addins.noteOpen = reinterpret_cast<decltype(addins.noteOpen)>(vector[3]);
    if (addins.noteOpen == nullptr) {
        fprintf(stderr, "the database-hook add-in installed no note-open callback\n");
        exit(2);
    }
    return addins;
}

std::vector<EventCase> SingleEventCases() {
    return {
        {"event2", 0, Addin2, Baseline2},
        {"event5", 0, Addin5, Baseline5},
        {"event47", 0, Addin47, Baseline47},
        {"event83", 2, Addin83, Baseline83},
        {"event136", 0, Addin136, Baseline136},
        {"event13", 0, Addin13, Baseline13},
        {"noteopen", 0, AddinNoteOpen, BaselineNoteOpen},
    };
}

std::vector<EventCase> EventCases() {
    std::vector<EventCase> cases = SingleEventCases();
    for (DWORD ids : {1000u, 10000u, 100000u, 1000000u}) {
        cases.push_back({"event24/" + std::to_string(ids), ids, Addin24, Baseline24});
    }
    for (DWORD recipients : {2u, 100u, 10000u}) {
        cases.push_back({"event83/" + std::to_string(recipients), recipients, Addin83, Baseline83});
    }
    return cases;
}

void PrepareHost(const EventCase &c) {
    BenchHostSetListLength(c.entries);
}
