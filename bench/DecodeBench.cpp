// The decoder as the Kivo task uses it: messages per second through the C interface over
// the golden mix, every "MQ$KIVO" message of the golden scenarios once per round
// (bench/decode.sh makes the file), decoded into the opaque message (kivo_decode, its
// fields read, kivo_message_free) and into JSON (kivo_decode_json, each result freed). The
// mix holds one message of 65535 bytes; "typical" leaves out the messages over 1024 bytes.
//   decode_bench MIX [benchmark options]
//   decode_bench --rounds message|json MIX N   decodes the mix N times and stops (callgrind)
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

// Decodes each message once into the opaque message and reads every field as its kind
// says; the number of messages the decoder refused.
size_t DecodeMessages(const std::vector<std::string> &messages) {
    size_t refused = 0;
    for (const std::string &message : messages) {
        kivo_message *decoded = kivo_decode(message.data(), message.size());
        refused += kivo_message_status(decoded) != KIVO_OK;
        const size_t fields = kivo_message_field_count(decoded);
        for (size_t i = 0; i < fields; ++i) {
            const kivo_field *field = kivo_message_field(decoded, i);
            size_t length = 0;
            switch (kivo_field_kind(field)) {
                case KIVO_KIND_TEXT:
                case KIVO_KIND_SAFE_TEXT:
                    benchmark::DoNotOptimize(kivo_field_text(field, &length));
                    break;
                case KIVO_KIND_TEXT_LIST:
                    for (size_t k = 0; k < kivo_field_entry_count(field); ++k)
                        benchmark::DoNotOptimize(kivo_field_entry_text(field, k, &length));
                    break;
                case KIVO_KIND_ID_LIST:
                    for (size_t k = 0; k < kivo_field_entry_count(field); ++k)
                        benchmark::DoNotOptimize(kivo_field_entry_id(field, k));
                    break;
                default:
                    benchmark::DoNotOptimize(kivo_field_number(field));
                    break;
            }
            benchmark::DoNotOptimize(length);
        }
        kivo_message_free(decoded);
    }
    return refused;
}

// Decodes each message once into JSON; the number of messages the decoder refused.
size_t DecodeJson(const std::vector<std::string> &messages) {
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

using DecodeFunction = size_t (*)(const std::vector<std::string> &);

void Run(benchmark::State &state, DecodeFunction decode, const std::vector<std::string> &messages) {
    size_t bytes = 0;
    for (const std::string &message : messages) bytes += message.size();
    for (auto _ : state) decode(messages);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * messages.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

std::vector<std::string> Typical() {
    std::vector<std::string> typical;
    for (const std::string &message : gMix)
        if (message.size() <= 1024) typical.push_back(message);
    return typical;
}

void BM_MessageGoldenMix(benchmark::State &state) {
    Run(state, DecodeMessages, gMix);
}

void BM_MessageTypical(benchmark::State &state) {
    Run(state, DecodeMessages, Typical());
}

void BM_JsonGoldenMix(benchmark::State &state) {
    Run(state, DecodeJson, gMix);
}

void BM_JsonTypical(benchmark::State &state) {
    Run(state, DecodeJson, Typical());
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 5 && strcmp(argv[1], "--rounds") == 0) {
        const DecodeFunction decode = strcmp(argv[2], "json") == 0 ? DecodeJson : DecodeMessages;
        gMix = ReadLines(argv[3]);
        const long rounds = atol(argv[4]);
        for (long i = 0; i < rounds; ++i) decode(gMix);
        return 0;
    }
    if (argc < 2 || argv[1][0] == '-') {
        fprintf(stderr,
                "usage: decode_bench MIX [benchmark options] | --rounds message|json MIX N\n");
        return 2;
    }
    gMix = ReadLines(argv[1]);
    if (gMix.empty()) {
        fprintf(stderr, "%s holds no messages\n", argv[1]);
        return 2;
    }
    benchmark::RegisterBenchmark("MessageGoldenMix", BM_MessageGoldenMix);
    benchmark::RegisterBenchmark("MessageTypical", BM_MessageTypical);
    benchmark::RegisterBenchmark("JsonGoldenMix", BM_JsonGoldenMix);
    benchmark::RegisterBenchmark("JsonTypical", BM_JsonTypical);
    argv[1] = argv[0];
    --argc;
    ++argv;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
