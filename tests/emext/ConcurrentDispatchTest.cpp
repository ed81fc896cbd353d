// Several host threads in the add-in at once: notifications on many threads, and
// notifications while the add-in is still registering its rows. Run under TSan too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "EmBridgeTest.h"

namespace {

using ConcurrentDispatchTest = EmBridgeTest;

// Each thread fires 150 notifications for its own database and 150 without arguments. A buffer
// shared between threads would show as a path paired with another thread's user, or as wrong
// counts.
TEST_F(ConcurrentDispatchTest, ThreadsBuildAndSendTheirOwnMessages) {
    start();
    constexpr int kThreads = 8;
    constexpr int kEventsPerThread = 300;
    std::vector<DBHANDLE> databases;
    std::map<std::string, int> expected;
    for (int t = 0; t < kThreads; ++t) {
        const std::string path = "db" + std::to_string(t) + ".nsf";
        const std::string user = "CN=User" + std::to_string(t);
        databases.push_back(StandinAddDatabase(path.c_str(), user.c_str()));
        expected["[[event:2]];" + path + "," + user] += kEventsPerThread / 2;
    }
    // 8 * 300 / 2 = 1200 identical messages, beside 150 for each of the eight databases.
    expected["[[event:69]];"] = kThreads * kEventsPerThread / 2;

    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while threads run. The rest can be references,
        // since the threads are joined before those variables go.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEventsPerThread; ++i) {
                const STATUS s = i % 2 == 0 ? FireEvent(nullptr, 2, 0, databases[t])
                                            : FireEvent(nullptr, 69, 0);
                if (s != 725) ++wrongAnswers;
            }
        });
    }
    for (std::thread &thread : threads) thread.join();

    EXPECT_EQ(wrongAnswers.load(), 0);
    std::map<std::string, int> received;
    // Threads interleave in no fixed order, so messages are counted by text rather than compared
    // in sequence.
    for (const std::string &message : TakeMessages()) ++received[message];
    EXPECT_EQ(received, expected);
    EXPECT_EQ(StandinOpenQueueHandles(), 0u);
}

TEST_F(ConcurrentDispatchTest, NotificationsArriveWhileRowsAreStillBeingRegistered) {
    std::atomic<bool> registering{true};
    std::atomic<int> sent{0};
    std::thread notifier([&] {
        while (registering.load()) {
            DWORD called = 0;
            FireEvent(&called, 69, 0);
            sent += static_cast<int>(called);
        }
    });
    // Must stay EXPECT: an early return would destroy a joinable std::thread, which terminates the
    // program.
    EXPECT_EQ(mainEntryPoint(), NOERROR);
    // Has to come before the join, or the notifier would loop for ever.
    registering = false;
    notifier.join();

    EXPECT_EQ(StandinRegistrationCount(), 51u);
    const std::vector<std::string> messages = TakeMessages();
    EXPECT_EQ(static_cast<int>(messages.size()), sent.load());
    EXPECT_TRUE(std::all_of(messages.begin(), messages.end(),
                            [](const std::string &m) { return m == "[[event:69]];"; }));
}

}  // namespace
