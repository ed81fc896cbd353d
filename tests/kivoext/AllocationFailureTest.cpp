// The allocation-fault build of the add-in in the stand-in host: whichever allocation of a
// notification fails, the host gets 725, nothing leaks and no damaged message is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaultBuildTest.h"

namespace {

class AllocationFailureTest : public FaultBuildTest {
protected:
    // Fires the event once unharmed to learn its allocations, then for each of them once
    // with that one failing and once with it and all later ones failing; each time the
    // answer is 725 and nothing is sent. An event that needs no memory is sent whole even
    // when every allocation fails.
    template <typename Fire>
    void failEachAllocation(Fire fire, const std::string &expected, unsigned long atLeast) {
        const unsigned long before = allocationCount_();
        ASSERT_EQ(fire(), 725);
        const unsigned long allocations = allocationCount_() - before;
        ASSERT_EQ(TakeMessages(), std::vector<std::string>{expected});
        ASSERT_GE(allocations, atLeast);
        if (allocations == 0) {
            failAllocationsFrom_(1);
            EXPECT_EQ(fire(), 725);
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{expected});
            failAllocation_(0);
        }

        for (unsigned long nth = 1; nth <= allocations; ++nth) {
            for (auto arm : {failAllocation_, failAllocationsFrom_}) {
                const long held = liveAllocations_();
                arm(nth);
                EXPECT_EQ(fire(), 725) << "allocation " << nth;
                EXPECT_TRUE(TakeMessages().empty())
                    << "allocation " << nth << " of " << allocations;
                EXPECT_EQ(liveAllocations_(), held) << "allocation " << nth;
                failAllocation_(0);
            }
        }
        EXPECT_EQ(fire(), 725);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{expected});
    }
};

TEST_F(AllocationFailureTest, HeaderOnlyEventNeedsNoMemory) {
    failEachAllocation([] { return FireEvent(nullptr, 69, 0); }, "[[event:69]];", 0);
}

TEST_F(AllocationFailureTest, FailedGrowthSendsNoMessageWithoutItsFields) {
    // Two names this long do not fit the builder's own storage.
    const std::string from(700, 'f');
    const std::string to(700, 't');
    failEachAllocation([&] { return FireEvent(nullptr, 54, 0, from.c_str(), to.c_str()); },
                       "[[event:54]];" + from + "," + to, 1);
}

// A message that lost a piece is never sent, so once the builder cannot grow, the rest of a
// mail's recipients are not read from the host.
TEST_F(AllocationFailureTest, MailWithoutMemoryForItsRecipientsStopsReadingThem) {
    const DBHANDLE db = StandinAddDatabase("mail.box", "CN=Router/O=Org");
    const NOTEHANDLE note = StandinAddNote(db, 1);
    StandinSetTextItem(note, "From", "CN=Clerk/O=Org");
    for (int i = 0; i < 100; ++i) StandinAddTextListEntry(note, "SendTo", "CN=Recipient/O=Org");
    failAllocation_(1);
    EXPECT_EQ(FireEvent(nullptr, 83, 0, note, 0u, 0u), 725);
    failAllocation_(0);
    EXPECT_TRUE(TakeMessages().empty());
    // "[[event:83]];CN=Clerk/O=Org," and k recipients are 26 + 20k bytes: the 50th is the
    // first past the builder's own 1024 bytes, and its growth fails.
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFItemGetTextListEntry), 50u);
}

TEST_F(AllocationFailureTest, NoteIdListOfThousandsOfIdsIsSentWholeOrNotAtAll) {
    const DBHANDLE db = StandinAddDatabase("apps\\orders.nsf", "CN=Admin/O=Org");
    std::vector<NOTEID> ids;
    std::string list;
    for (NOTEID id = 1; id <= 3000; ++id) {
        ids.push_back(id * 4);
        list += (id > 1 ? ":" : "") + std::to_string(id * 4);
    }
    const DHANDLE table = StandinAddIdTable(ids.data(), static_cast<DWORD>(ids.size()));
    failEachAllocation([&] { return FireEvent(nullptr, 24, 0, db, table); },
                       "[[event:24]];apps\\orders.nsf," + list + ",CN=Admin/O=Org", 2);
}

TEST_F(AllocationFailureTest, CopyAndNoteOpenAreSentWholeOrNotAtAll) {
    const std::string path(200, 'p');
    const DBHANDLE db = StandinAddDatabase(path.c_str(), "CN=Admin/O=Org");
    const DBHANDLE backup = StandinAddDatabase("backup.nsf", "CN=Backup/O=Org");
    StandinSetTimeText(1, 2, "01/02/2020 10:11:12 AM");
    failEachAllocation(
        [&] { return FireEvent(nullptr, 136, 0, db, backup, 1u, 2u, 7u); },
        "[[event:136]];" + path + ",backup.nsf,01/02/2020 10:11:12 AM,7,CN=Admin/O=Org", 0);
    failEachAllocation([&] { return FireEvent(nullptr, 5, 0, db, 2310u, 4u); },
                       "[[event:5]];" + path + ",2310,4,CN=Admin/O=Org", 0);
}

TEST_F(AllocationFailureTest, MailToManyRecipientsIsSentWholeOrNotAtAll) {
    const NOTEHANDLE note = StandinAddNote(StandinAddDatabase("mail.box", "CN=Router"), 1);
    StandinSetTextItem(note, "From", "CN=Clerk/O=Org");
    std::string sendTo;
    for (int i = 0; i < 500; ++i) {
        const std::string recipient = "CN=Recipient" + std::to_string(i) + "/O=Org";
        StandinAddTextListEntry(note, "SendTo", recipient.c_str());
        sendTo += (i > 0 ? "**" : "") + recipient;
    }
    StandinAddTextListEntry(note, "CopyTo", "CN=Audit/O=Org");
    failEachAllocation([&] { return FireEvent(nullptr, 83, 0, note, 0u, 2u); },
                       "[[event:83]];CN=Clerk/O=Org," + sendTo + ",CN=Audit/O=Org,2", 3);
}

// One event of each of the other late families: an item name, a search, an SMTP message.
TEST_F(AllocationFailureTest, AttachmentSearchAndSmtpEventsAreSentWholeOrNotAtAll) {
    const std::string path(250, 'p');
    const DBHANDLE db = StandinAddDatabase(path.c_str(), "CN=Admin/O=Org");
    const NOTEHANDLE note = StandinAddNote(db, 2310);
    StandinSetItemAtBlock(note, 7, 3, "att1");
    const DWORD found = 12;
    failEachAllocation([&] { return FireEvent(nullptr, 131, 0, note, 7u, 3u, "c:\\a.pdf"); },
                       "[[event:131]];" + path + ",2310,att1,c:\\a.pdf,CN=Admin/O=Org", 0);
    failEachAllocation(
        [&] { return FireEvent(nullptr, 13, 0, db, 0u, 0u, "invoice", 0u, 50u, 0u, &found); },
        "[[event:13]];" + path + ",invoice,0,50,12,CN=Admin/O=Org", 0);
    failEachAllocation([&] { return FireEvent(nullptr, 226, 0, 17u, note, "queued", 9u); },
                       "[[event:226]];17," + path + ",2310,queued,9,CN=Admin/O=Org", 0);
}

}  // namespace
