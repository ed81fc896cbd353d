// A finished event message on its way to the queue: sent whole with its exact length, or
// not at all when it is too long for the host's 16-bit count or lost a piece.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationControl.h"
#include "EventDelivery.h"
#include "HostJournal.h"
#include "NoHostMisuse.h"
#include "standin.h"

namespace {

class EventDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandinReset();
        ASSERT_EQ(StandinCreateQueue(kKivoQueue, 100), NOERROR);
    }
    void TearDown() override {
        ExpectNoHostMisuse();
        StandinReset();
    }
};

// One message of the longest count is sent whole; a field one byte longer leaves the builder
// incomplete, and nothing is sent or opened.
TEST_F(EventDeliveryTest, MessageIsSentWholeUpToTheLongestCountAndDroppedBeyond) {
    for (size_t length : {size_t{12}, size_t{65535}, size_t{65536}}) {
        CEventParams params(2);
        if (length > 12) params.addStringParam(std::string(length - 12, 'x').c_str(), false);
        SendEventMessage(params);
        const std::vector<std::string> messages = TakeMessages();
        if (length <= 65535) {
            ASSERT_EQ(messages.size(), 1u) << length;
            EXPECT_EQ(messages[0].size(), length);
            EXPECT_EQ(messages[0].rfind("[[event:2]];", 0), 0u);
        } else {
            EXPECT_TRUE(messages.empty()) << length;
            EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen), 2u) << "only the first two opened";
        }
    }
}

TEST_F(EventDeliveryTest, BuilderThatLostAPieceSendsNothing) {
    CEventParams params(2);
    params.addStringParam("path", false);
    {
        AllocationCounter allocations;
        KivoFailAllocation(1);
        params.addStringParam(std::string(2000, 'u').c_str(), false);
    }
    params.addStringParam("user", false);
    SendEventMessage(params);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen), 0u);
}

}  // namespace
