// Every allocation of every event fails in turn, in the allocation-fault build: for each row
// of the hook table (and events 24 and 83 with long lists), fired with typical arguments
// and once more with a database path long enough to make the builder grow, the kth
// allocation fails, and separately every allocation from the kth on. Each time the host
// gets 725, the message arrives whole or not at all, no block is left behind and nothing
// is written to the console. An event that allocates nothing has nothing to fail: its
// message must simply arrive.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "FaultBuildTest.h"

namespace {

// The host's objects the events name, made afresh for every test.
struct World {
    // Goes to db alone, and is the only thing that differs between the two runs of a row. The
    // second database keeps its fixed path, so the rows spell that one out.
    std::string path;
    std::string user = "CN=Admin/O=Org";
    DBHANDLE db = 0;
    DBHANDLE second = 0;
    NOTEHANDLE note = 0;
    NOTEHANDLE otherNote = 0;
    DHANDLE table = 0;
    DHANDLE longTable = 0;
    // The IDs of longTable as event 24 must write them, joined by single colons: 4:8:12 and so on
    // to 12000.
    std::string longIds;
    NOTEHANDLE longMail = 0;
    // The SendTo entries of longMail as event 83 must write them, joined by "**".
    std::string longRecipients;
};

World MakeWorld(const std::string &path) {
    World w;
    w.path = path;
    w.db = StandinAddDatabase(w.path.c_str(), w.user.c_str());
    w.second = StandinAddDatabase("backup\\orders.nsf", "CN=Backup/O=Org");
    w.note = StandinAddNote(w.db, 2310);
    w.otherNote = StandinAddNote(w.db, 2311);
    // Events 130, 131 and 252 pass the block 7, 3 and expect the item's name, att1, in its place.
    StandinSetItemAtBlock(w.note, 7, 3, "att1");
    StandinSetTextItem(w.note, "From", "CN=Clerk/O=Org");
    StandinAddTextListEntry(w.note, "SendTo", "CN=Sales/O=Org");
    StandinAddTextListEntry(w.note, "SendTo", "CN=Audit/O=Org");
    StandinAddTextListEntry(w.note, "CopyTo", "CN=Boss/O=Org");
    const NOTEID ids[] = {1234, 1238, 2010};
    w.table = StandinAddIdTable(ids, 3);
    // Event 136 passes the time 1, 2 and expects this text. Event 137 passes the same pair and
    // expects the bare numbers.
    StandinSetTimeText(1, 2, "01/02/2020 10:11:12 AM");

    std::vector<NOTEID> many;
    // Gives 3000 IDs from 4 to 12000. Their 12226 digits and 2999 colons make a list of 15225
    // bytes. The table and the expected text grow in the same loop, so they can't disagree.
    for (NOTEID id = 1; id <= 3000; ++id) {
        many.push_back(id * 4);
        w.longIds += (id > 1 ? ":" : "") + std::to_string(id * 4);
    }
    w.longTable = StandinAddIdTable(many.data(), static_cast<DWORD>(many.size()));
    w.longMail = StandinAddNote(w.db, 9);
    StandinSetTextItem(w.longMail, "From", "CN=Clerk/O=Org");
    // 500 names of 19 to 21 bytes with 499 separators make 11388 bytes of recipients.
    for (int i = 0; i < 500; ++i) {
        const std::string recipient = "CN=Recipient" + std::to_string(i) + "/O=Org";
        StandinAddTextListEntry(w.longMail, "SendTo", recipient.c_str());
        w.longRecipients += (i > 0 ? "**" : "") + recipient;
    }
    StandinAddTextListEntry(w.longMail, "CopyTo", "CN=Audit/O=Org");
    return w;
}

// The fields with $P, $U, $L and $R standing for the database's path and user, the long ID
// list and the long recipient list.
std::string Expand(const std::string &fields, const World &w) {
    // One pass over the template, with replacements appended to out and never scanned again, so a
    // '$' inside a path or user would stay as it is. With the typical path, "$P,2310,$U" becomes
    // apps\orders.nsf,2310,CN=Admin/O=Org.
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        // A '$' that ends the template has no letter after it and is copied as an ordinary
        // character. The test also keeps the ++i below inside the string.
        if (fields[i] != '$' || i + 1 == fields.size()) {
            out += fields[i];
            continue;
        }
        switch (fields[++i]) {
        case 'P': out += w.path; break;
        case 'U': out += w.user; break;
        case 'L': out += w.longIds; break;
        case 'R': out += w.longRecipients; break;
        // An unknown letter keeps its '$', so a mistyped marker shows up in the expected message
        // instead of vanishing from it.
        default: out += '$'; out += fields[i]; break;
        }
    }
    return out;
}

// The values behind the pointer arguments. Each is distinct within its array, so a message that
// swapped two of them would not match the expected fields.
const DWORD kUnid[4] = {1, 2, 3, 4};
const DWORD kFour[4] = {1, 2, 3, 4};
const DWORD kPair[2] = {5, 6};
const DWORD kFound = 12;

// One row of the sweep. An event may have several rows, as 24 and 83 do, but each name must be
// unique because it becomes part of a test's name.
struct SweepCase {
    const char *name;
    unsigned eventId;
    // A plain function pointer, so the lambdas in kCases can't capture anything: whatever an event
    // needs from the host comes in through the World.
    STATUS (*fire)(unsigned eventId, const World &w);
    // What the message carries after its header.
    const char *fields;
};

// GoogleTest finds this by argument lookup when it prints a parameter. Without it, a failing test
// would show the raw bytes of the struct.
void PrintTo(const SweepCase &c, std::ostream *os) {
    *os << c.name;
}

using W = const World &;

// Arguments that the message leaves out or changes are part of what a row checks. DbCreate passes
// 0x10001 and 2 and expects 1, the low 16 bits, and true. FtSearch passes zeros that must not
// appear, and the count 12 through a pointer. A new event needs a row here, or the coverage test
// at the end fails.
const SweepCase kCases[] = {
    {"DbClose1", 1, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db); }, "$P,$U"},
    {"DbClose2", 2, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db); }, "$P,$U"},
    {"DbCreate", 3, [](unsigned id, W) { return FireEvent(nullptr, id, 0, "apps\\new.nsf", 0x10001u, 2u); },
     "apps\\new.nsf,1,true"},
    {"DbDelete", 4, [](unsigned id, W) { return FireEvent(nullptr, id, 0, "apps\\old.nsf"); }, "apps\\old.nsf"},
    {"NoteOpen", 5, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, 2310u, 4u); }, "$P,2310,4,$U"},
    {"NoteClose", 6, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note); }, "$P,2310,$U"},
    {"NoteCreate", 7, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db); }, "$P,$U"},
    {"NoteDelete", 8, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, 2310u, 4u); }, "$P,2310,4,$U"},
    {"NoteOpenByUnid", 10, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, kUnid, 5u); },
     "$P,1,2,3,4,5,$U"},
    {"FtIndex", 12, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, 2u, "c:\\index", kFour); },
     "$P,2,c:\\index,1,2,3,4,$U"},
    {"FtSearch", 13,
     [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, 0u, 0u, "invoice", 0u, 50u, 0u, &kFound); },
     "$P,invoice,0,50,12,$U"},
    {"DbCompact", 23, [](unsigned id, W) { return FireEvent(nullptr, id, 0, "apps\\orders.nsf", 3u, kPair); },
     "apps\\orders.nsf,3,5,6"},
    {"DbDeleteNotes", 24, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, w.table); },
     "$P,1234:1238:2010,$U"},
    {"DbDeleteNotesLongList", 24, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, w.longTable); },
     "$P,$L,$U"},
    {"NoteUpdate47", 47, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note, 4u); }, "$P,2310,4,$U"},
    {"OpenCollection", 50, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, w.second, 2318u, 1u); },
     "$P,backup\\orders.nsf,2318,1,$U"},
    {"DbRename", 54, [](unsigned id, W) { return FireEvent(nullptr, id, 0, "a.nsf", "b.nsf"); }, "a.nsf,b.nsf"},
    {"DbReopen", 59, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db); }, "$P,$U"},
    {"DbOpenExtended", 63, [](unsigned id, W) { return FireEvent(nullptr, id, 0, "apps\\orders.nsf", 7u); },
     "apps\\orders.nsf,7"},
    {"NoteOpenExtended", 64, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, 1u, 2u, 3u); },
     "$P,1,2,3,$U"},
    {"TerminateNsf", 69, [](unsigned id, W) { return FireEvent(nullptr, id, 0); }, ""},
    {"NoteDecrypt", 70, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note, 4u); }, "$P,2310,4,$U"},
    {"ConflictHandler", 75, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, w.note); }, "$P,2310,$U"},
    {"MailSendNote", 83, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note, 0u, 2u); },
     "CN=Clerk/O=Org,CN=Sales/O=Org**CN=Audit/O=Org,CN=Boss/O=Org,2"},
    {"MailSendNoteManyRecipients", 83, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.longMail, 0u, 2u); },
     "CN=Clerk/O=Org,$R,CN=Audit/O=Org,2"},
    {"ClearPassword", 90, [](unsigned id, W) { return FireEvent(nullptr, id, 0); }, ""},
    {"NoteUpdate102", 102, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note, 4u); }, "$P,2310,4,$U"},
    {"DbCompactExtended", 121, [](unsigned id, W) { return FireEvent(nullptr, id, 0, "apps\\orders.nsf", 3u, kPair); },
     "apps\\orders.nsf,3,5,6"},
    {"AdminProcessRequest", 124, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note, w.otherNote); },
     "$P,2310,2311,$U"},
    {"DbCopyNote", 127, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, 0u, 0u, 9u, w.second); },
     "$P,9,backup\\orders.nsf,$U"},
    {"NoteCopy", 128, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note); }, "$P,2310,$U"},
    {"NoteAttachFile", 129,
     [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note, 0u, 0u, "c:\\a.pdf", "a.pdf", 1u); },
     "$P,2310,c:\\a.pdf,a.pdf,1,$U"},
    {"NoteDetachFile", 130, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note, 7u, 3u); },
     "$P,2310,att1,$U"},
    {"NoteExtractFile", 131, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note, 7u, 3u, "c:\\a.pdf"); },
     "$P,2310,att1,c:\\a.pdf,$U"},
    {"DbCopy", 136, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, w.second, 1u, 2u, 7u); },
     "$P,backup\\orders.nsf,01/02/2020 10:11:12 AM,7,$U"},
    {"DbCreateAndCopy", 137, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, w.second, 1u, 2u, 3u); },
     "$P,backup\\orders.nsf,1,2,3,$U"},
    {"DbCopyAcl", 138, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, w.second); },
     "$P,backup\\orders.nsf,$U"},
    {"DbCopyTemplateAcl", 139, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, w.second, "tmpl", 6u); },
     "$P,backup\\orders.nsf,tmpl,6,$U"},
    {"DbCreateAclFromTemplate", 140,
     [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, w.second, "tmpl", 6u); },
     "$P,backup\\orders.nsf,tmpl,6,$U"},
    {"FtDeleteIndex", 144, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db); }, "$P,$U"},
    {"NoteUpdate164", 164, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note, 4u); }, "$P,2310,4,$U"},
    {"AgentOpen", 170, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, 5u); }, "$P,5,$U"},
    {"AddToFolder", 209, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, w.second, 1u, 2u, 0u, 3u); },
     "$P,backup\\orders.nsf,1,2,3,$U"},
    {"RouterJournalMessage", 223, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, 8u); }, "$P,8,$U"},
    {"SmtpConnect", 224,
     [](unsigned id, W) { return FireEvent(nullptr, id, 0, 17u, "mx.example.com", "10.0.0.1", 25u, "EHLO", 1u); },
     "17,mx.example.com,10.0.0.1,25,EHLO,1"},
    {"SmtpCommand", 225, [](unsigned id, W) { return FireEvent(nullptr, id, 0, 17u, "MAIL FROM", 250u, "OK", 1u); },
     "17,MAIL FROM,250,OK,1"},
    {"SmtpMessageAccept", 226, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, 17u, w.note, "queued", 9u); },
     "17,$P,2310,queued,9,$U"},
    {"SmtpDisconnect", 227, [](unsigned id, W) { return FireEvent(nullptr, id, 0, 17u); }, "17"},
    {"MediaRecovery", 244, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, w.note, 1u, 2u, 3u); },
     "$P,2310,1,2,3,$U"},
    {"NoteCipherDecrypt", 251, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note, 0u, 9u); },
     "$P,2310,9,$U"},
    {"NoteCipherExtractFile", 252,
     [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.note, 7u, 3u, 1u, 0u, "c:\\a.pdf"); },
     "$P,2310,1,att1,c:\\a.pdf,$U"},
    {"DbNoteLock", 256, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, 1u, 2u); }, "$P,1,2,$U"},
    {"DbNoteUnlock", 257, [](unsigned id, W w) { return FireEvent(nullptr, id, 0, w.db, 1u, 2u); }, "$P,1,2,$U"},
};

const std::string kTypicalPath = "apps\\orders.nsf";
// Long enough to make every message with a path outgrow the builder's first block.
const std::string kLongPath(250, 'p');

// The parameter is a row of kCases and a flag that selects the long path.
class AllocationSweepTest : public FaultBuildTest,
                            public ::testing::WithParamInterface<std::tuple<SweepCase, bool>> {
protected:
    const SweepCase &sweepCase() const { return std::get<0>(GetParam()); }
    // Rows without $P, such as DbRename, send the same message in both runs.
    const std::string &path() const { return std::get<1>(GetParam()) ? kLongPath : kTypicalPath; }

    // Fires the event with its allocations armed by `arm` and checks what the host saw.
    void fireArmed(const World &w, const std::string &expected, const char *how, unsigned long nth,
                   void (*arm)(unsigned long)) {
        SCOPED_TRACE(std::string(how) + " allocation " + std::to_string(nth));
        // Read before arming, so blocks the add-in already holds are not counted as leaks of this
        // firing.
        const long held = liveAllocations_();
        arm(nth);
        // EXPECT rather than ASSERT: a return from here would skip the disarming below and leave
        // the failure armed.
        EXPECT_EQ(sweepCase().fire(sweepCase().eventId, w), 725);
        // Zero disarms. Without it, a failure set to last from the nth allocation on would still
        // be in force at the next firing.
        failAllocation_(0);
        // Empties the journal, so the next firing is judged by its own output alone.
        const HostJournal journal = TakeHostJournal();
        EXPECT_TRUE(journal.console.empty());
        // Whole or not at all: never a message that lost or shifted a field.
        EXPECT_TRUE(journal.messages.empty() || journal.messages == std::vector<std::string>{expected});
        EXPECT_EQ(liveAllocations_(), held);
        // A failure between opening and closing the queue must still close it.
        EXPECT_EQ(StandinOpenQueueHandles(), 0u);
    }
};

// First fires the event unharmed to learn how many allocations it makes and to prove the expected
// message right, then repeats it with each of those allocations failing. The unharmed part uses
// ASSERT, since a sweep built on a wrong count or message would tell nothing.
TEST_P(AllocationSweepTest, EveryAllocationFailsInTurn) {
    const World w = MakeWorld(path());
    const std::string expected = EventMessage(sweepCase().eventId, Expand(sweepCase().fields, w));

    // The counter runs on across firings, so the event's own share is the difference between two
    // readings.
    const unsigned long before = allocationCount_();
    const long held = liveAllocations_();
    ASSERT_EQ(sweepCase().fire(sweepCase().eventId, w), 725);
    const unsigned long allocations = allocationCount_() - before;
    // Also takes the unharmed message out of the journal before the first armed firing.
    ASSERT_EQ(TakeMessages(), std::vector<std::string>{expected});
    ASSERT_EQ(liveAllocations_(), held);

    // Three allocations, for example, give six armed firings: each number once alone and once with
    // all that follow. With no allocations the loop does not run, and the checks above are the
    // whole test.
    for (unsigned long nth = 1; nth <= allocations; ++nth) {
        fireArmed(w, expected, "only", nth, failAllocation_);
        // Unlike the line above, this leaves no memory for whatever the add-in tries after the
        // first failure.
        fireArmed(w, expected, "from", nth, failAllocationsFrom_);
    }
    // Puts the count in the XML report, where a change in an event's memory use can be seen.
    RecordProperty("allocations", static_cast<int>(allocations));
}

// Combines each row with false and true, so each is run with the typical path and with the long
// one.
INSTANTIATE_TEST_SUITE_P(EveryEvent, AllocationSweepTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<SweepCase, bool>> &info) {
                             // Names the two runs DbClose1 and DbClose1_LongPath, for example.
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // no duplicates.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_LongPath" : "");
                         });

using AllocationSweepCoverage = FaultBuildTest;

// Compares the rows the add-in really registered with kCases, so an event added to the add-in
// can't escape the sweep unnoticed.
TEST_F(AllocationSweepCoverage, EveryRegisteredEventHasACase) {
    for (DWORD i = 0; i < StandinRegistrationCount(); ++i) {
        WORD eventId = 0;
        ASSERT_TRUE(StandinRegistrationAt(i, &eventId, nullptr, nullptr, nullptr, nullptr));
        bool found = false;
        for (const SweepCase &c : kCases) found = found || c.eventId == eventId;
        // EXPECT lets the loop go on, so one run names every event that lacks a case.
        EXPECT_TRUE(found) << "event " << eventId;
    }
}

}  // namespace
