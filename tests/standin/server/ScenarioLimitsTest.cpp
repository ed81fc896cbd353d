// The stand-in server as built, on scenarios at and just past each of its limits: at a limit
// the scenario runs; one byte past it, the server refuses it as FILE:LINE: problem with
// status 2 before anything runs. And given less memory than a scenario takes, it still ends
// with one of its own statuses, never with an uncaught std::bad_alloc.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ServerRun.h"

namespace {

constexpr size_t kMiB = 1 << 20;

// A note for the text items, its path the scenario's only other text.
const char kNote[] =
    "database orders path \"o.nsf\" user null\n"
    "note memo db orders id 1\n";
constexpr size_t kNoteTexts = 5;
constexpr int kAfterNote = 3;

// A comment line of `length` bytes and its line end.
std::string Comment(size_t length, const char *lineEnd = "\n") {
    return "#" + std::string(length - 1, 'x') + lineEnd;
}

std::string Repeat(const std::string &text, size_t times) {
    std::string repeated;
    for (size_t i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// `count` lines that each set a text item of `length` bytes, made by repetition.
std::string TextItems(size_t count, size_t length) {
    std::string lines;
    for (size_t i = 0; i < count; ++i)
        lines +=
            "textitem memo item" + std::to_string(i) + " \"x\"*" + std::to_string(length) + "\n";
    return lines;
}

// One textlist line of `entries` texts of 1 MiB each: about 12 bytes of scenario an entry.
std::string TextList(size_t entries) {
    return "textlist memo SendTo" + Repeat(" \"x\"*1048576", entries) + "\n";
}

struct LimitCase {
    const char *name;
    std::string scenario;
    int line;             // 0: the scenario runs
    const char *problem;  // past a limit: what the server says of the line
};

void PrintTo(const LimitCase &c, std::ostream *os) {
    *os << c.name;
}

std::vector<LimitCase> LimitCases() {
    const std::string lines1024 = Repeat(Comment(1023), 1024);  // 1 MiB
    return {
        {"LineAtItsLimit", Comment(65536), 0, ""},
        {"LineAtItsLimitBeforeCrLf", Comment(65536, "\r\n"), 0, ""},
        {"LineOverItsLimit", Comment(65537), 1, "line longer than 65536 bytes"},
        {"ScenarioAtItsLimit", lines1024, 0, ""},
        {"ScenarioOverItsLimit", lines1024 + "\n", 1025, "scenario longer than 1048576 bytes"},
        {"TextAtItsLimit", kNote + TextItems(1, kMiB), 0, ""},
        {"RepeatedTextOverItsLimit", std::string(kNote) + "textitem memo body \"xx\"*524289\n",
         kAfterNote, "text longer than 1048576 bytes"},
        {"JoinedTextOverItsLimit", std::string(kNote) + "textitem memo body \"x\"*1048576+\"y\"\n",
         kAfterNote, "text longer than 1048576 bytes"},
        {"LineTextsAtTheirLimit", kNote + TextList(4), 0, ""},
        // 1 500 texts of 1 MiB in 18 KB of scenario: refused before the fifth is made.
        {"ManyLongTextsInOneLine", kNote + TextList(1500), kAfterNote,
         "texts of one line longer than 4194304 bytes in all"},
        {"ScenarioTextsAtTheirLimit", kNote + TextItems(63, kMiB) + TextItems(1, kMiB - kNoteTexts),
         0, ""},
        {"ScenarioTextsOverTheirLimit", kNote + TextItems(64, kMiB), kAfterNote + 63,
         "texts of the scenario longer than 67108864 bytes in all"},
    };
}

class ScenarioLimitsTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ScenarioLimitsTest, HoldAtTheLimitAndRefuseAByteMore) {
    const LimitCase &c = GetParam();
    const std::string scenario = std::string(c.name) + ".scn";
    WriteScenario(scenario, c.scenario);
    const ServerRun run = RunServer(c.name, scenario);
    if (c.line == 0) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, scenario + ":" + std::to_string(c.line) + ": " + c.problem + "\n");
        EXPECT_EQ(run.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioLimitsTest, ::testing::ValuesIn(LimitCases()),
                         [](const ::testing::TestParamInfo<LimitCase> &info) {
                             return std::string(info.param.name);
                         });

#if defined(KIVO_SANITIZED)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// 60 MiB of texts: about 75 MB of address space to read, some 60 MB more to run, as the
// stand-in host keeps its own copy of every item.
struct ShortMemoryCase {
    const char *name;
    int addressSpaceKiB;
    int status;  // 2: memory ran out while reading; 1: while running
};

void PrintTo(const ShortMemoryCase &c, std::ostream *os) {
    *os << c.name;
}

class ShortMemoryTest : public ::testing::TestWithParam<ShortMemoryCase> {};

TEST_P(ShortMemoryTest, EndsWithItsOwnStatusAtTheLine) {
    if (kSanitized) GTEST_SKIP() << "a sanitizer's runtime needs more address space than this";
    const ShortMemoryCase &c = GetParam();
    const std::string scenario = std::string(c.name) + ".scn";
    WriteScenario(scenario, kNote + TextItems(60, kMiB));
    const ServerRun run =
        RunServer(c.name, scenario, "ulimit -v " + std::to_string(c.addressSpaceKiB) + " &&");
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(std::regex_match(run.err, std::regex(scenario + ":[0-9]+: out of memory\n")))
        << run.err;
}

INSTANTIATE_TEST_SUITE_P(Limits, ShortMemoryTest,
                         ::testing::Values(ShortMemoryCase{"WhileReading", 40000, 2},
                                           ShortMemoryCase{"WhileRunning", 110000, 1}),
                         [](const ::testing::TestParamInfo<ShortMemoryCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
