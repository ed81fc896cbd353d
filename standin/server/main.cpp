// The stand-in server program: loads add-ins as the server does and runs a scenario
// against the stand-in host, printing what the console and the queues received.
//
//   server [--addin-dir DIR] [--decode] SCENARIO
//   server --help | --version
//
// With --decode every message put on "MQ$KIVO" is followed by its fields, decoded by the
// message contract (contract/).
//
// Installed under another name (kivo, lnotes, addin-host), it is that process to the
// add-ins, which tell their process by the program's invocation name.
// Exit status: 0 when the scenario ran, 1 when a line could not be carried out (an add-in
// could not be loaded, or memory ran out), 2 for a scenario or usage error (nothing has run
// then; a scenario past its limits is one), 3 when an add-in died on a raw line.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <new>
#include <sstream>
#include <string>

#include "EventArgumentCheck.h"
#include "HostArgumentLists.h"
#include "NativeLibrary.h"
#include "ScenarioLimits.h"
#include "ScenarioParser.h"
#include "ScenarioRunner.h"

namespace {

constexpr int kExitScenarioError = 2;
constexpr size_t kHelpWidth = 80;

void PrintUsage(FILE *out, const char *program) {
    fprintf(out, "usage: %s [--addin-dir DIR] [--decode] SCENARIO\n", program);
    fprintf(out, "       %s --help | --version\n", program);
}

int UsageError(const char *program) {
    PrintUsage(stderr, program);
    fprintf(stderr, "(%s --help tells more)\n", program);
    return kExitScenarioError;
}

int Help(const char *program) {
    PrintUsage(stdout, program);
    printf(
        "\n"
        "Loads add-ins as the server does and runs SCENARIO against the stand-in host,\n"
        "printing each scenario line as \"> line\" and under it the console lines, queue\n"
        "messages and results it caused.\n"
        "\n"
        "  --addin-dir DIR  load add-ins from DIR (default: this program's folder)\n"
        "  --decode         show the fields of each message put on MQ$KIVO\n"
        "  --help           this text\n"
        "  --version        the server's version\n"
        "\n"
        "Exit status: 0 the scenario ran; 1 a line could not be carried out (an add-in\n"
        "could not be loaded, or memory ran out; FILE:LINE: problem says which); 2 a\n"
        "mistake in the scenario or the command line (nothing has run then); 3 an add-in\n"
        "died on the arguments of a raw event line (the output says so under the line).\n"
        "\n"
        "Limits, a mistake when passed: a line holds at most %zu bytes, a scenario\n"
        "%zu; a text expands (\"x\"*N, \"a\"+\"b\") to at most %zu bytes, the texts\n"
        "of one line to %zu in all, those of a scenario to %zu.\n"
        "\n"
        "Scenario operations, one per line (# starts a comment):\n",
        scenario::kMaxLineLength, scenario::kMaxScenarioLength, scenario::kMaxTextLength,
        scenario::kMaxLineTextsLength, scenario::kMaxScenarioTextsLength);
    std::string line;
    for (const std::string &keyword : scenario::OperationKeywords()) {
        if (line.size() + 1 + keyword.size() > kHelpWidth) {
            printf("%s\n", line.c_str());
            line.clear();
        }
        line += " " + keyword;
    }
    printf(
        "%s\n"
        "The language is described in examples/README.md, in full at the top of\n"
        "standin/server/ScenarioParser.h.\n"
        "\n"
        "Event arguments, as the host passes them (\"event EID raw ...\" passes others):\n",
        line.c_str());
    for (size_t i = 0; i < standin::kHostArgumentListCount; ++i)
        printf("  %s\n", scenario::ArgumentListText(standin::kHostArgumentLists[i]).c_str());
    return 0;
}

// The file, or as much of it as passes the longest scenario by a byte, so that the parser
// tells at which line it passes; false with the reason in `error`.
bool ReadScenario(const char *path, std::string &text, std::string &error) {
    struct stat status;
    if (stat(path, &status) != 0) {
        error = std::string("cannot open the scenario: ") + strerror(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "is a directory, not a scenario";
        return false;
    }
    FILE *file = fopen(path, "rb");
    if (file == nullptr) {
        error = std::string("cannot open the scenario: ") + strerror(errno);
        return false;
    }
    char buffer[4096];
    size_t got = 0;
    while (text.size() <= scenario::kMaxScenarioLength &&
           (got = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    const bool failed = ferror(file) != 0;
    const int readError = errno;
    fclose(file);
    if (failed) error = std::string("cannot read the scenario: ") + strerror(readError);
    return !failed;
}

int Version() {
    printf("server %s (the stand-in server)\n", KIVO_VERSION);
    return 0;
}

int Run(int argc, char **argv) {
    std::string addinDirectory;
    bool decodeMessages = false;
    const char *scenarioPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            return Help(argv[0]);
        } else if (strcmp(argv[i], "--version") == 0) {
            return Version();
        } else if (strcmp(argv[i], "--addin-dir") == 0 && i + 1 < argc) {
            addinDirectory = argv[++i];
        } else if (strcmp(argv[i], "--decode") == 0) {
            decodeMessages = true;
        } else if (argv[i][0] == '-' || scenarioPath) {
            return UsageError(argv[0]);
        } else {
            scenarioPath = argv[i];
        }
    }
    if (!scenarioPath) return UsageError(argv[0]);
    if (addinDirectory.empty()) addinDirectory = ProgramDirectory(argv[0]);

    std::string text, error;
    if (!ReadScenario(scenarioPath, text, error)) {
        fprintf(stderr, "%s: %s\n", scenarioPath, error.c_str());
        return kExitScenarioError;
    }
    std::istringstream input(text);
    scenario::Scenario parsed;
    if (!scenario::ParseScenario(scenarioPath, input, parsed, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return kExitScenarioError;
    }
    ScenarioRunner runner(addinDirectory, stdout, stderr);
    runner.decodeKivoMessages(decodeMessages);
    return runner.run(parsed);
}

}  // namespace

int main(int argc, char **argv) {
    // Line-buffered, so that what an add-in caused is on the screen even if it crashes us.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc &) {
        // Reading and parsing report their own line, and running its line; what is left is
        // the start, before anything has run. Nothing here allocates.
        fputs("server: out of memory\n", stderr);
        return kExitScenarioError;
    }
}
