// Notifications through the host: what EMHandlerProc answers, which notifications reach an
// extractor, and what reaches the queue when delivery fails.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EmBridgeTest.h"
#include "EventRecord.h"
#include "HostCallCounts.h"

namespace {

class DispatchTest : public EmBridgeTest {
protected:
    void SetUp() override {
        EmBridgeTest::SetUp();
        start();
        db_ = StandinAddDatabase("apps\\orders.nsf", "CN=Admin/O=Org");
    }
    DBHANDLE db_ = 0;
};

TEST_F(DispatchTest, EventsWithoutFieldsSendTheHeaderAlone) {
    EXPECT_EQ(FireEvent(nullptr, 69, 0), 725);
    EXPECT_EQ(FireEvent(nullptr, 90, 0), 725);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"[[event:69]];", "[[event:90]];"}));
}

// A host that calls without a record gets the same answer, and nothing is read or called.
TEST_F(DispatchTest, NullRecordIsAnsweredAndCallsNothing) {
    const HostCallCounts before;
    EXPECT_EQ(emHandlerProc(nullptr), 725);
    EXPECT_EQ(HostCallCounts().since(before), (std::map<StandinCall, DWORD>{}));
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DispatchTest, FailedOperationIsAnsweredWithoutLookingAtIt) {
    DWORD called = 0;
    EXPECT_EQ(FireEvent(&called, 69, 1), 725);
    EXPECT_EQ(FireEvent(&called, 2, 0x8001, db_), 725);
    EXPECT_EQ(called, 1u);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFDbPathGet), 0u);
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQOpen), 0u);
}

TEST_F(DispatchTest, EventWithoutRowIsAnsweredAndNotRead) {
    // 0 is the id of the table's terminator row, which has no extractor.
    for (unsigned eventId : {0u, 9u, 11u, 258u, 65535u}) {
        WithRecord([&](EMRECORD *record) { EXPECT_EQ(emHandlerProc(record), 725) << eventId; },
                   eventId, 0, db_);
    }
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFDbPathGet), 0u);
}

TEST_F(DispatchTest, EveryRowAnswersWithZeroArgumentsAndSendsOnlyItsOwnHeader) {
    for (DWORD i = 0; i < StandinRegistrationCount(); ++i) {
        WORD eventId = 0;
        ASSERT_TRUE(StandinRegistrationAt(i, &eventId, nullptr, nullptr, nullptr, nullptr));
        // Pointer-sized zeros read as 0 and as null alike, whatever the argument kind.
        void *const z = nullptr;
        EXPECT_EQ(FireEvent(nullptr, eventId, 0, z, z, z, z, z, z, z, z, z, z), 725)
            << "event " << eventId;
        for (const std::string &message : TakeMessages()) {
            EXPECT_EQ(message.rfind(EventMessage(eventId, ""), 0), 0u) << message;
        }
    }
}

// Rows that share an extractor, or whose extractors are read by the same steps, send the
// same fields for the same arguments; only the header tells them apart.
TEST_F(DispatchTest, EventsSharingTheirReadingDifferOnlyInTheHeader) {
    const NOTEHANDLE note = StandinAddNote(db_, 2310);
    const DBHANDLE second = StandinAddDatabase("backup\\orders.nsf", "CN=Backup/O=Org");
    const DWORD pair[2] = {5, 6};
    struct Group {
        std::vector<unsigned> eventIds;
        std::function<STATUS(unsigned)> fire;
    };
    const Group groups[] = {
        {{1, 2}, [&](unsigned id) { return FireEvent(nullptr, id, 0, db_); }},
        {{5, 8}, [&](unsigned id) { return FireEvent(nullptr, id, 0, db_, 2310u, 0x10001u); }},
        {{23, 121},
         [&](unsigned id) { return FireEvent(nullptr, id, 0, "a.nsf", 0x10003u, pair); }},
        {{47, 102, 164}, [&](unsigned id) { return FireEvent(nullptr, id, 0, note, 0x10004u); }},
        {{139, 140},
         [&](unsigned id) { return FireEvent(nullptr, id, 0, db_, second, "tmpl", 6u); }},
        {{256, 257}, [&](unsigned id) { return FireEvent(nullptr, id, 0, db_, 1u, 0x80000000u); }},
    };
    for (const Group &group : groups) {
        std::vector<std::string> fields;
        for (unsigned eventId : group.eventIds) {
            ASSERT_EQ(group.fire(eventId), 725);
            const std::vector<std::string> messages = TakeMessages();
            ASSERT_EQ(messages.size(), 1u) << "event " << eventId;
            const std::string header = EventMessage(eventId, "");
            ASSERT_EQ(messages[0].rfind(header, 0), 0u) << messages[0];
            fields.push_back(messages[0].substr(header.size()));
        }
        for (const std::string &f : fields)
            EXPECT_EQ(f, fields[0]) << "group of " << group.eventIds[0];
    }
}

// Once a mail's message is past what one message carries, the delivery would drop it
// whatever follows, so the rest of its recipients are not read.
TEST_F(DispatchTest, MailTooLongForOneMessageIsNotSentAndStopsReading) {
    const NOTEHANDLE note = StandinAddNote(db_, 1);
    StandinSetTextItem(note, "From", "CN=Clerk/O=Org");
    const std::string recipient = "CN=Recipient/O=Org";  // 18 bytes and "**"
    for (int i = 0; i < 5000; ++i) StandinAddTextListEntry(note, "SendTo", recipient.c_str());
    EXPECT_EQ(FireEvent(nullptr, 83, 0, note, 0u, 0u), 725);
    EXPECT_TRUE(TakeMessages().empty());
    // "[[event:83]];CN=Clerk/O=Org," and k recipients are 26 + 20k bytes, past 65535 at 3276.
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFItemGetTextListEntry), 3276u);
}

// A mail stopped in its recipients reads not one entry of its copy list, whether the stop
// came at the last recipient (the loop ends by its count as well) or before it.
TEST_F(DispatchTest, MailStoppedInItsRecipientsReadsNoCopyRecipient) {
    const std::string recipient = "CN=Recipient/O=Org";  // as above: stopped at the 3276th
    for (int recipients : {3276, 5000}) {
        SCOPED_TRACE(recipients);
        const NOTEHANDLE note = StandinAddNote(db_, static_cast<NOTEID>(recipients));
        StandinSetTextItem(note, "From", "CN=Clerk/O=Org");
        for (int i = 0; i < recipients; ++i)
            StandinAddTextListEntry(note, "SendTo", recipient.c_str());
        StandinAddTextListEntry(note, "CopyTo", "CN=Audit/O=Org");
        StandinAddTextListEntry(note, "CopyTo", "CN=Boss/O=Org");
        const DWORD before = StandinCallCount(STANDIN_CALL_NSFItemGetTextListEntry);
        EXPECT_EQ(FireEvent(nullptr, 83, 0, note, 0u, 0u), 725);
        EXPECT_TRUE(TakeMessages().empty());
        EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFItemGetTextListEntry) - before, 3276u);
    }
}

struct DeliveryFault {
    const char *name;
    void (*arrange)();
};

void PrintTo(const DeliveryFault &f, std::ostream *os) {
    *os << f.name;
}

class DeliveryFailureTest : public DispatchTest,
                            public ::testing::WithParamInterface<DeliveryFault> {};

TEST_P(DeliveryFailureTest, LosesTheMessageAndLeavesNoQueueOpen) {
    GetParam().arrange();
    EXPECT_EQ(FireEvent(nullptr, 2, 0, db_), 725);
    EXPECT_EQ(FireEvent(nullptr, 69, 0), 725);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(StandinOpenQueueHandles(), 0u);
    if (StandinCallCount(STANDIN_CALL_MQPut) > 0) {
        EXPECT_EQ(StandinCallCount(STANDIN_CALL_MQClose), StandinCallCount(STANDIN_CALL_MQPut));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DeliveryFailureTest,
    ::testing::Values(
        DeliveryFault{"NoQueue", [] { StandinDeleteQueue(kKivoQueue); }},
        DeliveryFault{"OpenFails", [] { StandinFailCall(STANDIN_CALL_MQOpen, 0, 0x0123); }},
        DeliveryFault{"ZeroHandle", [] { StandinZeroHandleOnOpen(0); }},
        DeliveryFault{"PutFails", [] { StandinFailCall(STANDIN_CALL_MQPut, 0, 0x0124); }},
        DeliveryFault{"QueueFull",
                      [] {
                          StandinDeleteQueue(kKivoQueue);
                          StandinCreateQueue(kKivoQueue, 0);
                      }}),
    [](const ::testing::TestParamInfo<DeliveryFault> &info) {
        return std::string(info.param.name);
    });

}  // namespace
