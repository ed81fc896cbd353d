// Both add-ins under load: sixteen host threads fire events of every family and call the
// note hooks, while another thread deletes and recreates "MQ$KIVO" and turns a path lookup
// fault on and off. Every message that arrives is exactly the one its call describes, and
// every call that should send is accounted for: its message arrived, the host dropped it
// for want of a queue, or the host failed its one path lookup on purpose. Run under TSan
// too; the number of calls is fixed, so what is checked does not depend on timing.
#include <gtest/gtest.h>

#include <stdio.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "EmBridgeTest.h"

#if defined(KIVO_DBHOOK_PATH)

struct dbhookvec;

namespace {

constexpr int kThreads = 16;
constexpr int kCallsPerThread = 2500;
// Each phase of the disturbing thread lasts until this many calls more have returned: more
// than the calls that can be under way when it begins, so some begin and end inside it.
constexpr int kCallsPerPhase = 4 * kThreads;
constexpr STATUS kLookupFault = 0x0103;

// What one thread's calls name in the host.
struct ThreadWorld {
    std::string path;
    std::string user;
    DBHANDLE db = 0;
    NOTEHANDLE note = 0;
    NOTEHANDLE otherNote = 0;
    NOTEHANDLE mail = 0;
    DHANDLE table = 0;  // one each: a scan belongs to its table
};

struct SharedWorld {
    DBHANDLE backup = 0;
    std::vector<ThreadWorld> threads;
};

// One call of the mix: it makes the call with a value unique to it, and gives the message
// it must send, or "" for a call that sends nothing. `answer` is what the host got back.
struct CallKind {
    const char *name;
    // 725 from the extension-manager add-in, 0 from a note hook.
    STATUS answer;
    std::string (*call)(const SharedWorld &w, const ThreadWorld &t, int thread, DWORD v,
                        STATUS &answer);
};

using S = const SharedWorld &;
using T = const ThreadWorld &;

// Short for the table's lines.
std::string Ev(unsigned eventId, const std::string &fields) {
    return EventMessage(eventId, fields);
}

std::string Hex(DWORD value) {
    char text[9];
    snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return text;
}

std::string TimeText(DWORD first, DWORD second) {
    char text[sizeof "TD:00000000:00000000"];
    snprintf(text, sizeof text, "TD:%08X:%08X", static_cast<unsigned>(first),
             static_cast<unsigned>(second));
    return text;
}

const DWORD kFound = 12;

const CallKind kKinds[] = {
    {"database only", 725,
     [](S, T t, int, DWORD, STATUS &a) {
         a = FireEvent(nullptr, 2, 0, t.db);
         return Ev(2, t.path + "," + t.user);
     }},
    {"refused before any lookup", 725,
     [](S, T, int, DWORD, STATUS &a) {
         a = FireEvent(nullptr, 2, 0, 0u);
         return std::string();
     }},
    {"lifecycle", 725,
     [](S, T, int, DWORD v, STATUS &a) {
         const std::string path = "new" + std::to_string(v) + ".nsf";
         a = FireEvent(nullptr, 3, 0, path.c_str(), v, 2u);
         return Ev(3, path + "," + std::to_string(v & 0xFFFF) + ",true");
     }},
    {"ID list", 725,
     [](S, T t, int thread, DWORD, STATUS &a) {
         a = FireEvent(nullptr, 24, 0, t.db, t.table);
         return Ev(24, t.path + "," + std::to_string(thread) + ":100:-2147483648," + t.user);
     }},
    {"copy with time", 725,
     [](S w, T t, int, DWORD v, STATUS &a) {
         a = FireEvent(nullptr, 136, 0, t.db, w.backup, 1u, v, 9u);
         return Ev(136, t.path + ",backup.nsf," + TimeText(1, v) + ",9," + t.user);
     }},
    {"note lock", 725,
     [](S, T t, int, DWORD v, STATUS &a) {
         a = FireEvent(nullptr, 256, 0, t.db, v, 0xFFFFFFFFu);
         return Ev(256, t.path + "," + std::to_string(v) + ",-1," + t.user);
     }},
    {"note open", 725,
     [](S, T t, int, DWORD v, STATUS &a) {
         a = FireEvent(nullptr, 5, 0, t.db, v, 0x10007u);
         return Ev(5, t.path + "," + std::to_string(v) + ",7," + t.user);
     }},
    {"note update", 725,
     [](S, T t, int thread, DWORD, STATUS &a) {
         a = FireEvent(nullptr, 47, 0, t.note, 4u);
         return Ev(47, t.path + "," + std::to_string(5000 + thread) + ",4," + t.user);
     }},
    {"note by UNID", 725,
     [](S, T t, int, DWORD v, STATUS &a) {
         const DWORD unid[4] = {v, 1, 2, 3};
         a = FireEvent(nullptr, 10, 0, t.db, unid, 1u);
         return Ev(10, t.path + "," + std::to_string(v) + ",1,2,3,1," + t.user);
     }},
    {"folder", 725,
     [](S w, T t, int, DWORD v, STATUS &a) {
         a = FireEvent(nullptr, 209, 0, t.db, w.backup, v, 2u, 0u, 3u);
         return Ev(209, t.path + ",backup.nsf," + std::to_string(v) + ",2,3," + t.user);
     }},
    {"attachment", 725,
     [](S, T t, int thread, DWORD v, STATUS &a) {
         const std::string file = "out" + std::to_string(v);
         a = FireEvent(nullptr, 131, 0, t.note, 7u, 3u, file.c_str());
         return Ev(131, t.path + "," + std::to_string(5000 + thread) + ",att" +
                            std::to_string(thread) + "," + file + "," + t.user);
     }},
    {"full-text search", 725,
     [](S, T t, int, DWORD v, STATUS &a) {
         const std::string query = "q" + std::to_string(v);
         a = FireEvent(nullptr, 13, 0, t.db, 0u, 0u, query.c_str(), v, 50u, 0u, &kFound);
         return Ev(13, t.path + "," + query + "," + std::to_string(v) + ",50,12," + t.user);
     }},
    {"view", 725,
     [](S w, T t, int, DWORD v, STATUS &a) {
         a = FireEvent(nullptr, 50, 0, t.db, w.backup, v, 1u);
         return Ev(50, t.path + ",backup.nsf," + std::to_string(v) + ",1," + t.user);
     }},
    {"administration request", 725,
     [](S, T t, int thread, DWORD, STATUS &a) {
         a = FireEvent(nullptr, 124, 0, t.note, t.otherNote);
         return Ev(124, t.path + "," + std::to_string(5000 + thread) + "," +
                            std::to_string(6000 + thread) + "," + t.user);
     }},
    {"mail", 725,
     [](S, T t, int thread, DWORD v, STATUS &a) {
         // Reads no database path, so the lookup fault never refuses it.
         a = FireEvent(nullptr, 83, 0, t.mail, 0u, v);
         return Ev(83, "CN=Clerk" + std::to_string(thread) + ",CN=A**CN=B,," +
                           std::to_string(v & 0xFFFF));
     }},
    {"SMTP connection", 725,
     [](S, T, int thread, DWORD v, STATUS &a) {
         const char *none = nullptr;
         a = FireEvent(nullptr, 224, 0, v, "mx", none, 25u, "EHLO", static_cast<unsigned>(thread));
         return Ev(224, std::to_string(v) + ",mx,,25,EHLO," + std::to_string(thread));
     }},
    {"SMTP message", 725,
     [](S, T t, int thread, DWORD v, STATUS &a) {
         a = FireEvent(nullptr, 226, 0, v, t.note, "queued", 9u);
         return Ev(226, std::to_string(v) + "," + t.path + "," + std::to_string(5000 + thread) +
                            ",queued,9," + t.user);
     }},
    {"fieldless", 725,
     [](S, T, int, DWORD, STATUS &a) {
         a = FireEvent(nullptr, 69, 0);
         return Ev(69, "");
     }},
    {"hook: note opened", 0,
     [](S, T t, int, DWORD v, STATUS &a) {
         const std::string user = "U" + std::to_string(v);
         a = StandinCallNoteOpen(user.c_str(), t.db, v, t.note, static_cast<WORD>(v));
         return "[[dbhookevent:501]];" + user + "," + t.path + "," + Hex(v) + "," + Hex(v & 0xFFFF);
     }},
    {"hook: note updated", 0,
     [](S, T t, int, DWORD v, STATUS &a) {
         const std::string user = "U" + std::to_string(v);
         WORD flags = static_cast<WORD>(v >> 1);
         a = StandinCallNoteUpdate(user.c_str(), t.db, v, t.note, &flags);
         return "[[dbhookevent:500]];" + user + "," + t.path + "," + Hex(v) + "," +
                Hex((v >> 1) & 0xFFFF);
     }},
};

constexpr int kKindCount = sizeof kKinds / sizeof kKinds[0];

class StressTest : public EmBridgeTest {
protected:
    void SetUp() override {
        EmBridgeTest::SetUp();
        if (HasFatalFailure()) return;
        start();
        ASSERT_TRUE(dbHook_.loaded()) << dbHook_.error();
        const auto mainEntryPoint = dbHook_.function<STATUS (*)(dbhookvec *)>("MainEntryPoint");
        ASSERT_NE(mainEntryPoint, nullptr);
        ASSERT_EQ(mainEntryPoint(reinterpret_cast<dbhookvec *>(StandinHookVector())), NOERROR);

        world_.backup = StandinAddDatabase("backup.nsf", "CN=Backup");
        for (int t = 0; t < kThreads; ++t) {
            ThreadWorld tw;
            tw.path = "db" + std::to_string(t) + ".nsf";
            tw.user = "CN=User" + std::to_string(t);
            tw.db = StandinAddDatabase(tw.path.c_str(), tw.user.c_str());
            tw.note = StandinAddNote(tw.db, static_cast<NOTEID>(5000 + t));
            tw.otherNote = StandinAddNote(tw.db, static_cast<NOTEID>(6000 + t));
            StandinSetItemAtBlock(tw.note, 7, 3, ("att" + std::to_string(t)).c_str());
            tw.mail = StandinAddNote(tw.db, 9);
            StandinSetTextItem(tw.mail, "From", ("CN=Clerk" + std::to_string(t)).c_str());
            StandinAddTextListEntry(tw.mail, "SendTo", "CN=A");
            StandinAddTextListEntry(tw.mail, "SendTo", "CN=B");
            const NOTEID ids[] = {static_cast<NOTEID>(t), 100, 0x80000000u};
            tw.table = StandinAddIdTable(ids, 3);
            world_.threads.push_back(tw);
        }
    }

    AddinLibrary dbHook_{KIVO_DBHOOK_PATH};
    SharedWorld world_;
};

TEST_F(StressTest, EveryCallThatShouldSendIsDeliveredOrAccountedFor) {
    std::atomic<int> returned{0};
    std::atomic<int> workersRunning{kThreads};
    std::atomic<int> wrongAnswers{0};
    std::atomic<int> cycles{0};
    std::vector<std::map<std::string, int>> expectedByThread(kThreads);
    std::vector<int> shouldSendByThread(kThreads, 0);

    // Deletes and recreates the queue, then turns the path fault on and off, each for a
    // phase of calls, until the workers are done.
    std::thread disturber([&] {
        const auto phase = [&] {
            const int until = returned.load() + kCallsPerPhase;
            while (returned.load() < until && workersRunning.load() > 0) std::this_thread::yield();
        };
        while (workersRunning.load() > 0) {
            StandinDeleteQueue(kKivoQueue);
            phase();
            StandinCreateQueue(kKivoQueue, 1000000);
            phase();
            StandinFailCall(STANDIN_CALL_NSFDbPathGet, 0, kLookupFault);
            phase();
            StandinClearFaults();
            phase();
            ++cycles;
        }
    });

    std::vector<std::thread> workers;
    for (int thread = 0; thread < kThreads; ++thread) {
        workers.emplace_back([&, thread] {
            // A loaded machine may leave the disturber unscheduled while the workers make
            // their calls: they go on until it has been through every phase once.
            for (int i = 0; i < kCallsPerThread || cycles.load() == 0; ++i) {
                const DWORD v =
                    static_cast<DWORD>(thread * kCallsPerThread + i % kCallsPerThread + 1);
                STATUS answer = 0;
                const CallKind &kind = kKinds[(i + thread) % kKindCount];
                const std::string expected =
                    kind.call(world_, world_.threads[thread], thread, v, answer);
                if (answer != kind.answer) ++wrongAnswers;
                if (!expected.empty()) {
                    ++expectedByThread[thread][expected];
                    ++shouldSendByThread[thread];
                }
                ++returned;
            }
            --workersRunning;
        });
    }
    for (std::thread &worker : workers) worker.join();
    disturber.join();
    StandinClearFaults();

    EXPECT_EQ(wrongAnswers.load(), 0);
    std::map<std::string, int> expected;
    int shouldSend = 0;
    for (int thread = 0; thread < kThreads; ++thread) {
        for (const auto &entry : expectedByThread[thread]) expected[entry.first] += entry.second;
        shouldSend += shouldSendByThread[thread];
    }
    const HostJournal journal = TakeHostJournal();
    EXPECT_TRUE(journal.console.empty());
    int unexpected = 0;
    for (const std::string &message : journal.messages) {
        auto it = expected.find(message);
        if (it == expected.end() || it->second == 0) {
            if (++unexpected <= 5) {
                ADD_FAILURE() << "a message no call describes: " << message.substr(0, 200);
            }
            continue;
        }
        --it->second;
    }
    EXPECT_EQ(unexpected, 0);

    const int dropped = static_cast<int>(StandinDroppedMessageCount());
    const int failedLookups =
        static_cast<int>(StandinInjectedFailureCount(STANDIN_CALL_NSFDbPathGet));
    EXPECT_EQ(static_cast<int>(journal.messages.size()) + dropped + failedLookups, shouldSend)
        << journal.messages.size() << " messages, " << dropped << " dropped, " << failedLookups
        << " failed lookups";
    // Each phase saw calls begin and end inside it.
    EXPECT_GT(dropped, 0);
    EXPECT_GT(failedLookups, 0);
    EXPECT_EQ(StandinOpenQueueHandles(), 0u);
    RecordProperty("calls", returned.load());
    RecordProperty("shouldSend", shouldSend);
    RecordProperty("messages", static_cast<int>(journal.messages.size()));
    RecordProperty("dropped", dropped);
    RecordProperty("failedLookups", failedLookups);
}

}  // namespace

#endif
