// Console lines through the host's log call, each formatted into a buffer of its own call.
#include "ConsoleOut.h"

#include <stdarg.h>
#include <stdio.h>

#include "notesapi.h"

namespace {

// Formats the caller's line into a buffer of this call, cut at kConsoleLineSize - 1
// characters, and hands it to the host as an argument of `hostFormat`, never as the host's
// format itself.
void WriteLine(const char *hostFormat, const char *format, va_list args) KIVO_PRINTF_FORMAT(2, 0);
void WriteLine(const char *hostFormat, const char *format, va_list args) {
    if (format == nullptr) return;
    char line[kConsoleLineSize];
    if (vsnprintf(line, sizeof line, format, args) < 0) return;
    AddInLogMessageText(hostFormat, NOERROR, line);
}

}  // namespace

void ConsoleOut(const char *format, ...) {
    va_list args;
    va_start(args, format);
    WriteLine("%s", format, args);
    va_end(args);
}

void DebugOut(const char *format, ...) {
    va_list args;
    va_start(args, format);
    WriteLine("[DEBUG]  %s", format, args);
    va_end(args);
}
