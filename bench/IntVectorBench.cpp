// addIntVector over long ID lists: the time per value must stay flat from a thousand to a
// million values (one growth for the whole list, then formatting in place).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "CEventParams.h"

namespace {

void BM_AddIntVector(benchmark::State &state) {
    const size_t count = static_cast<size_t>(state.range(0));
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> ids(1, 0x7FFFFFFF);
    std::vector<int32_t> values(count);
    for (int32_t &v : values) v = ids(random);

    for (auto _ : state) {
        CEventParams params(24);
        params.addStringParam("apps\\orders.nsf", false);
        params.addIntVector(values.data(), values.size(), ":");
        benchmark::DoNotOptimize(params.getLength());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}

}  // namespace

BENCHMARK(BM_AddIntVector)->RangeMultiplier(10)->Range(1000, 1000000);
