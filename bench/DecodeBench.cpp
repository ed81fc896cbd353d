// The decoder as the Kivo task uses it: messages per second through the C interface
// (kivo_decode_json, each result freed) over the golden mix, every "MQ$KIVO" message of the
// golden scenarios once per round (bench/decode.sh makes the file). The mix holds one
// message of 65535 bytes; "typical" leaves out the messages over 1024 bytes.
//   decode_bench MIX [benchmark options]
//   decode_bench --rounds MIX N     decodes the mix N times and stops (for callgrind)
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <fstream>
#include <string>
#include <vector>

#include "kivo_decode.h"

namespace {

std::vector<std::string> gMix;

std::vector<std::string> ReadLines(const char *file) {
    std::ifstream input(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(input, line))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Decodes each message once; the number of messages the decoder refused.
size_t DecodeAll(const std::vector<std::string> &messages) {
    size_t refused = 0;
    for (const std::string &message : messages) {
        char *error = nullptr;
        char *json = kivo_decode_json(message.data(), message.size(), &error);
        benchmark::DoNotOptimize(json);
        refused += json == nullptr;
        kivo_free(json);
        kivo_free(error);
    }
    return refused;
}

void Run(benchmark::State &state, const std::vector<std::string> &messages) {
    size_t bytes = 0;
    for (const std::string &message : messages) bytes += message.size();
    for (auto _ : state) DecodeAll(messages);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * messages.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_GoldenMix(benchmark::State &state) {
    Run(state, gMix);
}

void BM_TypicalMessages(benchmark::State &state) {
    std::vector<std::string> typical;
    for (const std::string &message : gMix)
        if (message.size() <= 1024) typical.push_back(message);
    Run(state, typical);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 4 && strcmp(argv[1], "--rounds") == 0) {
        gMix = ReadLines(argv[2]);
        const long rounds = atol(argv[3]);
        for (long i = 0; i < rounds; ++i) DecodeAll(gMix);
        return 0;
    }
    if (argc < 2 || argv[1][0] == '-') {
        fprintf(stderr, "usage: decode_bench MIX [benchmark options] | --rounds MIX N\n");
        return 2;
    }
    gMix = ReadLines(argv[1]);
    if (gMix.empty()) {
        fprintf(stderr, "%s holds no messages\n", argv[1]);
        return 2;
    }
    benchmark::RegisterBenchmark("GoldenMix", BM_GoldenMix);
    benchmark::RegisterBenchmark("TypicalMessages", BM_TypicalMessages);
    argv[1] = argv[0];
    --argc;
    ++argv;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
