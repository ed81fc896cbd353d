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
#include "HookTableEventIds.h"

namespace {

using ConcurrentDispatchTest = EmBridgeTest;

// The expected lines are counted by text before any thread starts, then compared with what
// arrived. Nearly every line carries its thread's number, so a message built from two threads'
// data becomes an unexpected key. In all, 8 threads fire 320 events each, 2560 messages.
TEST_F(ConcurrentDispatchTest, ThreadsBuildAndSendTheirOwnMessages) {
    start();
    constexpr int kThreads = 8;
    constexpr int kKinds = 8;  // events 2, 69, 5, 24, 136, 83, 131 and 224 in turn
    // A multiple of kKinds, so i % kKinds gives each kind the same share per thread, 320 / 8 = 40,
    // which the expected counts rely on.
    constexpr int kEventsPerThread = 40 * kKinds;
    const DBHANDLE backup = StandinAddDatabase("backup.nsf", "CN=Backup");
    const DWORD mailNote = StandinAddNote(backup, 9);
    StandinSetTextItem(mailNote, "From", "CN=Clerk");
    StandinAddTextListEntry(mailNote, "SendTo", "CN=A");
    StandinAddTextListEntry(mailNote, "SendTo", "CN=B");
    std::vector<NOTEHANDLE> notes;
    std::vector<DBHANDLE> databases;
    std::vector<DHANDLE> tables;  // one each: a scan belongs to its table
    std::map<std::string, int> expected;
    for (int t = 0; t < kThreads; ++t) {
        const std::string path = "db" + std::to_string(t) + ".nsf";
        const std::string user = "CN=User" + std::to_string(t);
        databases.push_back(StandinAddDatabase(path.c_str(), user.c_str()));
        // The last ID has its top bit set and is expected as a signed number: for thread 3 the
        // list reads 3:100:-2147483648.
        const NOTEID ids[] = {static_cast<NOTEID>(t), 100, 0x80000000u};
        tables.push_back(StandinAddIdTable(ids, 3));
        notes.push_back(StandinAddNote(databases.back(), static_cast<NOTEID>(5000 + t)));
        StandinSetItemAtBlock(notes.back(), 7, 3, ("att" + std::to_string(t)).c_str());
        const int each = kEventsPerThread / kKinds;
        expected["[[event:2]];" + path + "," + user] += each;
        // This text is the same for all threads, so the additions share one key, which ends at 8 *
        // 40 = 320.
        expected["[[event:69]];"] += each;
        expected["[[event:5]];" + path + "," + std::to_string(t) + ",7," + user] += each;
        expected["[[event:24]];" + path + "," + std::to_string(t) + ":100:-2147483648," + user] +=
            each;
        // Seven zeros and t make eight digits only while t is a single digit, so more than ten
        // threads would need real padding.
        expected["[[event:136]];" + path + ",backup.nsf,TD:00000001:0000000" + std::to_string(t) +
                 ",9," + user] += each;
        expected["[[event:83]];CN=Clerk,CN=A**CN=B,," + std::to_string(t)] += each;
        expected["[[event:131]];" + path + "," + std::to_string(5000 + t) + ",att" +
                 std::to_string(t) + ",out," + user] += each;
        expected["[[event:224]];" + std::to_string(t) + ",mx,,25,EHLO," + std::to_string(t)] +=
            each;
    }

    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the thread runs. The rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            const DBHANDLE db = databases[t];
            for (int i = 0; i < kEventsPerThread; ++i) {
                STATUS s = 0;
                switch (i % kKinds) {
                    case 0:
                        s = FireEvent(nullptr, 2, 0, db);
                        break;
                    case 1:
                        s = FireEvent(nullptr, 69, 0);
                        break;
                    case 2:
                        s = FireEvent(nullptr, 5, 0, db, static_cast<unsigned>(t), 7u);
                        break;
                    case 3:
                        s = FireEvent(nullptr, 24, 0, db, tables[t]);
                        break;
                    case 4:
                        s = FireEvent(nullptr, 136, 0, db, backup, 1u, static_cast<unsigned>(t),
                                      9u);
                        break;
                    case 5:
                        s = FireEvent(nullptr, 83, 0, mailNote, 0u, static_cast<unsigned>(t));
                        break;
                    case 6:
                        s = FireEvent(nullptr, 131, 0, notes[t], 7u, 3u, "out");
                        break;
                    default: {
                        // The null text is expected as an empty field: thread 3 gives
                        // 3,mx,,25,EHLO,3.
                        const char *none = nullptr;
                        s = FireEvent(nullptr, 224, 0, static_cast<unsigned>(t), "mx", none, 25u,
                                      "EHLO", static_cast<unsigned>(t));
                        break;
                    }
                }
                // A wrong answer is counted and the loop goes on, so the number of events fired
                // stays the same.
                if (s != 725) ++wrongAnswers;
            }
        });
    }
    for (std::thread &thread : threads) thread.join();

    EXPECT_EQ(wrongAnswers.load(), 0);
    std::map<std::string, int> received;
    // Arrival order across threads is not fixed, so texts are counted; a lost, doubled or garbled
    // message still changes the map.
    for (const std::string &message : TakeMessages()) ++received[message];
    EXPECT_EQ(received, expected);
    EXPECT_EQ(StandinOpenQueueHandles(), 0u);
}

TEST_F(ConcurrentDispatchTest, NotificationsArriveWhileRowsAreStillBeingRegistered) {
    std::atomic<bool> registering{true};
    std::atomic<bool> notifying{false};
    std::atomic<int> sent{0};
    std::thread notifier([&] {
        while (registering.load()) {
            DWORD called = 0;
            FireEvent(&called, 69, 0);
            sent += static_cast<int>(called);
            notifying = true;
        }
    });
    // Registration starts only once the notifier is under way, so that its calls meet the
    // table while rows are being registered, on a loaded machine too.
    while (!notifying.load()) std::this_thread::yield();
    EXPECT_EQ(mainEntryPoint(), NOERROR);
    registering = false;
    notifier.join();

    EXPECT_EQ(StandinRegistrationCount(), kHookTableRowCount);
    const std::vector<std::string> messages = TakeMessages();
    EXPECT_EQ(static_cast<int>(messages.size()), sent.load());
    EXPECT_TRUE(std::all_of(messages.begin(), messages.end(),
                            [](const std::string &m) { return m == "[[event:69]];"; }));
}

}  // namespace
