// The cost of one notification in the extension-manager add-in, loaded into the stand-in
// host, next to a baseline that makes the same host calls and formats the same line with
// one snprintf into a stack buffer.
#include <benchmark/benchmark.h>

#include <stdarg.h>
#include <stdio.h>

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
    while (StandinQueueRead(kQueue, buffer.data(), buffer.size(), &length)) {
    }
    while (StandinNextOutput(&kind, name, sizeof name, buffer.data(), buffer.size(), &length)) {
    }
}

struct Host {
    Host() : library(KIVO_EMBRIDGE_PATH) {
        StandinReset();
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
    va_copy(record.Ap, args);
    const STATUS status = handler(&record);
    va_end(record.Ap);
    va_end(args);
    return status;
}

void Deliver(const char *text, int length) {
    MQHANDLE queue = 0;
    if (MQOpen(kQueue, 0, &queue) != NOERROR || queue == 0) return;
    MQPut(queue, 0, text, static_cast<WORD>(length), 0);
    MQClose(queue, 0);
}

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
    char line[1024];
    Deliver(line, snprintf(line, sizeof line, "[[event:%u]];%s,%s", 2u, path, user));
    return 725;
}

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
