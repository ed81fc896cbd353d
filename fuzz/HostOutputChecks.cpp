// The checks every fuzz input must pass in the stand-in host.
#include "HostOutputChecks.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace {

const char kKivoQueue[] = "MQ$KIVO";

}  // namespace

void FailInput(const std::string &what) {
    fprintf(stderr, "fuzz input failed: %s\n", what.c_str());
    abort();
}

HostCallCounts TakeHostCallCounts() {
    HostCallCounts counts{};
    for (int call = 0; call < STANDIN_CALL_COUNT; ++call) {
        counts[call] = StandinCallCount(static_cast<StandinCall>(call));
    }
    return counts;
}

bool TakeTheOneMessage(std::string &message) {
    // Every message fits a 16-bit count; a longer entry could only be the host's fault.
    static std::vector<char> text(1 << 16);
    char queue[64];
    int kind = 0;
    size_t length = 0;
    bool put = false;
    while (StandinNextOutput(&kind, queue, sizeof queue, text.data(), text.size(), &length)) {
        const std::string entry(text.data(), length < text.size() ? length : text.size());
        if (kind == STANDIN_OUTPUT_CONSOLE) FailInput("a console line: " + entry);
        if (kind == STANDIN_OUTPUT_MISUSE) FailInput("a misused host call: " + entry);
        if (kind != STANDIN_OUTPUT_PUT) FailInput("an unknown journal entry");
        if (strcmp(queue, kKivoQueue) != 0)
            FailInput(std::string("a put on another queue: ") + queue);
        if (put) FailInput("a second message: " + entry.substr(0, 200));
        if (length > 65535) FailInput("a message longer than 65535 bytes");
        message = entry;
        put = true;
    }
    return put;
}

void CheckHostLeftClean() {
    if (StandinMisuseCount() != 0) {
        char text[512];
        StandinMisuseAt(0, text, sizeof text);
        FailInput(std::string("a misused host call: ") + text);
    }
    // A close the host failed on purpose leaves its handle open: the add-in does not retry.
    if (StandinOpenQueueHandles() != StandinInjectedFailureCount(STANDIN_CALL_MQClose)) {
        FailInput("a queue handle left open");
    }
}
