// Both add-ins loaded into one server process, as a server loads them: each identifies the
// process and greets on its own, and neither reaches the other's internals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddinLibrary.h"
#include "HookTableEventIds.h"
#include "HostArguments.h"
#include "HostJournal.h"
#include "NoHostMisuse.h"
#include "ProgramName.h"
#include "standin.h"

#if defined(KIVO_DBHOOK_PATH)

// The host's hook vector, as the database-hook add-in's entry point takes it.
struct dbhookvec;

namespace {

class TwoAddinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandinReset();
        ASSERT_TRUE(emBridge_.loaded()) << emBridge_.error();
        ASSERT_TRUE(dbHook_.loaded()) << dbHook_.error();
        ASSERT_EQ(StandinCreateQueue(kKivoQueue, 1000), NOERROR);
    }
    void TearDown() override {
        ExpectNoHostMisuse();
        StandinReset();
    }

    STATUS startEmBridge() { return emBridge_.function<STATUS (*)(void)>("MainEntryPoint")(); }
    STATUS startDbHook() {
        return dbHook_.function<STATUS (*)(dbhookvec *)>("MainEntryPoint")(
            reinterpret_cast<dbhookvec *>(StandinHookVector()));
    }

    AddinLibrary emBridge_{KIVO_EMBRIDGE_PATH};
    AddinLibrary dbHook_{KIVO_DBHOOK_PATH};
};

TEST_F(TwoAddinsTest, EachIdentifiesTheProcessAndGreetsOnItsOwn) {
    {
        ProgramNamedAs server("server");
        EXPECT_EQ(startDbHook(), NOERROR);
        EXPECT_EQ(startEmBridge(), NOERROR);
    }
    EXPECT_EQ(TakeHostJournal().console,
              (std::vector<std::string>{"[Quorlan:] kivoDbHook Loaded",
                                        "[Quorlan:] kivoEmBridge Loaded"}));
    EXPECT_EQ(StandinRegistrationCount(), kHookTableRowCount);
    EXPECT_NE(StandinHookVector()[3], StandinHookSentinel(3));

    // The database hook identifies again on every load; the extension-manager add-in's
    // once-only flag is its own and stays set.
    {
        ProgramNamedAs kivo("kivo");
        EXPECT_EQ(startDbHook(), NOERROR);
        EXPECT_EQ(startEmBridge(), NOERROR);
    }
    EXPECT_EQ(TakeHostJournal().console,
              std::vector<std::string>{"[Quorlan:] IsKivoProcess == TRUE"});
    EXPECT_EQ(StandinRegistrationCount(), kHookTableRowCount);

    EXPECT_EQ(FireEvent(nullptr, 69, 0), 725);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"[[event:69]];"});
}

TEST_F(TwoAddinsTest, NeitherShowsItsIdentificationModule) {
    for (const char *internal :
         {"gProcessName", "gIsMainProcess", "gIsKivoProcess", "_ZN4kivo7strlcpyEPcPKcm",
          "_Z10ConsoleOutPKcz", "_Z18DeliverToKivoQueuePKcm", "ExtensionHookTable"}) {
        EXPECT_EQ(emBridge_.symbol(internal), nullptr) << internal;
        EXPECT_EQ(dbHook_.symbol(internal), nullptr) << internal;
    }
}

}  // namespace

#endif
