// Console lines through the host's log call, each formatted into a buffer of its own call.
#include "ConsoleOut.h"

#include <stdarg.h>
#include <stdio.h>

#include "notesapi.h"

namespace {

// Formats into `line`; false when the arguments could not be formatted at all. A longer
// line is cut at kConsoleLineSize - 1 characters and stays terminated.
bool FormatLine(char (&line)[kConsoleLineSize], const char *format, va_list args)
    KIVO_PRINTF_FORMAT(2, 0);
bool FormatLine(char (&line)[kConsoleLineSize], const char *format, va_list args) {
    if (format == nullptr) return false;
    return vsnprintf(line, sizeof line, format, args) >= 0;
}

}  // namespace

void ConsoleOut(const char *format, ...) {
    char line[kConsoleLineSize];
    va_list args;
    va_start(args, format);
    const bool formatted = FormatLine(line, format, args);
    va_end(args);
    // The line goes as an argument, never as the host's format.
    if (formatted) AddInLogMessageText("%s", NOERROR, line);
}

void DebugOut(const char *format, ...) {
    char line[kConsoleLineSize];
    va_list args;
    va_start(args, format);
    const bool formatted = FormatLine(line, format, args);
    va_end(args);
    if (formatted) AddInLogMessageText("[DEBUG]  %s", NOERROR, line);
}
