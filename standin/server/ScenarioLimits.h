// How much a scenario may hold: far above what a scenario needs, and low enough that a typo
// in a repeat count or a file that is no scenario (/dev/zero) is refused as a mistake,
// FILE:LINE: problem, before it can exhaust the server's memory.
#ifndef KIVO_STANDIN_SERVER_SCENARIOLIMITS_H
#define KIVO_STANDIN_SERVER_SCENARIOLIMITS_H

#include <stddef.h>

namespace scenario {

// One line as written, its line end not counted.
constexpr size_t kMaxLineLength = 64 << 10;
// The whole file, line ends counted.
constexpr size_t kMaxScenarioLength = 1 << 20;
// One text as it expands ("x"*300, "a"+"b").
constexpr size_t kMaxTextLength = 1 << 20;
// Every text of one line together, as they expand: a textlist line of many long entries.
constexpr size_t kMaxLineTextsLength = 4 << 20;
// Every text of the scenario together: the parsed scenario holds them all before it runs.
constexpr size_t kMaxScenarioTextsLength = 64 << 20;

static_assert(kMaxLineLength <= kMaxScenarioLength, "a line that fits must fit a scenario");
static_assert(kMaxTextLength <= kMaxLineTextsLength &&
                  kMaxLineTextsLength <= kMaxScenarioTextsLength,
              "a text that fits its own limit must fit its line's and its scenario's");

}  // namespace scenario

#endif
