// The Windows build's console line "LOADING": written for every notification whose status
// is 0, before the table is searched, whatever becomes of the event afterwards; and for no
// call without a record.
#include <map>
#include <string>
#include <vector>

#include "EmBridgeDllTest.h"
#include "EventRecord.h"
#include "HookTableEventIds.h"
#include "HostCallCounts.h"

namespace {

struct NotificationCase {
    const char *what;
    unsigned eventId;
    unsigned status;
    bool withDatabase;  // otherwise the database handle is 0
    std::vector<std::string> journal;
};

void PrintTo(const NotificationCase &c, std::ostream *os) {
    *os << c.what;
}

class LoadingLineTest : public EmBridgeDllTest,
                        public ::testing::WithParamInterface<NotificationCase> {};

TEST_P(LoadingLineTest, IsWrittenForEveryNotificationWithStatusZero) {
    ASSERT_EQ(mainEntryPoint(), NOERROR);
    ASSERT_EQ(StandinRegistrationCount(), kHookTableRowCount);
    EXPECT_TRUE(TakeJournalInOrder().empty()) << "no console line at load";

    const NotificationCase &c = GetParam();
    const DBHANDLE db =
        c.withDatabase ? StandinAddDatabase("apps\\orders.nsf", "CN=Admin/O=Org") : 0;
    // Called as the host calls it, also for an event without a row of the table.
    WithRecord([&](EMRECORD *record) { EXPECT_EQ(emHandlerProc(record), 725); }, c.eventId,
               c.status, db);
    EXPECT_EQ(TakeJournalInOrder(), c.journal);
}

const std::string kLoading = "console: LOADING";

INSTANTIATE_TEST_SUITE_P(
    Notifications, LoadingLineTest,
    ::testing::Values(
        NotificationCase{
            "sent", 2, 0, true, {kLoading, "MQ$KIVO: [[event:2]];apps\\orders.nsf,CN=Admin/O=Org"}},
        NotificationCase{"header alone", 69, 0, false, {kLoading, "MQ$KIVO: [[event:69]];"}},
        NotificationCase{"refused by its extractor", 2, 0, false, {kLoading}},
        NotificationCase{"event without a row", 9, 0, true, {kLoading}},
        NotificationCase{"failed operation", 2, 0x0103, true, {}},
        NotificationCase{"failed operation without a row", 9, 1, true, {}}));

using NullRecordTest = EmBridgeDllTest;

// Nothing to read, so nothing is written or called either: the record is tested before the line.
TEST_F(NullRecordTest, IsAnsweredWithoutALineOrAHostCall) {
    ASSERT_EQ(mainEntryPoint(), NOERROR);
    TakeJournalInOrder();
    const HostCallCounts before;
    EXPECT_EQ(emHandlerProc(nullptr), 725);
    EXPECT_EQ(HostCallCounts().since(before), (std::map<StandinCall, DWORD>{}));
    EXPECT_TRUE(TakeJournalInOrder().empty());
}

}  // namespace
