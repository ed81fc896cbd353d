// Lines on the server console, formatted into a 256-byte buffer local to the call.
#ifndef KIVO_COMMON_CONSOLEOUT_H
#define KIVO_COMMON_CONSOLEOUT_H

#if defined(__GNUC__)
#define KIVO_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define KIVO_PRINTF_FORMAT(f, a)
#endif

constexpr int kConsoleLineSize = 256;

// One console line; a line that would not fit its buffer is cut at 255 characters.
void ConsoleOut(const char *format, ...) KIVO_PRINTF_FORMAT(1, 2);
// The same with the prefix "[DEBUG]  ".
void DebugOut(const char *format, ...) KIVO_PRINTF_FORMAT(1, 2);

#endif
