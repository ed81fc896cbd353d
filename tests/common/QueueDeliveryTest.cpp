// Queue delivery compiled in from common/: what reaches "MQ$KIVO" and which host calls
// are made, at the edge of the 16-bit put count and when the queue is not usable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostJournal.h"
#include "NoHostMisuse.h"
#include "QueueDelivery.h"
#include "standin.h"

class QueueDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandinReset();
        ASSERT_EQ(StandinCreateQueue(kKivoQueue, 100), NOERROR);
    }
    void TearDown() override {
        EXPECT_EQ(StandinOpenQueueHandles(), 0u);
        ExpectNoHostMisuse();
    }

    DWORD calls(StandinCall call) { return StandinCallCount(call); }
};

// A text the 16-bit count cannot carry is dropped whole; in particular 65541 bytes must not
// go out as a 5-byte message.
TEST_F(QueueDeliveryTest, PutsWholeMessagesUpToTheLargestCount) {
    for (size_t length : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65541}}) {
        SCOPED_TRACE(length);
        const std::string text(length, 'm');
        DeliverToKivoQueue(text.c_str(), text.size());
        std::vector<std::string> messages = TakeHostJournal().messages;
        if (length <= kMaxQueueMessageLength) {
            EXPECT_EQ(messages, std::vector<std::string>{text});
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
    EXPECT_EQ(calls(STANDIN_CALL_MQPut), 3u);
    EXPECT_EQ(calls(STANDIN_CALL_MQClose), calls(STANDIN_CALL_MQOpen));
}

TEST_F(QueueDeliveryTest, ANullTextOfLengthZeroIsAnEmptyMessage) {
    DeliverToKivoQueue(nullptr, 0);
    EXPECT_EQ(TakeHostJournal().messages, std::vector<std::string>{""});
}

TEST_F(QueueDeliveryTest, OnlyAnOpenedQueueIsPutToAndClosed) {
    StandinZeroHandleOnOpen(1);
    DeliverToKivoQueue("a", 1);
    StandinFailCall(STANDIN_CALL_MQOpen, 1, 0x0222);
    DeliverToKivoQueue("b", 1);
    StandinDeleteQueue(kKivoQueue);
    DeliverToKivoQueue("c", 1);
    EXPECT_EQ(calls(STANDIN_CALL_MQOpen), 3u);
    EXPECT_EQ(calls(STANDIN_CALL_MQPut), 0u);
    EXPECT_EQ(calls(STANDIN_CALL_MQClose), 0u);
}

TEST_F(QueueDeliveryTest, AFailedPutStillClosesTheQueue) {
    StandinFailCall(STANDIN_CALL_MQPut, 1, STANDIN_ERR_QUEUE_FULL);
    DeliverToKivoQueue("lost", 4);
    DeliverToKivoQueue("sent", 4);
    EXPECT_EQ(TakeHostJournal().messages, std::vector<std::string>{"sent"});
    EXPECT_EQ(calls(STANDIN_CALL_MQClose), 2u);
}

namespace {

struct WriterCall {
    bool write;
    const char *text;
    size_t length;
    DWORD opensSeen = 0;
};

bool Writer(void *context, const char **text, size_t *length) {
    WriterCall &call = *static_cast<WriterCall *>(context);
    call.opensSeen = StandinCallCount(STANDIN_CALL_MQOpen);
    *text = call.text;
    *length = call.length;
    return call.write;
}

}  // namespace

// The message is written only once the queue is open, and the queue is closed whether a
// message was written or not.
TEST_F(QueueDeliveryTest, WritesTheMessageOnceTheQueueIsOpen) {
    const std::string tooLong(65536, 'm');
    WriterCall sent{true, "hello", 5};
    WriterCall refused{false, "unused", 6};
    WriterCall oversize{true, tooLong.c_str(), tooLong.size()};
    DeliverToKivoQueueOnceOpen(Writer, &sent);
    DeliverToKivoQueueOnceOpen(Writer, &refused);
    DeliverToKivoQueueOnceOpen(Writer, &oversize);
    EXPECT_EQ(sent.opensSeen, 1u);
    EXPECT_EQ(TakeHostJournal().messages, std::vector<std::string>{"hello"});
    EXPECT_EQ(calls(STANDIN_CALL_MQClose), 3u);

    WriterCall notCalled{true, "x", 1};
    StandinDeleteQueue(kKivoQueue);
    DeliverToKivoQueueOnceOpen(Writer, &notCalled);
    EXPECT_EQ(notCalled.opensSeen, 0u);
    EXPECT_EQ(calls(STANDIN_CALL_MQClose), 3u);
}
