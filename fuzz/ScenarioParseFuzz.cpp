// Fuzz target of the stand-in server's scenario reader: any bytes are parsed as a scenario
// file, never run. A problem in the text must come back as an error, never as a crash, a
// hang, an overrun or an exception that escapes.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "ScenarioParser.h"

namespace {

void Fail(const char *what, const std::string &detail) {
    fprintf(stderr, "%s: %s\n", what, detail.c_str());
    abort();
}

// Lines as std::getline splits them: a last line without a line end counts too.
size_t LineCount(const std::string &text) {
    const size_t ends = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::istringstream input(text);
    scenario::Scenario parsed;
    std::string error;
    if (scenario::ParseScenario("fuzz.scn", input, parsed, error)) {
        if (!error.empty()) Fail("an error was set on success", error);
        // The runner echoes every line by its number, so none may be lost or renumbered.
        if (parsed.lines.size() != LineCount(text))
            Fail("lines lost", std::to_string(parsed.lines.size()));
        for (size_t i = 0; i < parsed.lines.size(); ++i)
            if (parsed.lines[i].number != static_cast<int>(i + 1))
                Fail("line renumbered", parsed.lines[i].text);
    } else if (error.rfind("fuzz.scn:", 0) != 0) {
        Fail("an error without its file and line", error);
    }
    return 0;
}
