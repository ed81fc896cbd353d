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
