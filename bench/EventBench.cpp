// The cost of the add-ins' event paths against their one-snprintf baselines and their
// limits, with the constant-cost host. Three modes:
//   event_bench                      Google Benchmark wall-clock figures for every case
//   event_bench --run CASE N [baseline|limit]   runs one case N times (bench/instructions.sh
//                                    runs this under callgrind at two counts)
//   event_bench --threads            events per second per thread at 1, 4 and 16 threads
//   event_bench --stack [LIMIT]      the deepest stack of the event path and the note hooks;
//                                    fails past LIMIT bytes
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "EventCases.h"
#include "StackDepth.h"

namespace {

enum class Measured { Addin, Baseline, Limit };

const char *const kMeasuredNames[] = {"addin", "baseline", "limit"};

// Sets the host up for what is measured and returns its call.
CaseCall Prepare(const EventCase &c, Measured measured, const LoadedAddins &addins) {
    if (measured == Measured::Limit) {
        PrepareLimit(c, addins);
        return c.limit;
    }
    PrepareHost(c);
    return measured == Measured::Baseline ? c.baseline : c.addin;
}

int RunCase(const LoadedAddins &addins, const std::string &name, long count, Measured measured) {
    for (const EventCase &c : EventCases()) {
        if (c.name != name) continue;
        auto call = Prepare(c, measured, addins);
        for (long i = 0; i < count; ++i) benchmark::DoNotOptimize(call(addins));
        return 0;
    }
    fprintf(stderr, "no case %s\n", name.c_str());
    return 2;
}

// Every thread runs the single events in turn, `rounds` times; events per second per thread
// of the whole run.
double EventsPerSecondPerThread(const LoadedAddins &addins, int threads, bool baseline,
                                long rounds) {
    const std::vector<EventCase> cases = SingleEventCases();
    std::vector<std::thread> workers;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (long r = 0; r < rounds; ++r) {
                for (const EventCase &c : cases)
                    benchmark::DoNotOptimize((baseline ? c.baseline : c.addin)(addins));
            }
        });
    }
    for (std::thread &w : workers) w.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return static_cast<double>(rounds * static_cast<long>(cases.size())) / seconds;
}

// The add-in and the baseline take turns, at every thread count in each of three rounds, so
// that all of them meet the same load on a shared machine; the best run of each counts.
int RunThreads(const LoadedAddins &addins) {
    constexpr long kRounds = 200000;
    const int kThreadCounts[] = {1, 4, 16};
    PrepareHost(SingleEventCases()[0]);
    EventsPerSecondPerThread(addins, 1, false, kRounds);
    EventsPerSecondPerThread(addins, 1, true, kRounds);
    double addin[3] = {}, baseline[3] = {};
    for (int run = 0; run < 3; ++run) {
        for (int i = 0; i < 3; ++i) {
            addin[i] = std::max(addin[i],
                                EventsPerSecondPerThread(addins, kThreadCounts[i], false, kRounds));
            baseline[i] = std::max(
                baseline[i], EventsPerSecondPerThread(addins, kThreadCounts[i], true, kRounds));
        }
    }
    printf("cores: %u\n", std::thread::hardware_concurrency());
    printf("%-8s %22s %22s\n", "threads", "add-in events/s/thread", "baseline events/s/thread");
    for (int i = 0; i < 3; ++i) {
        printf("%-8d %15.0f (%4.2f) %15.0f (%4.2f)\n", kThreadCounts[i], addin[i],
               addin[i] / addin[0], baseline[i], baseline[i] / baseline[0]);
    }
    return 0;
}

int RunBenchmarks(int argc, char **argv, const LoadedAddins &addins) {
    for (const EventCase &c : EventCases()) {
        for (Measured measured : {Measured::Addin, Measured::Baseline, Measured::Limit}) {
            benchmark::RegisterBenchmark(
                (c.name + "/" + kMeasuredNames[static_cast<int>(measured)]).c_str(),
                [c, measured, &addins](benchmark::State &state) {
                    auto call = Prepare(c, measured, addins);
                    for (auto _ : state) benchmark::DoNotOptimize(call(addins));
                    if (c.entries > 0) state.SetItemsProcessed(state.iterations() * c.entries);
                });
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    const LoadedAddins addins = LoadAddins();
    if (argc >= 4 && strcmp(argv[1], "--run") == 0) {
        Measured measured = Measured::Addin;
        if (argc >= 5 && strcmp(argv[4], "baseline") == 0) measured = Measured::Baseline;
        if (argc >= 5 && strcmp(argv[4], "limit") == 0) measured = Measured::Limit;
        return RunCase(addins, argv[2], atol(argv[3]), measured);
    }
    if (argc >= 2 && strcmp(argv[1], "--threads") == 0) return RunThreads(addins);
    if (argc >= 2 && strcmp(argv[1], "--stack") == 0) {
        return RunStackDepth(addins, argc >= 3 ? strtoul(argv[2], nullptr, 10) : SIZE_MAX);
    }
    return RunBenchmarks(argc, argv, addins);
}
