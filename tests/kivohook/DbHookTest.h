// Fixture for tests of the database-hook add-in as built: a fresh copy of the library in a
// freshly reset stand-in host with the Kivo queue present.
#ifndef KIVO_TESTS_DBHOOK_DBHOOKTEST_H
#define KIVO_TESTS_DBHOOK_DBHOOKTEST_H

#include <gtest/gtest.h>

#include "AddinLibrary.h"
#include "HostJournal.h"
#include "ProgramName.h"
#include "standin.h"

struct dbhookvec;

class DbHookTest : public ::testing::Test {
protected:
    DbHookTest() : library_(KIVO_DBHOOK_PATH) {}

    void SetUp() override;
    void TearDown() override;

    STATUS mainEntryPoint() {
        return mainEntryPoint(reinterpret_cast<dbhookvec *>(StandinHookVector()));
    }
    STATUS mainEntryPoint(dbhookvec *vector) { return mainEntryPoint_(vector); }
    // MainEntryPoint in a process that is neither a main process nor the Kivo task,
    // expecting the callbacks installed and nothing on the console.
    void install();

    AddinLibrary library_;

private:
    using MainEntryPointFunction = STATUS (*)(dbhookvec *);
    MainEntryPointFunction mainEntryPoint_ = nullptr;
};

#endif
