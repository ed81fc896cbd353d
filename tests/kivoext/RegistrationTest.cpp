// Loading the extension-manager add-in: process identification, the registration of every
// row of its table with the host, and what a failed or repeated load leaves behind.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "EmBridgeTest.h"
#include "HookTableEventIds.h"

namespace {

const std::vector<WORD> kTableEventIds(std::begin(kHookTableEventIds),
                                       std::end(kHookTableEventIds));

std::vector<WORD> RegisteredEventIds() {
    std::vector<WORD> ids;
    for (DWORD i = 0; i < StandinRegistrationCount(); ++i) {
        WORD id = 0;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns one. A failed read leaves 0 in the list, which keeps later
        // rows in position.
        EXPECT_TRUE(StandinRegistrationAt(i, &id, nullptr, nullptr, nullptr, nullptr));
        ids.push_back(id);
    }
    return ids;
}

using RegistrationTest = EmBridgeTest;

TEST_F(RegistrationTest, RegistersEveryRowInTableOrderAfterTheOperation) {
    ASSERT_EQ(mainEntryPoint(), NOERROR);
    EXPECT_EQ(RegisteredEventIds(), kTableEventIds);
    for (DWORD i = 0; i < StandinRegistrationCount(); ++i) {
        DWORD flags = 0;
        EMHANDLER handler = nullptr;
        WORD recursionId = 0;
        HEMREGISTRATION handle = 0;
        ASSERT_TRUE(StandinRegistrationAt(i, nullptr, &flags, &handler, &recursionId, &handle));
        EXPECT_EQ(flags, 2u) << "row " << i;
        // The local variable hides the fixture's method of the same name, hence this->.
        EXPECT_EQ(handler, this->handler()) << "row " << i;
        // One recursion ID is created and shared by all rows, which the call count of 1 below
        // confirms.
        EXPECT_EQ(recursionId, STANDIN_RECURSION_ID) << "row " << i;
        EXPECT_NE(handle, 0u) << "row " << i;
    }
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_EMCreateRecursionID), 1u);
    EXPECT_TRUE(TakeHostJournal().console.empty());
}

TEST_F(RegistrationTest, RefusedRowStopsRegistrationAndIsNotRetried) {
    // Fails the tenth EMRegister call with 0x1234. Nine rows are in by then, and the entry point
    // hands the host's status back unchanged.
    StandinFailCall(STANDIN_CALL_EMRegister, 10, 0x1234);
    EXPECT_EQ(mainEntryPoint(), 0x1234);
    const std::vector<WORD> firstNine(kTableEventIds.begin(), kTableEventIds.begin() + 9);
    EXPECT_EQ(RegisteredEventIds(), firstNine);
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_EMRegister), 10u);

    EXPECT_EQ(mainEntryPoint(), NOERROR);
    EXPECT_EQ(StandinRegistrationCount(), 9u);
    // Still 10, the nine accepted calls plus the refused one: the second call neither resumes at
    // row ten nor starts again.
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_EMRegister), 10u);

    // The rows that did register are served.
    const DBHANDLE db = StandinAddDatabase("apps\\orders.nsf", "CN=Admin/O=Org");
    EXPECT_EQ(FireEvent(nullptr, 2, 0, db), 725);
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"[[event:2]];apps\\orders.nsf,CN=Admin/O=Org"});
}

TEST_F(RegistrationTest, RefusedRecursionIdRegistersNothingEvenOnALaterCall) {
    StandinFailCall(STANDIN_CALL_EMCreateRecursionID, 1, 0x0BAD);
    EXPECT_EQ(mainEntryPoint(), 0x0BAD);
    // NOERROR here does not mean the add-in is registered; the counts below show that the second
    // call did nothing.
    EXPECT_EQ(mainEntryPoint(), NOERROR);
    EXPECT_EQ(StandinRegistrationCount(), 0u);
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_EMRegister), 0u);
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_EMCreateRecursionID), 1u);
}

TEST_F(RegistrationTest, SecondCallChangesNothing) {
    {
        ProgramNamedAs server("server");
        ASSERT_EQ(mainEntryPoint(), NOERROR);
        EXPECT_EQ(mainEntryPoint(), NOERROR);
    }
    EXPECT_EQ(StandinRegistrationCount(), kHookTableRowCount);
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_EMCreateRecursionID), 1u);
    // The journal is taken after both calls, so a single line shows that the greeting is not
    // repeated either.
    EXPECT_EQ(TakeHostJournal().console,
              std::vector<std::string>{"[Quorlan:] kivoEmBridge Loaded"});
}

struct ProcessCase {
    const char *programName;
    std::vector<std::string> console;
    DWORD registrations;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProcessCase; failures then show the program name.
void PrintTo(const ProcessCase &c, std::ostream *os) {
    *os << '"' << c.programName << '"';
}

class ProcessIdentificationTest : public EmBridgeTest,
                                  public ::testing::WithParamInterface<ProcessCase> {};

TEST_P(ProcessIdentificationTest, GreetsInMainProcessesAndStaysOutOfTheKivoTask) {
    const ProcessCase &c = GetParam();
    {
        ProgramNamedAs program(c.programName);
        EXPECT_EQ(mainEntryPoint(), NOERROR);
    }
    EXPECT_EQ(TakeHostJournal().console, c.console);
    EXPECT_EQ(StandinRegistrationCount(), c.registrations);
    if (c.registrations == 0) {
        // In the Kivo task the entry point leaves before it asks for a recursion ID, not just
        // before the first row.
        EXPECT_EQ(StandinCallCount(STANDIN_CALL_EMCreateRecursionID), 0u);
    }
}

const std::vector<std::string> kGreeting = {"[Quorlan:] kivoEmBridge Loaded"};
const std::vector<std::string> kInKivo = {"[Quorlan:] IsKivoProcess == TRUE"};

// Upper and lower case are treated alike: Server greets and KIVO counts as the Kivo task. An empty
// or unlisted name such as router registers every row silently. The last case still greets, so
// text after server.exe does not stop it from matching.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProcessIdentificationTest,
    ::testing::Values(ProcessCase{"server", kGreeting, kHookTableRowCount},
                      ProcessCase{"Server", kGreeting, kHookTableRowCount},
                      ProcessCase{"lnotes", kGreeting, kHookTableRowCount},
                      ProcessCase{"kivo", kInKivo, 0}, ProcessCase{"KIVO", kInKivo, 0},
                      ProcessCase{"router", {}, kHookTableRowCount},
                      ProcessCase{"", {}, kHookTableRowCount},
                      // Names that merely end in kivo (nxkivo.exe) are
                      // not the Kivo task.
                      ProcessCase{"xkivo", {}, kHookTableRowCount},
                      ProcessCase{"server.exe-xkivo", kGreeting, kHookTableRowCount}));

}  // namespace
