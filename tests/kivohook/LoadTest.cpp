// MainEntryPoint of the built library: which process it finds itself in, what it says on
// the console, and which members of the host's hook vector it writes.
#include <string>
#include <vector>

#include "DbHookTest.h"

namespace {

constexpr char kLoaded[] = "[Quorlan:] kivoDbHook Loaded";
constexpr char kInKivoTask[] = "[Quorlan:] IsKivoProcess == TRUE";

struct LoadCase {
    const char *program;
    std::vector<std::string> console;
    bool installs;
};

void PrintTo(const LoadCase &c, std::ostream *os) {
    *os << '"' << c.program << '"';
}

class LoadTest : public DbHookTest, public ::testing::WithParamInterface<LoadCase> {};

// The add-in's own callbacks in members 3 to 6 (indexes 2 to 5), the host's sentinels in
// all the others.
void ExpectVector(const AddinLibrary &library, bool installed) {
    void **vec = StandinHookVector();
    const char *callbacks[] = {"kivoTerm", "kivoNoteOpen", "kivoNoteUpdate", "kivoDbStampNotes"};
    for (int i = 0; i < STANDIN_HOOK_VECTOR_MEMBERS; ++i) {
        void *expected = StandinHookSentinel(i);
        if (installed && i >= 2 && i <= 5) expected = library.symbol(callbacks[i - 2]);
        EXPECT_EQ(vec[i], expected) << "member index " << i;
    }
}

}  // namespace

TEST_P(LoadTest, IdentifiesTheProcessAndInstallsOutsideTheKivoTask) {
    ProgramNamedAs program(GetParam().program);
    EXPECT_EQ(mainEntryPoint(), NOERROR);
    HostJournal journal = TakeHostJournal();
    EXPECT_EQ(journal.console, GetParam().console);
    EXPECT_TRUE(journal.messages.empty());
    ExpectVector(library_, GetParam().installs);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramNames, LoadTest,
    ::testing::Values(LoadCase{"server", {kLoaded}, true}, LoadCase{"Server", {kLoaded}, true},
                      LoadCase{"lnotes", {kLoaded}, true}, LoadCase{"kivo", {kInKivoTask}, false},
                      LoadCase{"KIVO", {kInKivoTask}, false}, LoadCase{"dbhooktest", {}, true},
                      // "n" and ".exe" alone match neither test.
                      LoadCase{"", {}, true}, LoadCase{"oldserver", {}, true},
                      // The names are looked for anywhere in the process name, and the
                      // two tests are independent: a greeting, then nothing installed.
                      LoadCase{"xnserver.exe", {kLoaded}, true},
                      LoadCase{"server.exe-nkivo", {kLoaded, kInKivoTask}, false},
                      // A name that merely ends in kivo (nxkivo.exe) is not the Kivo task.
                      LoadCase{"xkivo", {}, true}, LoadCase{"server.exe-xkivo", {kLoaded}, true}));

// No once-only guard: every call identifies the process again and writes the members again.
TEST_F(LoadTest, EveryCallRepeatsTheWholeLoad) {
    ProgramNamedAs program("server");
    ASSERT_EQ(mainEntryPoint(), NOERROR);
    StandinHookVector()[3] = StandinHookSentinel(3);
    EXPECT_EQ(mainEntryPoint(), NOERROR);
    EXPECT_EQ(TakeHostJournal().console, (std::vector<std::string>{kLoaded, kLoaded}));
    ExpectVector(library_, true);
}

// A host that hands over no vector gets 0 back and nothing written, in every kind of process.
TEST_F(LoadTest, NoVectorIsNoInstallation) {
    for (const char *name : {"dbhooktest", "server"}) {
        SCOPED_TRACE(name);
        ProgramNamedAs program(name);
        EXPECT_EQ(mainEntryPoint(nullptr), NOERROR);
        HostJournal journal = TakeHostJournal();
        EXPECT_EQ(journal.console, std::string(name) == "server" ? std::vector<std::string>{kLoaded}
                                                                 : std::vector<std::string>{});
        EXPECT_TRUE(journal.messages.empty());
        ExpectVector(library_, false);
    }
}

TEST_F(DbHookTest, TheOtherCallbacksDoNothing) {
    install();
    EXPECT_EQ(StandinCallTerm(), NOERROR);
    EXPECT_EQ(StandinCallDbStampNotes(), NOERROR);
    HostJournal journal = TakeHostJournal();
    EXPECT_TRUE(journal.console.empty());
    EXPECT_TRUE(journal.messages.empty());
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen), 0u);
}
