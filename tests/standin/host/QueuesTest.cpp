// Message queues and the journal: what a put stores, when open and put fail, and the
// order in which console lines and puts are recorded, also across threads.
#include <string>
#include <thread>
#include <vector>

#include "HostTest.h"

namespace {

// Drives the queue calls and console logging, then checks them through queue reads, counters and
// the output journal. A queue has to be created before MQOpen can give a handle to it, and each
// handle is valid until MQClose. StandinQueueRead takes messages from one named queue, oldest
// first, while NextOutput walks the console lines and accepted puts of different queues in a
// single sequence.
class Queues : public HostTest {};

TEST_F(Queues, OpenPutCloseAndTheirFailures) {
    MQHANDLE q = 0;
    EXPECT_EQ(MQOpen("MQ$KIVO", 0, &q), STANDIN_ERR_NO_SUCH_QUEUE);
    EXPECT_EQ(q, 0u);
    // Room for two messages: "one" and the empty message fill it, so "three" is refused.
    ASSERT_EQ(StandinCreateQueue("MQ$KIVO", 2), 0);
    EXPECT_EQ(StandinCreateQueue("MQ$KIVO", 2), STANDIN_ERR_QUEUE_EXISTS);

    MQHANDLE a = 0, b = 0;
    ASSERT_EQ(MQOpen("MQ$KIVO", 0, &a), 0);
    ASSERT_EQ(MQOpen("MQ$KIVO", 0, &b), 0);
    EXPECT_NE(a, 0u);
    // Opening the same queue twice gives two handles; closing the first leaves the second open.
    EXPECT_NE(a, b);
    EXPECT_EQ(StandinOpenQueueHandles(), 2u);

    EXPECT_EQ(MQPut(a, 0, "one", 3, 0), 0);
    EXPECT_EQ(MQPut(b, 0, nullptr, 0, 0), 0);  // an empty message
    EXPECT_EQ(MQPut(a, 0, "three", 5, 0), STANDIN_ERR_QUEUE_FULL);
    EXPECT_EQ(StandinQueueCount("MQ$KIVO"), 2u);

    EXPECT_EQ(MQClose(a, 0), 0);
    EXPECT_EQ(MQClose(a, 0), STANDIN_ERR_BAD_HANDLE);
    EXPECT_EQ(MQPut(a, 0, "x", 1, 0), STANDIN_ERR_BAD_HANDLE);
    EXPECT_EQ(MQPut(0, 0, "x", 1, 0), STANDIN_ERR_BAD_HANDLE);
    const DBHANDLE db = StandinAddDatabase("a.nsf", "u");
    EXPECT_EQ(MQPut(db, 0, "x", 1, 0), STANDIN_ERR_BAD_HANDLE);  // another kind of handle
    EXPECT_EQ(MQClose(b, 0), 0);
    EXPECT_EQ(StandinOpenQueueHandles(), 0u);

    char text[8];
    size_t length = 99;
    // A read into too small a buffer still takes the message off the queue: the next read returns
    // the empty one.
    ASSERT_TRUE(StandinQueueRead("MQ$KIVO", text, 2, &length));
    EXPECT_EQ(length, 3u);  // the full length, though only two bytes fit
    EXPECT_EQ(std::string(text, 2), "on");
    ASSERT_TRUE(StandinQueueRead("MQ$KIVO", text, sizeof text, &length));
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(StandinQueueRead("MQ$KIVO", text, sizeof text, &length));
    EXPECT_FALSE(StandinQueueRead("MQ$OTHER", text, sizeof text, &length));
}

// What a queue did not take is counted as dropped; a caller's own fault or an injected one
// is not a drop.
TEST_F(Queues, DroppedMessagesAreCounted) {
    MQHANDLE q = 0;
    // A refused open counts as a drop even though no put was tried.
    EXPECT_EQ(MQOpen("Q", 0, &q), STANDIN_ERR_NO_SUCH_QUEUE);
    EXPECT_EQ(StandinDroppedMessageCount(), 1u);
    StandinCreateQueue("Q", 1);
    ASSERT_EQ(MQOpen("Q", 0, &q), 0);
    EXPECT_EQ(MQPut(q, 0, "a", 1, 0), 0);
    EXPECT_EQ(MQPut(q, 0, "b", 1, 0), STANDIN_ERR_QUEUE_FULL);
    EXPECT_EQ(StandinDroppedMessageCount(), 2u);
    StandinDeleteQueue("Q");
    EXPECT_EQ(MQPut(q, 0, "c", 1, 0), STANDIN_ERR_NO_SUCH_QUEUE);
    EXPECT_EQ(StandinDroppedMessageCount(), 3u);

    EXPECT_EQ(MQPut(0, 0, "d", 1, 0), STANDIN_ERR_BAD_HANDLE);
    // The injected status comes before the queue lookup. "Q" is deleted by now, so without it this
    // open would return STANDIN_ERR_NO_SUCH_QUEUE and raise the count to 4.
    StandinFailCall(STANDIN_CALL_MQOpen, 1, 0x1234);
    MQHANDLE other = 0;
    EXPECT_EQ(MQOpen("Q", 0, &other), 0x1234);
    EXPECT_EQ(StandinDroppedMessageCount(), 3u);
    EXPECT_EQ(MQClose(q, 0), 0);
    StandinReset();
    EXPECT_EQ(StandinDroppedMessageCount(), 0u);
}

TEST_F(Queues, PutsStoreExactlyTheirBytes) {
    StandinCreateQueue("Q", 10);
    MQHANDLE q = 0;
    ASSERT_EQ(MQOpen("Q", 0, &q), 0);
    // 65535 is the largest length a WORD can carry.
    const std::string longest(65535, 'm');
    const char withZero[] = {'a', '\0', 'b'};
    ASSERT_EQ(MQPut(q, 0, "abcdef", 3, 0), 0);  // the length, not the terminator, ends it
    ASSERT_EQ(MQPut(q, 0, withZero, 3, 0), 0);
    ASSERT_EQ(MQPut(q, 0, longest.data(), 65535, 0), 0);
    std::vector<char> text(70000);
    size_t length = 0;
    ASSERT_TRUE(StandinQueueRead("Q", text.data(), text.size(), &length));
    EXPECT_EQ(std::string(text.data(), length), "abc");
    ASSERT_TRUE(StandinQueueRead("Q", text.data(), text.size(), &length));
    // The expected text needs its explicit length of 3; built from the pointer alone it would stop
    // at the zero byte and hold just "a".
    EXPECT_EQ(std::string(text.data(), length), std::string(withZero, 3));
    ASSERT_TRUE(StandinQueueRead("Q", text.data(), text.size(), &length));
    EXPECT_EQ(std::string(text.data(), length), longest);
}

TEST_F(Queues, DeletedQueueRefusesPutsOnOpenHandles) {
    StandinCreateQueue("Q", 10);
    MQHANDLE q = 0;
    ASSERT_EQ(MQOpen("Q", 0, &q), 0);
    // Deleting the queue does not close its handles: puts through q fail from here on, yet the
    // final MQClose still returns 0.
    StandinDeleteQueue("Q");
    EXPECT_EQ(MQPut(q, 0, "x", 1, 0), STANDIN_ERR_NO_SUCH_QUEUE);
    StandinCreateQueue("Q", 10);
    EXPECT_EQ(MQPut(q, 0, "x", 1, 0), STANDIN_ERR_NO_SUCH_QUEUE);  // not the queue it opened
    EXPECT_EQ(StandinQueueCount("Q"), 0u);
    EXPECT_EQ(MQClose(q, 0), 0);
}

TEST_F(Queues, JournalKeepsConsoleLinesAndPutsInOrder) {
    StandinCreateQueue("MQ$KIVO", 10);
    StandinCreateQueue("OTHER", 10);
    MQHANDLE kivo = 0, other = 0;
    MQOpen("MQ$KIVO", 0, &kivo);
    MQOpen("OTHER", 0, &other);
    AddInLogMessageText("%s", 0, "[Quorlan:] kivoEmBridge Loaded");
    MQPut(kivo, 0, "[[event:1]];a.nsf,u", 19, 0);
    // Despite its text, this put is accepted: the queue has room and no failure is set yet, so it
    // appears among the expected outputs.
    MQPut(kivo, 0, "refused", 7, 0);
    // Affects the next MQPut alone; the put to OTHER after it succeeds and is journaled.
    StandinFailCall(STANDIN_CALL_MQPut, 1, 1);
    MQPut(kivo, 0, "failed", 6, 0);  // not journaled
    MQPut(other, 0, "", 0, 0);
    const std::string longLine(3000, 'L');
    // 4000000000 does not fit a signed 32-bit int, where it would print as -294967296, so this
    // tells %u from %d.
    AddInLogMessageText("%s=%d;%u;%s", 0, "n", -5, 4000000000u, longLine.c_str());

    const Output expected[] = {
        {STANDIN_OUTPUT_CONSOLE, "", "[Quorlan:] kivoEmBridge Loaded"},
        {STANDIN_OUTPUT_PUT, "MQ$KIVO", "[[event:1]];a.nsf,u"},
        {STANDIN_OUTPUT_PUT, "MQ$KIVO", "refused"},
        {STANDIN_OUTPUT_PUT, "OTHER", ""},
    };
    for (const Output &e : expected) {
        const Output o = NextOutput();
        EXPECT_EQ(o.kind, e.kind);
        EXPECT_EQ(o.queue, e.queue);
        EXPECT_EQ(o.text, e.text);
    }
    // A console line of any length is kept whole.
    int kind = 0;
    char queue[4];
    std::vector<char> text(4000);
    size_t length = 0;
    ASSERT_TRUE(StandinNextOutput(&kind, queue, sizeof queue, text.data(), text.size(), &length));
    EXPECT_EQ(std::string(text.data(), length), "n=-5;4000000000;" + longLine);
    // Kind 0 marks the end of the journal, which also proves that the failed put left no entry.
    EXPECT_EQ(NextOutput().kind, 0);
}

TEST_F(Queues, ConcurrentPutsAndLinesAreAllJournaled) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    // Room for all 8 * 200 = 1600 messages, so no put can fail because the queue is full.
    StandinCreateQueue("Q", kThreads * kPerThread);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) {
                MQHANDLE q = 0;
                // A failed open skips the put and the console line alike, so both totals below
                // would fall short of 1600.
                if (MQOpen("Q", 0, &q) != 0) continue;
                const std::string text = std::to_string(t) + ":" + std::to_string(i);
                MQPut(q, 0, text.data(), static_cast<WORD>(text.size()), 0);
                MQClose(q, 0);
                AddInLogMessageText("%d", 0, t);
            }
        });
    }
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(StandinQueueCount("Q"), DWORD(kThreads * kPerThread));
    EXPECT_EQ(StandinOpenQueueHandles(), 0u);
    // Each thread's puts arrive in its own order.
    std::vector<int> next(kThreads, 0);
    int puts = 0, lines = 0;
    for (Output o = NextOutput(); o.kind != 0; o = NextOutput()) {
        if (o.kind == STANDIN_OUTPUT_CONSOLE) {
            // Console lines carry only the thread's number, so they are counted but not checked
            // for order.
            ++lines;
            continue;
        }
        ++puts;
        const size_t colon = o.text.find(':');
        const int t = std::stoi(o.text.substr(0, colon));
        // next[t] is the number due from thread t. "3:0", "5:0", "3:1" passes, as threads may
        // interleave; "3:0", "3:2" fails, because 1 was due.
        EXPECT_EQ(std::stoi(o.text.substr(colon + 1)), next[t]++);
    }
    EXPECT_EQ(puts, kThreads * kPerThread);
    EXPECT_EQ(lines, kThreads * kPerThread);
}

}  // namespace
