// Injected faults: which call fails, that a failing call does nothing else, and that
// every call is counted, failed ones included.
#include <cstring>
#include <functional>
#include <vector>

#include "HostTest.h"

namespace {

// Arms failures in the host, repeats calls and compares their statuses, outputs and counters. A
// positive position picks one call counted from the moment of arming, while 0 hits each call until
// the faults are cleared. The tests use this status for injected failures, so these can be told
// apart from the host's own refusals, such as a bad handle. One test covers an open that succeeds
// but yields handle 0, another failures tied to a single database.
constexpr STATUS kFault = 0x1234;

class Faults : public HostTest {};

// Runs `calls` calls of the function and gives the status of each.
std::vector<STATUS> Statuses(int calls, const std::function<STATUS()> &call) {
    std::vector<STATUS> out;
    for (int i = 0; i < calls; ++i) out.push_back(call());
    return out;
}

// Puts each listed function through the same sequence. The queue, database, note and open handle
// made first let the calls succeed when no fault is armed.
TEST_F(Faults, NthAndEveryCallOfEachStatusFunction) {
    StandinCreateQueue("Q", 100);
    const DBHANDLE db = StandinAddDatabase("a.nsf", "u");
    const NOTEHANDLE note = StandinAddNote(db, 1);
    StandinSetTextItem(note, "From", "x");
    MQHANDLE put = 0;
    ASSERT_EQ(MQOpen("Q", 0, &put), 0);
    char buffer[256];
    struct Case {
        StandinCall call;
        std::function<STATUS()> run;
    };
    const Case cases[] = {
        {STANDIN_CALL_EMCreateRecursionID,
         [] {
             WORD id;
             return EMCreateRecursionID(&id);
         }},
        {STANDIN_CALL_EMRegister,
         [] {
             HEMREGISTRATION h;
             return EMRegister(
                 1, EM_REG_AFTER, [](EMRECORD *) -> STATUS { return 0; }, 1, &h);
         }},
        {STANDIN_CALL_MQOpen,
         [] {
             MQHANDLE q = 0;
             STATUS s = MQOpen("Q", 0, &q);
             // Closes what it opened, so the repeated runs do not pile up open handles.
             if (s == 0) MQClose(q, 0);
             return s;
         }},
        {STANDIN_CALL_MQPut, [&] { return MQPut(put, 0, "m", 1, 0); }},
        {STANDIN_CALL_NSFDbPathGet, [&] { return NSFDbPathGet(db, buffer, nullptr); }},
        {STANDIN_CALL_NSFDbUserNameGet, [&] { return NSFDbUserNameGet(db, buffer, 256); }},
        {STANDIN_CALL_NSFItemInfo,
         [&] { return NSFItemInfo(note, "From", 4, nullptr, nullptr, nullptr, nullptr); }},
        {STANDIN_CALL_ConvertTIMEDATEToText,
         [&] {
             TIMEDATE t{{1, 2}};
             WORD n;
             return ConvertTIMEDATEToText(nullptr, nullptr, &t, buffer, 80, &n);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        // Counts are compared with a starting value, because the set-up has already called some
        // functions: MQOpen begins at 1.
        const DWORD before = StandinCallCount(c.call);
        const DWORD injectedBefore = StandinInjectedFailureCount(c.call);
        c.run();  // counts from here: the next call is the first
        StandinFailCall(c.call, 2, kFault);
        // Both armed positions stay in force together; the second does not replace the first, so
        // calls 2 and 4 fail with different statuses.
        StandinFailCall(c.call, 4, kFault + 1);
        EXPECT_EQ(Statuses(5, c.run), (std::vector<STATUS>{0, kFault, 0, kFault + 1, 0}));
        StandinFailCall(c.call, 0, kFault);
        EXPECT_EQ(Statuses(3, c.run), (std::vector<STATUS>{kFault, kFault, kFault}));
        StandinClearFaults();
        EXPECT_EQ(c.run(), 0);
        // One call before arming, five with single faults, three with the lasting fault and one
        // after clearing make 10. Two and three of them failed by injection, which makes 5.
        EXPECT_EQ(StandinCallCount(c.call), before + 10);
        EXPECT_EQ(StandinInjectedFailureCount(c.call), injectedBefore + 5);
    }
}

TEST_F(Faults, FailingCallsWriteNothingAndChangeNothing) {
    StandinCreateQueue("Q", 10);
    const DBHANDLE db = StandinAddDatabase("a.nsf", "u");
    StandinFailCall(STANDIN_CALL_NSFDbPathGet, 1, kFault);
    StandinFailCall(STANDIN_CALL_MQOpen, 1, kFault);
    StandinFailCall(STANDIN_CALL_EMRegister, 1, kFault);
    StandinFailCall(STANDIN_CALL_EMCreateRecursionID, 1, kFault);

    char path[256];
    // The outputs in this test start with a marker, 'x' or 77, so finding it unchanged shows that
    // the failing call did not write there.
    std::memset(path, 'x', sizeof path);
    EXPECT_EQ(NSFDbPathGet(db, path, nullptr), kFault);
    EXPECT_EQ(path[0], 'x');
    MQHANDLE q = 77;
    EXPECT_EQ(MQOpen("Q", 0, &q), kFault);
    EXPECT_EQ(q, 77u);
    // The failed open leaves no handle behind that nobody could close.
    EXPECT_EQ(StandinOpenQueueHandles(), 0u);
    HEMREGISTRATION h = 77;
    EXPECT_EQ(EMRegister(
                  1, EM_REG_AFTER, [](EMRECORD *) -> STATUS { return 0; }, 1, &h),
              kFault);
    EXPECT_EQ(h, 77u);
    EXPECT_EQ(StandinRegistrationCount(), 0u);
    WORD id = 77;
    EXPECT_EQ(EMCreateRecursionID(&id), kFault);
    EXPECT_EQ(id, 77);
}

TEST_F(Faults, ZeroHandleOnOpenSucceedsWithoutAHandle) {
    StandinCreateQueue("Q", 10);
    StandinZeroHandleOnOpen(2);
    const auto open = [] {
        // Starts at 99, so a result of 0 must have been written by the call.
        MQHANDLE q = 99;
        EXPECT_EQ(MQOpen("Q", 0, &q), 0);
        return q;
    };
    EXPECT_NE(open(), 0u);
    EXPECT_EQ(open(), 0u);
    EXPECT_NE(open(), 0u);
    // Three opens succeeded, but the one that gave 0 is not counted as an open handle.
    EXPECT_EQ(StandinOpenQueueHandles(), 2u);
    StandinZeroHandleOnOpen(0);
    EXPECT_EQ(open(), 0u);
    EXPECT_EQ(open(), 0u);
    // Clearing the faults also ends the zero-handle setting.
    StandinClearFaults();
    EXPECT_NE(open(), 0u);
}

TEST_F(Faults, DatabaseFailuresAndUnknownHandles) {
    const DBHANDLE db = StandinAddDatabase("a.nsf", "u");
    const NOTEHANDLE note = StandinAddNote(db, 1);
    char buffer[256];
    // The first status belongs to the path call and the second to the user name call, with 0
    // letting that call work. The later setting replaces both.
    StandinSetDatabaseFailures(db, 0, kFault);
    EXPECT_EQ(NSFDbPathGet(db, buffer, nullptr), 0);
    EXPECT_EQ(NSFDbUserNameGet(db, buffer, sizeof buffer), kFault);
    StandinSetDatabaseFailures(db, kFault, 0);
    EXPECT_EQ(NSFDbPathGet(db, buffer, nullptr), kFault);
    EXPECT_EQ(NSFDbUserNameGet(db, buffer, sizeof buffer), 0);
    // A handle of another kind, or none, is no database.
    EXPECT_EQ(NSFDbPathGet(note, buffer, nullptr), STANDIN_ERR_BAD_HANDLE);
    EXPECT_EQ(NSFDbPathGet(0, buffer, nullptr), STANDIN_ERR_BAD_HANDLE);
    EXPECT_EQ(NSFDbUserNameGet(note, buffer, sizeof buffer), STANDIN_ERR_BAD_HANDLE);
}

TEST_F(Faults, ResetClearsCountsFaultsAndModel) {
    StandinCreateQueue("Q", 10);
    const DBHANDLE db = StandinAddDatabase("a.nsf", "u");
    StandinFailCall(STANDIN_CALL_MQOpen, 0, kFault);
    MQHANDLE q = 0;
    EXPECT_EQ(MQOpen("Q", 0, &q), kFault);
    StandinReset();
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen), 0u);
    EXPECT_EQ(StandinInjectedFailureCount(STANDIN_CALL_MQOpen), 0u);
    // The status proves two things at once: kFault would mean the lasting fault survived the
    // reset, and 0 would mean the queue did.
    EXPECT_EQ(MQOpen("Q", 0, &q), STANDIN_ERR_NO_SUCH_QUEUE);
    StandinCreateQueue("Q", 10);
    EXPECT_EQ(MQOpen("Q", 0, &q), 0);
    char path[256];
    // The handle was valid before the reset, so its refusal shows that the databases are gone too.
    EXPECT_EQ(NSFDbPathGet(db, path, nullptr), STANDIN_ERR_BAD_HANDLE);
}

}  // namespace
