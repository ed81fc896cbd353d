// Note opens and updates, called by the host through the vector the add-in filled: the
// hook event message each one sends, and the notifications that send nothing.
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DbHookTest.h"

namespace {

enum class Hook { Open, Update };

struct NoteCall {
    Hook hook;
    const char *user;  // may be null
    const char *path;
    NOTEID noteId;
    bool hasFlags;  // false: an update with a null flags pointer
    WORD flags;
};

struct MessageCase {
    const char *name;
    NoteCall call;
    std::string message;
};

void PrintTo(const MessageCase &c, std::ostream *os) {
    *os << c.name;
}

class NoteEventTest : public DbHookTest {
protected:
    void SetUp() override {
        DbHookTest::SetUp();
        install();
    }

    STATUS callHook(const NoteCall &call, DBHANDLE hDb, NOTEHANDLE hNote) {
        if (call.hook == Hook::Open) {
            return StandinCallNoteOpen(call.user, hDb, call.noteId, hNote, call.flags);
        }
        WORD flags = call.flags;
        STATUS status = StandinCallNoteUpdate(call.user, hDb, call.noteId, hNote,
                                              call.hasFlags ? &flags : nullptr);
        EXPECT_EQ(flags, call.flags) << "the update flags are only read";
        return status;
    }

    // The note in its database, both open in the host, and the host's call of the hook.
    STATUS call(const NoteCall &c) {
        DBHANDLE hDb = StandinAddDatabase(c.path, "CN=Owner/O=Org");
        NOTEHANDLE hNote = StandinAddNote(hDb, c.noteId);
        return callHook(c, hDb, hNote);
    }

    void expectNothingSent() {
        HostJournal journal = TakeHostJournal();
        EXPECT_TRUE(journal.messages.empty());
        EXPECT_TRUE(journal.console.empty());
        EXPECT_EQ(StandinQueueCount(kKivoQueue), 0u);
        EXPECT_EQ(StandinOpenQueueHandles(), 0u);
    }
};

class NoteMessageTest : public NoteEventTest, public ::testing::WithParamInterface<MessageCase> {};

}  // namespace

TEST_P(NoteMessageTest, SendsOneHookEventMessage) {
    EXPECT_EQ(call(GetParam().call), NOERROR);
    HostJournal journal = TakeHostJournal();
    // The journal holds exactly the bytes put, so a terminator would show as a character.
    EXPECT_EQ(journal.messages, std::vector<std::string>{GetParam().message});
    EXPECT_TRUE(journal.console.empty());
    EXPECT_EQ(StandinOpenQueueHandles(), 0u);
}

namespace {
const std::string kLongUser(100, 'u');
const std::string kLongPath(120, 'p');  // with kLongUser: a message of exactly 255 characters
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Notifications, NoteMessageTest,
    ::testing::Values(
        MessageCase{"Open",
                    {Hook::Open, "Reader", "apps/orders.nsf", 0x8f6, true, 0},
                    "[[dbhookevent:501]];Reader,apps/orders.nsf,8f6,0"},
        MessageCase{"OpenFlagsZeroExtended",
                    {Hook::Open, "Reader", "a.nsf", 0x10, true, 0x8000},
                    "[[dbhookevent:501]];Reader,a.nsf,10,8000"},
        MessageCase{"OpenLowerCaseHex",
                    {Hook::Open, "Reader", "a.nsf", 0xABCDEF12u, true, 0xFFFF},
                    "[[dbhookevent:501]];Reader,a.nsf,abcdef12,ffff"},
        MessageCase{"NoteIdZero",
                    {Hook::Open, "Reader", "a.nsf", 0, true, 0x20},
                    "[[dbhookevent:501]];Reader,a.nsf,0,20"},
        MessageCase{"Update",
                    {Hook::Update, "CN=Ed/O=Org", "mail/ed.nsf", 0x2a, true, 0x8001},
                    "[[dbhookevent:500]];CN=Ed/O=Org,mail/ed.nsf,2a,8001"},
        MessageCase{"UpdateWithoutFlags",
                    {Hook::Update, "Ed", "mail/ed.nsf", 0x2a, false, 0},
                    "[[dbhookevent:500]];Ed,mail/ed.nsf,2a,0"},
        // Texts go as the host gave them: the Kivo task then sees more than four fields.
        MessageCase{"CommasUnchanged",
                    {Hook::Open, "Doe, John", "a,b.nsf", 1, true, 0},
                    "[[dbhookevent:501]];Doe, John,a,b.nsf,1,0"},
        MessageCase{"NullUserIsAnEmptyField",
                    {Hook::Update, nullptr, "a.nsf", 7, true, 1},
                    "[[dbhookevent:500]];,a.nsf,7,1"},
        MessageCase{"LongestMessage",
                    {Hook::Open, kLongUser.c_str(), kLongPath.c_str(), 0xffffffffu, true, 0xffff},
                    "[[dbhookevent:501]];" + kLongUser + "," + kLongPath + ",ffffffff,ffff"}),
    [](const ::testing::TestParamInfo<MessageCase> &info) { return std::string(info.param.name); });

// A message of 255 characters is sent; one character more is dropped whole, whichever piece
// makes it (a cut one would reach the Kivo task with a wrong note ID or flags field), before
// a queue is opened.
TEST_F(NoteEventTest, SendsTheLongestMessageAndDropsOneCharacterMore) {
    struct Edge {
        const char *name;
        size_t userLength;
        size_t pathLength;
        NOTEID noteId;
        WORD flags;
        bool sent;
    };
    // 20 characters of header, 3 commas, 7 and 3 hexadecimal digits: 222 for user and path.
    const Edge edges[] = {
        {"255 characters", 100, 122, 0x0fffffffu, 0xfff, true},
        {"user one longer", 101, 122, 0x0fffffffu, 0xfff, false},
        {"path one longer", 100, 123, 0x0fffffffu, 0xfff, false},
        {"note ID one digit longer", 100, 122, 0x10000000u, 0xfff, false},
        {"flags one digit longer", 100, 122, 0x0fffffffu, 0x1000, false},
    };
    for (const Hook hook : {Hook::Open, Hook::Update}) {
        for (const Edge &edge : edges) {
            SCOPED_TRACE(std::string(edge.name) + (hook == Hook::Open ? ", open" : ", update"));
            const std::string user(edge.userLength, 'u');
            const std::string path(edge.pathLength, 'p');
            EXPECT_EQ(call({hook, user.c_str(), path.c_str(), edge.noteId, true, edge.flags}),
                      NOERROR);
            const std::vector<std::string> messages = TakeHostJournal().messages;
            if (edge.sent) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].size(), 255u);
            } else {
                EXPECT_TRUE(messages.empty());
            }
        }
    }
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen), 2u);
}

// Texts far longer than a message: dropped, and no queue opened.
TEST_F(NoteEventTest, DropsATextThatDoesNotFitItsBuffer) {
    const std::string path255(255, 'p');
    const std::string huge(1000, 'u');
    const NoteCall calls[] = {
        {Hook::Open, "Reader", path255.c_str(), 1, true, 0},
        {Hook::Update, huge.c_str(), "a.nsf", 1, true, 0},
    };
    for (const NoteCall &c : calls) {
        EXPECT_EQ(call(c), NOERROR);
        expectNothingSent();
    }
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen), 0u);
}

// The notifications that send nothing: the hook still returns 0, no queue handle is left
// open, and a queue is closed exactly when it was opened.
TEST_F(NoteEventTest, SendsNothingWhenTheEventOrItsDeliveryFails) {
    struct FailureCase {
        const char *name;
        // Prepares the host for the database and note; may replace either handle.
        std::function<void(DBHANDLE &hDb, NOTEHANDLE &hNote)> prepare;
        DWORD closes;  // MQClose calls per notification
    };
    const FailureCase cases[] = {
        {"zero note handle", [](DBHANDLE &, NOTEHANDLE &hNote) { hNote = 0; }, 0},
        {"zero database handle", [](DBHANDLE &hDb, NOTEHANDLE &) { hDb = 0; }, 0},
        {"path lookup fails",
         [](DBHANDLE &hDb, NOTEHANDLE &) { StandinSetDatabaseFailures(hDb, 0x0103, 0); }, 0},
        {"no queue", [](DBHANDLE &, NOTEHANDLE &) { StandinDeleteQueue(kKivoQueue); }, 0},
        {"open fails",
         [](DBHANDLE &, NOTEHANDLE &) { StandinFailCall(STANDIN_CALL_MQOpen, 0, 0x0222); }, 0},
        {"open gives a zero handle", [](DBHANDLE &, NOTEHANDLE &) { StandinZeroHandleOnOpen(0); },
         0},
        {"put fails",
         [](DBHANDLE &, NOTEHANDLE &) {
             StandinFailCall(STANDIN_CALL_MQPut, 0, STANDIN_ERR_QUEUE_FULL);
         },
         1},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        StandinReset();
        ASSERT_EQ(StandinCreateQueue(kKivoQueue, 100), NOERROR);
        install();
        DBHANDLE hDb = StandinAddDatabase("apps/orders.nsf", "CN=Owner/O=Org");
        NOTEHANDLE hNote = StandinAddNote(hDb, 0x8f6);
        c.prepare(hDb, hNote);
        WORD flags = 3;
        EXPECT_EQ(StandinCallNoteOpen("Reader", hDb, 0x8f6, hNote, 0), NOERROR);
        EXPECT_EQ(StandinCallNoteUpdate("Reader", hDb, 0x8f6, hNote, &flags), NOERROR);
        expectNothingSent();
        EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQClose), 2 * c.closes);
    }
}

// The host calls the hooks on several threads at once; each call has its own buffers and
// its own queue handle.
TEST_F(NoteEventTest, ConcurrentNotificationsEachSendTheirOwnMessage) {
    constexpr int kThreads = 8;
    constexpr int kCallsPerThread = 200;
    DBHANDLE hDb = StandinAddDatabase("apps/orders.nsf", nullptr);
    NOTEHANDLE hNote = StandinAddNote(hDb, 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, hDb, hNote] {
            const std::string user = "user" + std::to_string(t);
            for (int i = 0; i < kCallsPerThread; ++i) {
                WORD flags = static_cast<WORD>(i);
                if (i % 2 == 0) {
                    StandinCallNoteOpen(user.c_str(), hDb, static_cast<NOTEID>(i), hNote, flags);
                } else {
                    StandinCallNoteUpdate(user.c_str(), hDb, static_cast<NOTEID>(i), hNote, &flags);
                }
            }
        });
    }
    for (std::thread &thread : threads) thread.join();

    std::multiset<std::string> expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kCallsPerThread; ++i) {
            char message[128];
            snprintf(message, sizeof message, "[[dbhookevent:%d]];user%d,apps/orders.nsf,%x,%x",
                     i % 2 == 0 ? 501 : 500, t, i, i);
            expected.insert(message);
        }
    }
    std::vector<std::string> messages = TakeHostJournal().messages;
    EXPECT_EQ(std::multiset<std::string>(messages.begin(), messages.end()), expected);
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen),
              static_cast<DWORD>(kThreads * kCallsPerThread));
    EXPECT_EQ(StandinOpenQueueHandles(), 0u);
}
