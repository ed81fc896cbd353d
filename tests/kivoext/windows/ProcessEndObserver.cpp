// The observer's detach: at the end of the process it writes
// "process end: N EMDeregister calls" to standard output, with WriteFile, as the C runtime
// may already be shut down.
#include "ProcessEndObserver.h"

#include <stdio.h>
#include <windows.h>

#include "DeregisterCalls.h"

namespace {
bool gArmed = false;
}  // namespace

KIVO_OBSERVER_API void ObserveProcessEnd(void) {
    gArmed = true;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    // Only the process's end passes a non-null reserved argument.
    if (reason != DLL_PROCESS_DETACH || reserved == nullptr || !gArmed) return TRUE;
    char line[64];
    const int length =
        snprintf(line, sizeof line, "process end: %u EMDeregister calls\n", DeregisterCallsSoFar());
    DWORD written = 0;
    if (length > 0 && static_cast<size_t>(length) < sizeof line)
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written,
                  nullptr);
    return TRUE;
}
