// Reading the stand-in host's journal, and naming the test program.
#include "HostOutput.h"

#include <errno.h>

#include "standin.h"

const char kKivoQueue[] = "MQ$KIVO";

// Drains the journal, so a second call returns only newer entries. Puts to other queues are
// dropped.
HostOutput TakeHostOutput() {
    HostOutput output;
    std::vector<char> buffer(1 << 17);
    char queue[64];
    int kind = 0;
    size_t length = 0;
    while (StandinNextOutput(&kind, queue, sizeof queue, buffer.data(), buffer.size(), &length)) {
        // The reported length can exceed the 131072-byte buffer; the text is then cut to what the
        // buffer holds.
        std::string text(buffer.data(), length < buffer.size() ? length : buffer.size());
        if (kind == STANDIN_OUTPUT_CONSOLE) {
            output.console.push_back(text);
        } else if (kind == STANDIN_OUTPUT_PUT && std::string(queue) == kKivoQueue) {
            output.messages.push_back(text);
        }
    }
    return output;
}

ProgramNamedAs::ProgramNamedAs(const char *name)
    : name_(name), saved_(program_invocation_short_name) {
    // Points into name_, so the object must outlive every use of the name.
    program_invocation_short_name = &name_[0];
}

ProgramNamedAs::~ProgramNamedAs() {
    program_invocation_short_name = saved_;
}
