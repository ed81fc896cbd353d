// Reading the stand-in host's journal.
#include "HostJournal.h"

#include "standin.h"

const char kKivoQueue[] = "MQ$KIVO";

HostJournal TakeHostJournal() {
    HostJournal journal;
    std::vector<char> buffer(1 << 17);
    char queue[64];
    int kind = 0;
    size_t length = 0;
    while (StandinNextOutput(&kind, queue, sizeof queue, buffer.data(), buffer.size(), &length)) {
        // Built from the length, so zero bytes inside a message survive; a length above the
        // buffer's 131072 bytes is cut to that, keeping the read inside the buffer.
        std::string text(buffer.data(), length < buffer.size() ? length : buffer.size());
        if (kind == STANDIN_OUTPUT_CONSOLE) {
            // Puts on other queues leave the journal too, but are dropped.
            journal.console.push_back(text);
        } else if (kind == STANDIN_OUTPUT_PUT && std::string(queue) == kKivoQueue) {
            journal.messages.push_back(text);
        }
    }
    return journal;
}

std::vector<std::string> HostMisuses() {
    std::vector<std::string> misuses;
    char text[512];
    // Stops at the first index for which the host gives no text.
    for (DWORD i = 0; StandinMisuseAt(i, text, sizeof text); ++i) misuses.push_back(text);
    return misuses;
}
