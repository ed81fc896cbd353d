// The server console and the journal of everything the console and the queues received.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "HostModel.h"
#include "StandinExport.h"

using namespace standin;

namespace {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 0)))
#endif
std::string
FormatLine(const char *format, va_list args) {
    if (format == nullptr) return {};
    va_list sizing;
    va_copy(sizing, args);
    const int n = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (n <= 0) return {};
    std::string line(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&line[0], line.size(), format, args);
    line.resize(static_cast<size_t>(n));
    return line;
}

}  // namespace

// The last named parameter is the 16-bit status the host's signature fixes. va_start on a
// parameter that undergoes promotion is formally undefined; GCC and clang handle it as
// expected on every target we build, so the warning is silenced here alone.
STANDIN_API void AddInLogMessageText(const char *format, STATUS additionalError, ...) {
    va_list args;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wvarargs"
    va_start(args, additionalError);
#pragma GCC diagnostic pop
    std::string line = FormatLine(format, args);
    va_end(args);
    if (additionalError != 0) {
        char error[sizeof ": error 0x0000"];
        std::snprintf(error, sizeof error, ": error 0x%04X",
                      static_cast<unsigned>(additionalError));
        line += error;
    }
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.calls.enter(STANDIN_CALL_AddInLogMessageText);
    m.journal.push_back(JournalEntry{STANDIN_OUTPUT_CONSOLE, std::string(), std::move(line)});
}

STANDIN_API BOOL StandinNextOutput(int *retKind, char *queueName, size_t queueNameSize,
                                   char *buffer, size_t bufferSize, size_t *retLength) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    if (m.journal.empty()) return FALSE;
    const JournalEntry entry = std::move(m.journal.front());
    m.journal.pop_front();
    if (retKind != nullptr) *retKind = entry.kind;
    if (queueName != nullptr && queueNameSize != 0) {
        const size_t n = std::min(entry.queueName.size(), queueNameSize - 1);
        std::memcpy(queueName, entry.queueName.data(), n);
        queueName[n] = '\0';
    }
    if (buffer != nullptr)
        std::memcpy(buffer, entry.text.data(), std::min(bufferSize, entry.text.size()));
    if (retLength != nullptr) *retLength = entry.text.size();
    return TRUE;
}
