// A user name longer than a hook event message can hold, as the host may pass it: it is
// measured no further than the message's buffer reaches, and nothing is sent.
#include "DbHookTest.h"
#include "GuardedText.h"

namespace {

class HookTextBoundsTest : public DbHookTest {
protected:
    void SetUp() override {
        DbHookTest::SetUp();
        install();
    }
};

// No terminator within the buffer's reach, and a page that cannot be read after the text.
TEST_F(HookTextBoundsTest, UserNameIsReadNoFurtherThanTheMessageBuffer) {
    const GuardedText unterminated(300, 'u');
    ASSERT_NE(unterminated.text(), nullptr);
    const DBHANDLE hDb = StandinAddDatabase("apps/orders.nsf", "CN=Owner/O=Org");
    const NOTEHANDLE hNote = StandinAddNote(hDb, 0x8f6);
    WORD flags = 0;
    EXPECT_EQ(StandinCallNoteOpen(unterminated.text(), hDb, 0x8f6, hNote, 0), NOERROR);
    EXPECT_EQ(StandinCallNoteUpdate(unterminated.text(), hDb, 0x8f6, hNote, &flags), NOERROR);
    EXPECT_TRUE(TakeHostJournal().messages.empty());
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen), 0u);
}

}  // namespace
