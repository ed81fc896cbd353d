// The fault report of a raw event line: the text is made before the add-in runs, so the
// handler only writes it and ends the process, as a signal handler may.
#include "RawLineCrashReport.h"

#if defined(_WIN32)

RawLineCrashReport::RawLineCrashReport(FILE *, const std::string &) {}
RawLineCrashReport::~RawLineCrashReport() {}

#else

#include <signal.h>
#include <string.h>
#include <unistd.h>

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int kSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];

// Only one raw line runs at a time: the scenario's lines run one after another.
int gReportFd = -1;
char gReport[4096];
size_t gReportLength = 0;
struct sigaction gPrevious[kSignalCount];

void WriteAll(int fd, const char *text, size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

const char *SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        default:
            return "SIGFPE";
    }
}

void ReportFault(int signal) {
    WriteAll(gReportFd, gReport, gReportLength);
    static const char kStart[] = "  the add-in died of ";
    static const char kEnd[] = " on arguments a host never passes\n";
    WriteAll(gReportFd, kStart, sizeof kStart - 1);
    const char *name = SignalName(signal);
    WriteAll(gReportFd, name, strlen(name));
    WriteAll(gReportFd, kEnd, sizeof kEnd - 1);
    _exit(kExitCrashedOnRawLine);
}

}  // namespace

RawLineCrashReport::RawLineCrashReport(FILE *out, const std::string &resultsSoFar) {
    fflush(out);
    gReportFd = fileno(out);
    gReportLength = resultsSoFar.size() < sizeof gReport ? resultsSoFar.size() : sizeof gReport;
    memcpy(gReport, resultsSoFar.data(), gReportLength);
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = ReportFault;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kFaultSignals[i], &action, &gPrevious[i]);
}

RawLineCrashReport::~RawLineCrashReport() {
    for (int i = 0; i < kSignalCount; ++i) sigaction(kFaultSignals[i], &gPrevious[i], nullptr);
}

#endif
