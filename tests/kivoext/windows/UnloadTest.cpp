// Freeing nkivoEmBridge.dll, as the Windows server does: its detach deregisters the rows
// with the handles the host gave them, in table order, up to the first the host refuses.
#include <vector>

#include "EmBridgeDllTest.h"
#include "HookTableEventIds.h"

namespace {

// The handles of the live registrations, in the order they were made.
std::vector<HEMREGISTRATION> LiveHandles() {
    std::vector<HEMREGISTRATION> handles;
    for (DWORD i = 0; i < StandinRegistrationCount(); ++i) {
        HEMREGISTRATION handle = 0;
        EXPECT_TRUE(StandinRegistrationAt(i, nullptr, nullptr, nullptr, nullptr, &handle));
        handles.push_back(handle);
    }
    return handles;
}

std::vector<HEMREGISTRATION> Deregistered() {
    std::vector<HEMREGISTRATION> handles;
    for (DWORD i = 0; i < StandinDeregistrationCount(); ++i)
        handles.push_back(StandinDeregistrationAt(i));
    return handles;
}

class UnloadTest : public EmBridgeDllTest {
protected:
    void SetUp() override {
        EmBridgeDllTest::SetUp();
        // Registrations of another add-in come first, so the add-in's handles are the
        // host's own and not numbers counted from its first row.
        for (WORD eventId : {2, 69, 90}) {
            HEMREGISTRATION handle = 0;
            ASSERT_EQ(
                EMRegister(eventId, EM_REG_AFTER, OtherHandler, STANDIN_RECURSION_ID, &handle),
                NOERROR);
            others_.push_back(handle);
        }
    }

    // The registrations the add-in made, in the order it made them (its table's order).
    std::vector<HEMREGISTRATION> addinHandles() {
        std::vector<HEMREGISTRATION> handles = LiveHandles();
        handles.erase(handles.begin(), handles.begin() + others_.size());
        return handles;
    }

    static STATUS OtherHandler(EMRECORD *) { return 725; }
    std::vector<HEMREGISTRATION> others_;
};

TEST_F(UnloadTest, DeregistersEveryRowWithItsHandleInTableOrder) {
    ASSERT_EQ(mainEntryPoint(), NOERROR);
    const std::vector<HEMREGISTRATION> registered = addinHandles();
    ASSERT_EQ(registered.size(), kHookTableRowCount);

    library_.unload();
    EXPECT_EQ(Deregistered(), registered);
    EXPECT_EQ(LiveHandles(), others_);
}

TEST_F(UnloadTest, StopsAtTheFirstRowTheHostRefuses) {
    ASSERT_EQ(mainEntryPoint(), NOERROR);
    const std::vector<HEMREGISTRATION> registered = addinHandles();
    ASSERT_EQ(registered.size(), kHookTableRowCount);

    StandinFailCall(STANDIN_CALL_EMDeregister, 5, 0x0BAD);
    library_.unload();
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_EMDeregister), 5u);
    EXPECT_EQ(Deregistered(),
              std::vector<HEMREGISTRATION>(registered.begin(), registered.begin() + 4));
    // The refused row and every row after it stay registered.
    std::vector<HEMREGISTRATION> stay = others_;
    stay.insert(stay.end(), registered.begin() + 4, registered.end());
    EXPECT_EQ(LiveHandles(), stay);
}

TEST_F(UnloadTest, DeregistersTheRowsRegisteredBeforeARefusedOne) {
    StandinFailCall(STANDIN_CALL_EMRegister, 10, 0x0BAD);
    ASSERT_EQ(mainEntryPoint(), 0x0BAD);
    const std::vector<HEMREGISTRATION> registered = addinHandles();
    ASSERT_EQ(registered.size(), 9u);

    library_.unload();
    EXPECT_EQ(Deregistered(), registered);
    EXPECT_EQ(LiveHandles(), others_);
}

}  // namespace
