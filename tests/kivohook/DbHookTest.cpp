// The database-hook add-in fixture.
#include "DbHookTest.h"

#include "NoHostMisuse.h"

void DbHookTest::SetUp() {
    StandinReset();
    ASSERT_TRUE(library_.loaded()) << library_.error();
    mainEntryPoint_ = library_.function<MainEntryPointFunction>("MainEntryPoint");
    ASSERT_NE(mainEntryPoint_, nullptr);
    ASSERT_EQ(StandinCreateQueue(kKivoQueue, 100000), NOERROR);
}

void DbHookTest::TearDown() {
    ExpectNoHostMisuse();
    // The vector points into this copy of the library, which is unloaded next.
    StandinReset();
}

void DbHookTest::install() {
    ProgramNamedAs program("dbhooktest");
    ASSERT_EQ(mainEntryPoint(), NOERROR);
    ASSERT_NE(StandinHookVector()[3], StandinHookSentinel(3));
    ASSERT_TRUE(TakeHostJournal().console.empty());
}
