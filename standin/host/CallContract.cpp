// Recording misused host calls, and the controls that list them.
#include "CallContract.h"

#include <algorithm>
#include <cstring>

#include "StandinExport.h"

namespace standin {

// The text goes to two places: the journal, whose entries StandinNextOutput removes as it hands
// them out, and the misuse list, which StandinMisuseCount and StandinMisuseAt read without
// removing anything.
void RecordMisuse(Model &m, const char *call, const std::string &problem) {
    std::string text = std::string(call) + ": " + problem;
    m.journal.push_back(JournalEntry{STANDIN_OUTPUT_MISUSE, std::string(), text});
    // Moved only now, after the journal entry took its copy.
    m.misuses.push_back(std::move(text));
}

bool Misused(Model &m, const char *call, const char *what, unsigned long actual,
             unsigned long expected) {
    if (actual == expected) return false;
    // A buffer length of 100 given to NSFDbUserNameGet is recorded as "NSFDbUserNameGet: buffer
    // length 100, not 256".
    RecordMisuse(
        m, call,
        std::string(what) + " " + std::to_string(actual) + ", not " + std::to_string(expected));
    return true;
}

}  // namespace standin

using namespace standin;

STANDIN_API DWORD StandinMisuseCount(void) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    return static_cast<DWORD>(m.misuses.size());
}

STANDIN_API BOOL StandinMisuseAt(DWORD index, char *buffer, size_t bufferSize) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    if (index >= m.misuses.size()) return FALSE;
    // The zero test also keeps bufferSize - 1 from wrapping around.
    if (buffer != nullptr && bufferSize != 0) {
        const std::string &text = m.misuses[index];
        const size_t n = std::min(text.size(), bufferSize - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return TRUE;
}
