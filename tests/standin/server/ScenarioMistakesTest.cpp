// The stand-in server as built, run on scenarios that each hold one mistake: every one is
// reported as FILE:LINE: problem on standard error with status 2 before anything runs, so
// no add-in is loaded, let alone called with arguments a host would never pass.
#include <gtest/gtest.h>

#include <string>

#include "ServerRun.h"

namespace {

// Declares a name of every kind an event argument can take, and loads the add-in: on a
// scenario mistake it is never loaded, so nothing is printed at all.
const char kPreamble[] =
    "queue MQ$KIVO\n"
    "database orders path \"apps/orders.nsf\" user \"CN=Admin/O=Org\"\n"
    "database backup path \"backup/orders.nsf\" user null\n"
    "note memo db orders id 0x8f6\n"
    "idtable three 1 2 3\n"
    "timetext copied 1 2 \"01/02/2020\"\n"
    "load extmgr kivoEmBridge\n";
constexpr int kMistakeLine = 8;

struct MistakeCase {
    const char *name;
    const char *line;
    const char *problem;
};

void PrintTo(const MistakeCase &c, std::ostream *os) {
    *os << c.name;
}

const MistakeCase kMistakes[] = {
    // An event's arguments against the host's list for it.
    {"TextGivenAsInt", "event 4 int 5",
     "event 4 (NSFDbDelete) takes: text; argument 1 is int, not text"},
    {"PointerGivenAsInt", "event 10 db orders int 5 int 1",
     "event 10 (NSFNoteOpenByUNID) takes: db, unid, int; argument 2 is int, not unid"},
    {"IntGivenAsText", "event 224 text \"17\" text null text null int 25 text null int 0",
     "event 224 (SMTPConnect) takes: int, text, text, int, text, int; argument 1 is text, "
     "not int"},
    {"NoteGivenForDatabase", "event 2 note memo",
     "event 2 (NSFDbClose) takes: db; argument 1 is note, not db"},
    {"DatabaseGivenForIdTable", "event 24 db orders db backup",
     "event 24 (NSFDbDeleteNotes) takes: db, idtable; argument 2 is db, not idtable"},
    {"BlockGivenForTime", "event 136 db orders db backup block 1 2 int 0",
     "event 136 (NSFDbCopy) takes: db, db, time, int; argument 3 is block, not time"},
    {"OnePointerKindForAnother", "event 23 text null int 0 four 1 2 3 4",
     "event 23 (NSFDbCompact) takes: text, int, pair; argument 3 is four, not pair"},
    {"SkipLeftOut", "event 13 db orders text \"x\" int 0 int 0 skip value 1",
     "event 13 (FTSearch) takes: db, skip, skip, text, int, int, skip, value; argument 2 is "
     "text, not skip"},
    {"TooFew", "event 83 note memo",
     "event 83 (MailSendNote) takes: note, skip, int; argument 2 (skip) is missing"},
    {"NoneWhereOneIsTaken", "event 2",
     "event 2 (NSFDbClose) takes: db; argument 1 (db) is missing"},
    {"TooFewWithAFailureStatus", "event 2 status 0x0103",
     "event 2 (NSFDbClose) takes: db; argument 1 (db) is missing"},
    {"TooMany", "event 2 db orders int 1",
     "event 2 (NSFDbClose) takes: db; argument 2 (int) is one too many"},
    {"AnyForAnEventWithout", "event 69 skip",
     "event 69 (TerminateNSF) takes no arguments; argument 1 (skip) is one too many"},
    {"TimeOfTwoSlotsCountsOnce", "event 136 db orders db backup time copied",
     "event 136 (NSFDbCopy) takes: db, db, time, int; argument 4 (int) is missing"},
    // Clear errors.
    {"QuoteOpenToTheEndOfTheLine", "database x path \"apps/x.nsf user null",
     "unclosed quote: the text opened with \" at column 17 runs to the end of the line"},
    {"SingleQuoteOpen", "database x path 'apps\\x.nsf user null",
     "unclosed quote: the text opened with ' at column 17 runs to the end of the line"},
    {"QuoteClosedByTheNextText", "database x path \"apps/x.nsf user \"u\"",
     "missing blank before 'u': the text opened at column 17 ends at the quote at column 34; "
     "is a closing quote missing?"},
    {"MistypedOperation", "noteopn note memo user null flags 0",
     "unknown operation 'noteopn' (did you mean 'noteopen'?)"},
    {"SwappedLettersInOperation", "evnet 2 db orders",
     "unknown operation 'evnet' (did you mean 'event'?)"},
    {"UnknownOperationNearNothing", "frobnicate", "unknown operation 'frobnicate'"},
    {"MistypedEventArgument", "event 2 dbb orders",
     "unknown event argument 'dbb' (did you mean 'db'?)"},
    {"MistypedHostFunction", "calls MQOpn",
     "unknown host function 'MQOpn' (did you mean 'MQOpen'?)"},
};

class ScenarioMistakesTest : public ::testing::TestWithParam<MistakeCase> {};

TEST_P(ScenarioMistakesTest, IsReportedWithItsLineBeforeAnythingRuns) {
    const std::string scenario = std::string(GetParam().name) + ".scn";
    WriteScenario(scenario, std::string(kPreamble) + GetParam().line + "\nevent 69\n");
    const ServerRun run = RunServer(GetParam().name, scenario);
    EXPECT_EQ(run.status, 2);
    const std::string expected = scenario + ":" + std::to_string(kMistakeLine) + ": " +
                                 GetParam().problem +
                                 (std::string(GetParam().problem).rfind("event ", 0) == 0
                                      ? " (mark the line raw to pass it anyway)\n"
                                      : "\n");
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Lines, ScenarioMistakesTest, ::testing::ValuesIn(kMistakes),
                         [](const ::testing::TestParamInfo<MistakeCase> &info) {
                             return std::string(info.param.name);
                         });

struct CommandCase {
    const char *name;
    const char *arguments;
    int status;
    const char *out;  // the start of standard output
    const char *err;
};

void PrintTo(const CommandCase &c, std::ostream *os) {
    *os << c.name;
}

const CommandCase kCommands[] = {
    {"Help", "--help", 0, "usage: ", ""},
    {"ShortHelp", "-h", 0, "usage: ", ""},
    {"Version", "--version", 0, "server " KIVO_VERSION " (the stand-in server)\n", ""},
    {"MissingFile", "absent.scn", 2, "",
     "absent.scn: cannot open the scenario: No such file or directory\n"},
    {"Directory", "folder.scn", 2, "", "folder.scn: is a directory, not a scenario\n"},
    // No line end ever comes: the first line passes its limit and the reading stops there.
    {"EndlessFile", "/dev/zero", 2, "", "/dev/zero:1: line longer than 65536 bytes\n"},
    {"UnknownOption", "--verbose raw.scn", 2, "", "usage: "},
    {"NoScenario", "", 2, "", "usage: "},
};

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, AnswersWithItsStatus) {
    mkdir(KIVO_WORK_DIR, 0755);
    mkdir((std::string(KIVO_WORK_DIR) + "/folder.scn").c_str(), 0755);
    const CommandCase &c = GetParam();
    const ServerRun run = RunServer(c.name, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.substr(0, std::string(c.out).size()), c.out);
    if (std::string(c.err) == "usage: ") {
        EXPECT_EQ(run.err.rfind("usage: ", 0), 0u) << run.err;
    } else {
        EXPECT_EQ(run.err, c.err);
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase> &info) {
                             return std::string(info.param.name);
                         });

// A raw line may hand an add-in what it cannot survive: the server says so under the line,
// after what the line had shown, and ends with a status of its own instead of a bare crash.
TEST(RawLineTest, AnAddinThatDiesOfItIsReportedUnderTheLine) {
    WriteScenario("raw-crash.scn", std::string(kPreamble) + "event 4 raw int 5\nevent 69\n");
    const ServerRun run = RunServer("raw-crash", "raw-crash.scn");
    EXPECT_EQ(run.status, 3);
    const std::string expected =
        "> event 4 raw int 5\n"
        "  raw arguments: event 4 (NSFDbDelete) takes: text; argument 1 is int, not text\n"
        "  the add-in died of SIGSEGV on arguments a host never passes\n";
    ASSERT_GE(run.out.size(), expected.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - expected.size()), expected) << run.out;
}

// The help lists the host's argument list of every event the scenario checks.
TEST(CommandLineTest, HelpListsTheEventArguments) {
    const ServerRun run = RunServer("help-lists", "--help");
    EXPECT_NE(run.out.find("  event 83 (MailSendNote) takes: note, skip, int\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("  event 69 (TerminateNSF) takes no arguments\n"), std::string::npos);
}

}  // namespace
