// A raw event line passes arguments a host never would, and an add-in may die of them. While
// one runs, a fault in the process is reported under the line, with the signal, and the
// server ends with its own status instead of a bare crash.
#ifndef KIVO_STANDIN_SERVER_RAWLINECRASHREPORT_H
#define KIVO_STANDIN_SERVER_RAWLINECRASHREPORT_H

#include <stdio.h>

#include <string>

// The server's exit status after an add-in died on a raw line.
constexpr int kExitCrashedOnRawLine = 3;

class RawLineCrashReport {
public:
    // From here to the end of the object's life a fault writes `resultsSoFar` (the line's
    // result lines, each ending in a line end) and the signal to `out`, and ends the process.
    RawLineCrashReport(FILE *out, const std::string &resultsSoFar);
    ~RawLineCrashReport();
    RawLineCrashReport(const RawLineCrashReport &) = delete;
    RawLineCrashReport &operator=(const RawLineCrashReport &) = delete;
};

#endif
