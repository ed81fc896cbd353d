// The cost of one notification in the extension-manager add-in, loaded into the stand-in
// host, next to a baseline that makes the same host calls and formats the same line with
// one snprintf into a stack buffer.
#include <benchmark/benchmark.h>

#include <stdarg.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "AddinLibrary.h"
#include "standin.h"

namespace {

const char kQueue[] = "MQ$KIVO";
// The stand-in keeps every message in its queue and its journal: empty both now and then,
// outside the timing.
constexpr int kDrainEvery = 4096;

void DrainHost() {
    std::vector<char> buffer(1024);
    size_t length = 0;
    int kind = 0;
    char name[32];
    // The reads sit in the loop conditions and what they return is thrown away; the queue and the
    // journal are separate stores, so each needs its own loop.
    while (StandinQueueRead(kQueue, buffer.data(), buffer.size(), &length)) {
    }
    while (StandinNextOutput(&kind, name, sizeof name, buffer.data(), buffer.size(), &length)) {
    }
}

struct Host {
    Host() : library(KIVO_EMBRIDGE_PATH) {
        StandinReset();
        // 8192 against a drain after 4096 calls: with one message a call the queue is at most half
        // full.
        StandinCreateQueue(kQueue, kDrainEvery * 2);
        db = StandinAddDatabase("apps\\orders.nsf", "CN=Admin/O=Org");
        handler = library.function<EMHANDLER>("EMHandlerProc");
    }
    ~Host() { StandinReset(); }
    AddinLibrary library;
    EMHANDLER handler = nullptr;
    DBHANDLE db = 0;
};

// Calls the handler as the host does: the record's list built in this variadic frame.
STATUS Notify(EMHANDLER handler, unsigned eventId, unsigned count, ...) {
    EMRECORD record{};
    record.EId = static_cast<WORD>(eventId);
    record.NotificationType = 2;
    va_list args;
    va_start(args, count);
    // A va_list may be an array type, which cannot be assigned, so the record gets its copy
    // through va_copy. The copy and the original each need their own va_end, and the record is
    // valid only until this frame returns.
    va_copy(record.Ap, args);
    const STATUS status = handler(&record);
    va_end(record.Ap);
    va_end(args);
    return status;
}

// The length is snprintf's result, without the terminating null. The cast to WORD would wrap above
// 65535, so callers with lists check the length first.
void Deliver(const char *text, int length) {
    MQHANDLE queue = 0;
    if (MQOpen(kQueue, 0, &queue) != NOERROR || queue == 0) return;
    MQPut(queue, 0, text, static_cast<WORD>(length), 0);
    MQClose(queue, 0);
}

// Variadic like Notify, so that reading the arguments is part of its cost too. The baselines
// return 725 on each path, delivered or not, so the status does not tell whether a message went
// out.
STATUS BaselineEvent2(unsigned count, ...) {
    va_list args;
    va_start(args, count);
    const DBHANDLE db = va_arg(args, unsigned);
    va_end(args);
    char path[256];
    char user[256];
    if (db == 0 || NSFDbPathGet(db, path, nullptr) != NOERROR ||
        NSFDbUserNameGet(db, user, sizeof user) != NOERROR) {
        return 725;
    }
    // Two names of at most 255 characters, the 12 of "[[event:2]];" and a comma make 523, so the
    // line is not cut and snprintf's result is the number of bytes written.
    char line[1024];
    Deliver(line, snprintf(line, sizeof line, "[[event:%u]];%s,%s", 2u, path, user));
    return 725;
}

STATUS BaselineEvent5(unsigned count, ...) {
    va_list args;
    va_start(args, count);
    const DBHANDLE db = va_arg(args, unsigned);
    const unsigned value32 = va_arg(args, unsigned);
    // Arguments narrower than int are widened in a variadic call, so the value is read as unsigned
    // and cut to its low 16 bits. With 2310 and 4 the line ends in ",2310,4," and the user name.
    const unsigned value16 = va_arg(args, unsigned) & 0xFFFFu;
    va_end(args);
    char path[256];
    char user[256];
    if (db == 0 || NSFDbPathGet(db, path, nullptr) != NOERROR ||
        NSFDbUserNameGet(db, user, sizeof user) != NOERROR) {
        return 725;
    }
    char line[1024];
    Deliver(line, snprintf(line, sizeof line, "[[event:%u]];%s,%d,%d,%s", 5u, path,
                           static_cast<int>(value32), static_cast<int>(value16), user));
    return 725;
}

STATUS BaselineEvent47(unsigned count, ...) {
    va_list args;
    va_start(args, count);
    const NOTEHANDLE note = va_arg(args, unsigned);
    const unsigned value16 = va_arg(args, unsigned) & 0xFFFFu;
    va_end(args);
    // Both start at 0 and the two lookups' statuses are not checked: a database left at 0 ends the
    // call below, while an ID left at 0 would be printed as 0.
    DBHANDLE db = 0;
    NOTEID id = 0;
    char path[256];
    char user[256];
    if (note == 0) return 725;
    NSFNoteGetInfo(note, NOTE_INFO_DB, &db);
    NSFNoteGetInfo(note, NOTE_INFO_ID, &id);
    if (db == 0 || NSFDbPathGet(db, path, nullptr) != NOERROR ||
        NSFDbUserNameGet(db, user, sizeof user) != NOERROR) {
        return 725;
    }
    char line[1024];
    Deliver(line, snprintf(line, sizeof line, "[[event:%u]];%s,%d,%d,%s", 47u, path,
                           static_cast<int>(id), static_cast<int>(value16), user));
    return 725;
}

// The list is scanned into an array sized from the count, then written with one snprintf
// per ID into one buffer sized for the longest list.
STATUS BaselineEvent24(unsigned count, ...) {
    va_list args;
    va_start(args, count);
    const DBHANDLE db = va_arg(args, unsigned);
    const DHANDLE table = va_arg(args, unsigned);
    va_end(args);
    char path[256];
    char user[256];
    if (db == 0 || NSFDbPathGet(db, path, nullptr) != NOERROR ||
        NSFDbUserNameGet(db, user, sizeof user) != NOERROR) {
        return 725;
    }
    const DWORD n = IDEntries(table);
    std::vector<DWORD> ids(n);
    DWORD id = 0;
    // The second argument is true on the first pass alone, which starts the scan; later passes
    // continue it. If the scan ends before n IDs, the rest of the array stays 0 and is still
    // printed.
    for (DWORD i = 0; i < n && IDScan(table, i == 0, &id); ++i) ids[i] = id;
    // 12 bytes hold ":" and the longest "%d", the 11 characters of "-2147483648". The 600 cover
    // the rest: 13 for the tag, two names of up to 255, two commas and the null make 526.
    std::vector<char> line(600 + 12 * static_cast<size_t>(n));
    int length = snprintf(line.data(), line.size(), "[[event:%u]];%s,", 24u, path);
    for (DWORD i = 0; i < n; ++i) {
        length += snprintf(line.data() + length, line.size() - length, i == 0 ? "%d" : ":%d",
                           static_cast<int>(ids[i]));
    }
    length += snprintf(line.data() + length, line.size() - length, ",%s", user);
    // A line too long for the 16-bit count is built in full and then dropped, so its formatting is
    // still measured.
    if (length <= 65535) Deliver(line.data(), length);
    return 725;
}

// The unused arguments are read as well, because va_arg can reach a later one only by stepping
// over those before it. A null query prints as empty text and a null count as 0. The benchmark's
// arguments give "invoice,0,50,12" between the path and the user name.
STATUS BaselineEvent13(unsigned count, ...) {
    va_list args;
    va_start(args, count);
    const DBHANDLE db = va_arg(args, unsigned);
    (void)va_arg(args, unsigned);
    (void)va_arg(args, unsigned);
    const char *query = va_arg(args, const char *);
    const unsigned value32 = va_arg(args, unsigned);
    const unsigned value16 = va_arg(args, unsigned) & 0xFFFFu;
    (void)va_arg(args, unsigned);
    const DWORD *found = va_arg(args, const DWORD *);
    va_end(args);
    char path[256];
    char user[256];
    if (db == 0 || NSFDbPathGet(db, path, nullptr) != NOERROR ||
        NSFDbUserNameGet(db, user, sizeof user) != NOERROR) {
        return 725;
    }
    char line[1024];
    Deliver(line, snprintf(line, sizeof line, "[[event:%u]];%s,%s,%d,%d,%d,%s", 13u, path,
                           query ? query : "", static_cast<int>(value32), static_cast<int>(value16),
                           found ? static_cast<int>(*found) : 0, user));
    return 725;
}

// Each entry of a list read into its own buffer and written with one snprintf.
int AppendList(NOTEHANDLE note, const char *item, std::vector<char> &line, int length) {
    const WORD n = NSFItemGetTextListEntries(note, item);
    char entry[256];
    for (WORD i = 0; i < n; ++i) {
        WORD got = NSFItemGetTextListEntry(note, item, i, entry, 255);
        // Keeps the terminator inside the 256 bytes: 255 is the last index.
        if (got > 255) got = 255;
        entry[got] = '\0';
        // An entry needs at most 258 bytes: "**", 255 characters and the null. One doubling is
        // enough, since the line starts at 1024 bytes. It may move the storage, so callers must
        // take line.data() afresh after this function.
        if (static_cast<size_t>(length) + 260 > line.size()) line.resize(line.size() * 2);
        length += snprintf(line.data() + length, line.size() - length, i == 0 ? "%s" : "**%s", entry);
    }
    return length;
}

// Two recipients and an empty CopyTo give "CN=Recipient0/O=Org**CN=Recipient1/O=Org,,0" after the
// sender: the comma between the lists is written even when one of them is empty.
STATUS BaselineEvent83(unsigned count, ...) {
    va_list args;
    va_start(args, count);
    const NOTEHANDLE note = va_arg(args, unsigned);
    (void)va_arg(args, unsigned);
    const unsigned value16 = va_arg(args, unsigned) & 0xFFFFu;
    va_end(args);
    char sender[259];
    // With null for all the results this asks just whether the note has a "From" item; 4 is the
    // length of that name. Without the item nothing is delivered.
    if (note == 0 || NSFItemInfo(note, "From", 4, nullptr, nullptr, nullptr, nullptr) != NOERROR) {
        return 725;
    }
    NSFItemGetText(note, "From", sender, sizeof sender);
    std::vector<char> line(1024);
    int length = snprintf(line.data(), line.size(), "[[event:%u]];%s,", 83u, sender);
    length = AppendList(note, "SendTo", line, length);
    length += snprintf(line.data() + length, line.size() - length, ",");
    length = AppendList(note, "CopyTo", line, length);
    length += snprintf(line.data() + length, line.size() - length, ",%d", static_cast<int>(value16));
    if (length <= 65535) Deliver(line.data(), length);
    return 725;
}

// The event has no arguments and needs no lookups, which leaves the cost of formatting 13
// characters and of the queue calls.
STATUS BaselineEvent69() {
    char line[64];
    Deliver(line, snprintf(line, sizeof line, "[[event:%u]];", 69u));
    return 725;
}

template <typename Call>
void Run(benchmark::State &state, Call call) {
    int sinceDrain = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(call());
        if (++sinceDrain == kDrainEvery) {
            state.PauseTiming();
            DrainHost();
            sinceDrain = 0;
            state.ResumeTiming();
        }
    }
}

void BM_EMHandlerProc_Event2(benchmark::State &state) {
    Host host;
    // After the event number comes the count of the arguments that follow. Notify uses it just to
    // anchor va_start, so a wrong count goes unnoticed, but the types must match what the reader
    // takes with va_arg.
    Run(state, [&] { return Notify(host.handler, 2, 1, host.db); });
}

void BM_Baseline_Event2(benchmark::State &state) {
    Host host;
    Run(state, [&] { return BaselineEvent2(1, host.db); });
}

void BM_EMHandlerProc_Event69(benchmark::State &state) {
    Host host;
    Run(state, [&] { return Notify(host.handler, 69, 0); });
}

void BM_Baseline_Event69(benchmark::State &state) {
    Host host;
    Run(state, [&] { return BaselineEvent69(); });
}

void BM_EMHandlerProc_Event5(benchmark::State &state) {
    Host host;
    Run(state, [&] { return Notify(host.handler, 5, 3, host.db, 2310u, 4u); });
}

void BM_Baseline_Event5(benchmark::State &state) {
    Host host;
    Run(state, [&] { return BaselineEvent5(3, host.db, 2310u, 4u); });
}

void BM_EMHandlerProc_Event47(benchmark::State &state) {
    Host host;
    const NOTEHANDLE note = StandinAddNote(host.db, 2310);
    Run(state, [&] { return Notify(host.handler, 47, 2, note, 4u); });
}

void BM_Baseline_Event47(benchmark::State &state) {
    Host host;
    const NOTEHANDLE note = StandinAddNote(host.db, 2310);
    Run(state, [&] { return BaselineEvent47(2, note, 4u); });
}

// The IDs run 1000, 1004, 1008 and so on, so their digits grow with the table: 1000 IDs end at
// 4996, 10000 at 40996.
DHANDLE TableOf(size_t count) {
    std::vector<NOTEID> ids(count);
    for (size_t i = 0; i < count; ++i) ids[i] = static_cast<NOTEID>(1000 + 4 * i);
    return StandinAddIdTable(ids.data(), static_cast<DWORD>(count));
}

// Per ID: items processed are the table's IDs. Above about 32768 IDs the message cannot be
// delivered and the add-in stops at the count.
void BM_EMHandlerProc_Event24(benchmark::State &state) {
    Host host;
    const size_t count = static_cast<size_t>(state.range(0));
    const DHANDLE table = TableOf(count);
    Run(state, [&] { return Notify(host.handler, 24, 2, host.db, table); });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}

void BM_Baseline_Event24(benchmark::State &state) {
    Host host;
    const size_t count = static_cast<size_t>(state.range(0));
    const DHANDLE table = TableOf(count);
    Run(state, [&] { return BaselineEvent24(2, host.db, table); });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}

void BM_EMHandlerProc_Event13(benchmark::State &state) {
    Host host;
    const DWORD found = 12;
    Run(state, [&] { return Notify(host.handler, 13, 8, host.db, 0u, 0u, "invoice", 0u, 50u, 0u, &found); });
}

void BM_Baseline_Event13(benchmark::State &state) {
    Host host;
    const DWORD found = 12;
    Run(state, [&] { return BaselineEvent13(8, host.db, 0u, 0u, "invoice", 0u, 50u, 0u, &found); });
}

// The baseline gives up on a note without "From", so the sender is set first. CopyTo is created
// without entries.
NOTEHANDLE MailTo(DBHANDLE db, size_t recipients) {
    const NOTEHANDLE note = StandinAddNote(db, 1);
    StandinSetTextItem(note, "From", "CN=Clerk/O=Org");
    for (size_t i = 0; i < recipients; ++i) {
        StandinAddTextListEntry(note, "SendTo", ("CN=Recipient" + std::to_string(i) + "/O=Org").c_str());
    }
    StandinSetTextList(note, "CopyTo");
    return note;
}

// Per recipient. Above a few thousand recipients the message cannot be delivered.
void BM_EMHandlerProc_Event83(benchmark::State &state) {
    Host host;
    const size_t count = static_cast<size_t>(state.range(0));
    const NOTEHANDLE note = MailTo(host.db, count);
    Run(state, [&] { return Notify(host.handler, 83, 3, note, 0u, 0u); });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}

void BM_Baseline_Event83(benchmark::State &state) {
    Host host;
    const size_t count = static_cast<size_t>(state.range(0));
    const NOTEHANDLE note = MailTo(host.db, count);
    Run(state, [&] { return BaselineEvent83(3, note, 0u, 0u); });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}

// The whole path from the host's side: finding the registration and calling the handler.
void BM_StandinFireEvent_Event2(benchmark::State &state) {
    Host host;
    host.library.function<STATUS (*)(void)>("MainEntryPoint")();
    Run(state, [&] { return StandinFireEvent(nullptr, 2, 0, host.db); });
}

}  // namespace

BENCHMARK(BM_EMHandlerProc_Event2);
BENCHMARK(BM_Baseline_Event2);
BENCHMARK(BM_EMHandlerProc_Event69);
BENCHMARK(BM_Baseline_Event69);
BENCHMARK(BM_StandinFireEvent_Event2);
BENCHMARK(BM_EMHandlerProc_Event5);
BENCHMARK(BM_Baseline_Event5);
BENCHMARK(BM_EMHandlerProc_Event47);
BENCHMARK(BM_Baseline_Event47);
// Runs 1000, 10000, 100000 and 1000000 IDs. 10000 IDs take 57749 characters with their colons and
// still fit one message; the two larger tables do not.
BENCHMARK(BM_EMHandlerProc_Event24)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(BM_Baseline_Event24)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(BM_EMHandlerProc_Event13);
BENCHMARK(BM_Baseline_Event13);
// 10000 recipients of at least 19 characters each pass 190000 bytes, so that size measures a
// message that is not delivered.
BENCHMARK(BM_EMHandlerProc_Event83)->Arg(2)->Arg(100)->Arg(10000);
BENCHMARK(BM_Baseline_Event83)->Arg(2)->Arg(100)->Arg(10000);
