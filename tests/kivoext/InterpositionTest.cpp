// Our add-ins in a process where another library exporting the same names was loaded
// first with global symbols: every registration, callback and message stays ours.
#include <dlfcn.h>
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

struct dbhookvec;

namespace {

class InterpositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandinReset();
        ASSERT_EQ(StandinCreateQueue(kKivoQueue, 1000), NOERROR);
        // Must precede both add-ins: RTLD_GLOBAL puts the decoy's names in the scope that
        // libraries loaded later are resolved against.
        decoy_ = dlopen(KIVO_DECOY_PATH, RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(decoy_, nullptr) << dlerror();
    }
    void TearDown() override {
        ExpectNoHostMisuse();
        StandinReset();
    }

    void *decoy_ = nullptr;
};

TEST_F(InterpositionTest, OurEntryPointsStayOursBesideALibraryExportingTheSameNames) {
    AddinLibrary emBridge(KIVO_EMBRIDGE_PATH);
    AddinLibrary dbHook(KIVO_DBHOOK_PATH);
    ASSERT_TRUE(emBridge.loaded()) << emBridge.error();
    ASSERT_TRUE(dbHook.loaded()) << dbHook.error();
    {
        ProgramNamedAs program("addin-host");
        ASSERT_EQ(emBridge.function<STATUS (*)(void)>("MainEntryPoint")(), NOERROR);
        ASSERT_EQ(dbHook.function<STATUS (*)(dbhookvec *)>("MainEntryPoint")(
                      reinterpret_cast<dbhookvec *>(StandinHookVector())),
                  NOERROR);
    }

    const EMHANDLER ours = emBridge.function<EMHANDLER>("EMHandlerProc");
    // The two addresses must differ, or the comparisons below could not tell our handler from the
    // decoy's.
    ASSERT_NE(reinterpret_cast<void *>(ours), dlsym(decoy_, "EMHandlerProc"));
    ASSERT_EQ(StandinRegistrationCount(), kHookTableRowCount);
    for (DWORD i = 0; i < StandinRegistrationCount(); ++i) {
        EMHANDLER handler = nullptr;
        ASSERT_TRUE(StandinRegistrationAt(i, nullptr, nullptr, &handler, nullptr, nullptr));
        EXPECT_EQ(handler, ours) << "registration " << i;
    }
    const char *const callbacks[] = {"kivoTerm", "kivoNoteOpen", "kivoNoteUpdate",
                                     "kivoDbStampNotes"};
    // Hook vector members 2 to 5 pair with callbacks 0 to 3, so member 3 must hold kivoNoteOpen.
    for (int member = 2; member <= 5; ++member) {
        EXPECT_EQ(StandinHookVector()[member], dbHook.symbol(callbacks[member - 2]))
            << callbacks[member - 2];
    }

    const DBHANDLE db = StandinAddDatabase("apps\\orders.nsf", "CN=Admin/O=Org");
    const NOTEHANDLE note = StandinAddNote(db, 0x8f6);
    EXPECT_EQ(FireEvent(nullptr, 2, 0, db), 725);
    // The hook writes the note ID in hex without a prefix: 0x8f6 arrives as 8f6.
    EXPECT_EQ(StandinCallNoteOpen("Reader", db, 0x8f6, note, 0), NOERROR);
    EXPECT_EQ(TakeMessages(),
              (std::vector<std::string>{"[[event:2]];apps\\orders.nsf,CN=Admin/O=Org",
                                        "[[dbhookevent:501]];Reader,apps\\orders.nsf,8f6,0"}));
}

}  // namespace
