// The stand-in server program: loads add-ins as the server does and runs a scenario
// against the stand-in host, printing what the console and the queues received.
//
//   server [--addin-dir DIR] [--decode] SCENARIO
//
// With --decode every message put on "MQ$KIVO" is followed by its fields, decoded by the
// message contract (contract/).
//
// Installed under another name (kivo, lnotes, addin-host), it is that process to the
// add-ins, which tell their process by the program's invocation name.
// Exit status: 0 when the scenario ran, 1 when an add-in could not be loaded, 2 for a
// scenario or usage error (nothing has run then).
#include <stdio.h>
#include <string.h>

#include <fstream>
#include <string>

#include "NativeLibrary.h"
#include "ScenarioParser.h"
#include "ScenarioRunner.h"

namespace {

constexpr int kExitScenarioError = 2;

int Usage(const char *program) {
    fprintf(stderr, "usage: %s [--addin-dir DIR] [--decode] SCENARIO\n", program);
    return kExitScenarioError;
}

}  // namespace

int main(int argc, char **argv) {
    // Line-buffered, so that what an add-in caused is on the screen even if it crashes us.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string addinDirectory;
    bool decodeMessages = false;
    const char *scenarioPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--addin-dir") == 0 && i + 1 < argc) {
            addinDirectory = argv[++i];
        } else if (strcmp(argv[i], "--decode") == 0) {
            decodeMessages = true;
        } else if (argv[i][0] == '-' || scenarioPath) {
            return Usage(argv[0]);
        } else {
            scenarioPath = argv[i];
        }
    }
    if (!scenarioPath) return Usage(argv[0]);
    if (addinDirectory.empty()) addinDirectory = ProgramDirectory(argv[0]);

    std::ifstream input(scenarioPath, std::ios::binary);
    if (!input) {
        fprintf(stderr, "%s: cannot open the scenario\n", scenarioPath);
        return kExitScenarioError;
    }
    scenario::Scenario parsed;
    std::string error;
    if (!scenario::ParseScenario(scenarioPath, input, parsed, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return kExitScenarioError;
    }
    ScenarioRunner runner(addinDirectory, stdout, stderr);
    runner.decodeKivoMessages(decodeMessages);
    return runner.run(parsed);
}
