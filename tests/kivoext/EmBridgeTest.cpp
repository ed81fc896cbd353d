// The extension-manager add-in fixture.
#include "EmBridgeTest.h"

#include "HookTableEventIds.h"
#include "NoHostMisuse.h"

// Gives each test its own library object between two host resets. SetUp finds the entry points and
// creates the queue; start, called after it, runs the main entry point and checks the
// registrations.
EmBridgeTest::EmBridgeTest(const char *libraryPath) : library_(libraryPath) {}

void EmBridgeTest::SetUp() {
    StandinReset();
    // A failed ASSERT leaves only this function, so a derived SetUp that calls it carries on.
    ASSERT_TRUE(library_.loaded()) << library_.error();
    mainEntryPoint_ = library_.function<STATUS (*)(void)>("MainEntryPoint");
    emHandlerProc_ = library_.function<EMHANDLER>("EMHandlerProc");
    ASSERT_NE(mainEntryPoint_, nullptr);
    ASSERT_NE(emHandlerProc_, nullptr);
    ASSERT_EQ(StandinCreateQueue(kKivoQueue, 1000000), NOERROR);
}

void EmBridgeTest::TearDown() {
    ExpectNoHostMisuse();
    // Registrations point into this copy of the library, which is unloaded next.
    StandinReset();
}

void EmBridgeTest::start() {
    ASSERT_EQ(mainEntryPoint(), NOERROR);
    ASSERT_EQ(StandinRegistrationCount(), kHookTableRowCount);
    TakeHostJournal();
}

std::string EventMessage(unsigned eventId, const std::string &fields) {
    return "[[event:" + std::to_string(eventId) + "]];" + fields;
}
