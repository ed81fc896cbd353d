// Host texts too long for one message, as the add-in meets them through the stand-in host:
// each is measured no further than one message reaches and never copied, so the event costs
// the server no more memory than a message does, and a message known to be too long opens
// no queue. The heap is counted across the whole process while the event runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EmBridgeTest.h"
#include "GuardedText.h"
#include "HeapCounter.h"

namespace {

constexpr size_t k64MiB = size_t{64} << 20;
constexpr size_t kHeapAllowance = size_t{1} << 20;

class HostTextBoundsTest : public EmBridgeTest {
protected:
    void SetUp() override {
        EmBridgeTest::SetUp();
        start();
        db_ = StandinAddDatabase("apps\\orders.nsf", "CN=Admin/O=Org");
    }

    // Fires the event and returns how much more heap the process held at its most.
    size_t heapPeakOf(const std::function<STATUS()> &fire) {
        MarkHeapPeak();
        EXPECT_EQ(fire(), 725);
        return HeapPeakAboveMark();
    }

    DBHANDLE db_ = 0;
};

struct TooLongCase {
    const char *what;
    std::function<STATUS(DBHANDLE db, const char *huge)> fire;
};

TEST_F(HostTextBoundsTest, TextLongerThanAMessageIsNotCopiedAndOpensNoQueue) {
    const std::string huge(k64MiB, 'x');
    static const DWORD kFound = 12;
    const TooLongCase cases[] = {
        {"deleted database's path",
         [](DBHANDLE, const char *text) { return FireEvent(nullptr, 4, 0, text); }},
        {"renamed database's old path",
         [](DBHANDLE, const char *text) { return FireEvent(nullptr, 54, 0, text, "b.nsf"); }},
        {"renamed database's new path",
         [](DBHANDLE, const char *text) { return FireEvent(nullptr, 54, 0, "a.nsf", text); }},
        {"renamed database's two paths",
         [](DBHANDLE, const char *text) { return FireEvent(nullptr, 54, 0, text, text); }},
        {"full-text query",
         [](DBHANDLE db, const char *text) {
             return FireEvent(nullptr, 13, 0, db, 0u, 0u, text, 0u, 50u, 0u, &kFound);
         }},
    };
    for (const TooLongCase &c : cases) {
        SCOPED_TRACE(c.what);
        const DWORD opens = StandinCallCount(STANDIN_CALL_MQOpen);
        EXPECT_LT(heapPeakOf([&] { return c.fire(db_, huge.c_str()); }), kHeapAllowance);
        EXPECT_TRUE(TakeMessages().empty());
        EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen), opens);
    }
}

// The sender is read into its own buffer, which bounds it: it is sent cut to the buffer.
TEST_F(HostTextBoundsTest, LongSenderIsSentCutToItsBuffer) {
    const NOTEHANDLE mail = StandinAddNote(db_, 1);
    StandinSetTextItem(mail, "From", std::string(k64MiB, 's').c_str());
    EXPECT_LT(heapPeakOf([&] { return FireEvent(nullptr, 83, 0, mail, 0u, 0u); }), kHeapAllowance);
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{EventMessage(83, std::string(258, 's') + ",,,0")});
}

// 64 MiB of recipients: the list is read only until the message is past one message.
TEST_F(HostTextBoundsTest, LongRecipientListIsReadOnlyAsFarAsOneMessage) {
    const NOTEHANDLE mail = StandinAddNote(db_, 1);
    StandinSetTextItem(mail, "From", "CN=Clerk/O=Org");
    const std::string recipient(1024, 'r');
    for (int i = 0; i < 65535; ++i) StandinAddTextListEntry(mail, "SendTo", recipient.c_str());
    EXPECT_LT(heapPeakOf([&] { return FireEvent(nullptr, 83, 0, mail, 0u, 0u); }), kHeapAllowance);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen), 0u);
    // Each entry is cut to 255 bytes and joined by "**": past 65535 bytes at the 255th.
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFItemGetTextListEntry), 255u);
}

// The IDs of a table that may fit one message are read; once their text is known to be too
// long for one, nothing more is built and no queue is opened.
TEST_F(HostTextBoundsTest, IdListTooLongForOneMessageOpensNoQueue) {
    std::vector<NOTEID> ids(30000);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<NOTEID>(100000 + i);
    const DHANDLE table = StandinAddIdTable(ids.data(), static_cast<DWORD>(ids.size()));
    const size_t peak = heapPeakOf([&] { return FireEvent(nullptr, 24, 0, db_, table); });
    // The count sees the list of IDs the add-in holds while it reads them.
    EXPECT_GE(peak, ids.size() * sizeof(NOTEID));
    EXPECT_LT(peak, kHeapAllowance);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen), 0u);
}

// A text with no terminator within one message's reach, before a page that cannot be read:
// measuring it stops in time.
TEST_F(HostTextBoundsTest, TextIsReadNoFurtherThanOneMessageReaches) {
    const GuardedText unterminated(65536, 'x');
    ASSERT_NE(unterminated.text(), nullptr);
    EXPECT_EQ(FireEvent(nullptr, 4, 0, unterminated.text()), 725);
    EXPECT_EQ(FireEvent(nullptr, 224, 0, 1u, unterminated.text(), "b", 2u, "c", 3u), 725);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen), 0u);
}

}  // namespace
