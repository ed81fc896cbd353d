// Every allocation of every event fails in turn, in the allocation-fault build: for each row
// of the hook table (and events 24 and 83 with long lists), fired with typical arguments
// and once more with the longest database path and texts longer than the builder holds
// without a heap block, the kth allocation fails, and separately every allocation from the
// kth on. Each time the host gets 725, the message arrives whole or not at all, no block is
// left behind and nothing is written to the console. An event that allocates nothing has
// nothing to fail: its message must arrive even when no allocation would succeed.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <tuple>
#include <vector>

#include "FaultBuildTest.h"

namespace {

// The host's objects the events name, made afresh for every test.
struct World {
    std::string path;
    std::string user = "CN=Admin/O=Org";
    DBHANDLE db = 0;
    DBHANDLE second = 0;
    NOTEHANDLE note = 0;
    NOTEHANDLE otherNote = 0;
    DHANDLE table = 0;
    DHANDLE longTable = 0;
    std::string longIds;
    NOTEHANDLE longMail = 0;
    std::string longRecipients;
    // Put in front of every text argument.
    std::string pad;
    // The texts handed to the host so far, kept while the world lives.
    std::deque<std::string> texts;

    // A text argument, `pad` in front of it.
    const char *text(const char *t) {
        texts.push_back(pad + t);
        return texts.back().c_str();
    }
};

World MakeWorld(const std::string &path, const std::string &pad) {
    World w;
    w.path = path;
    w.pad = pad;
    w.db = StandinAddDatabase(w.path.c_str(), w.user.c_str());
    w.second = StandinAddDatabase("backup\\orders.nsf", "CN=Backup/O=Org");
    w.note = StandinAddNote(w.db, 2310);
    w.otherNote = StandinAddNote(w.db, 2311);
    StandinSetItemAtBlock(w.note, 7, 3, "att1");
    StandinSetTextItem(w.note, "From", "CN=Clerk/O=Org");
    StandinAddTextListEntry(w.note, "SendTo", "CN=Sales/O=Org");
    StandinAddTextListEntry(w.note, "SendTo", "CN=Audit/O=Org");
    StandinAddTextListEntry(w.note, "CopyTo", "CN=Boss/O=Org");
    const NOTEID ids[] = {1234, 1238, 2010};
    w.table = StandinAddIdTable(ids, 3);
    StandinSetTimeText(1, 2, "01/02/2020 10:11:12 AM");

    std::vector<NOTEID> many;
    for (NOTEID id = 1; id <= 3000; ++id) {
        many.push_back(id * 4);
        w.longIds += (id > 1 ? ":" : "") + std::to_string(id * 4);
    }
    w.longTable = StandinAddIdTable(many.data(), static_cast<DWORD>(many.size()));
    w.longMail = StandinAddNote(w.db, 9);
    StandinSetTextItem(w.longMail, "From", "CN=Clerk/O=Org");
    for (int i = 0; i < 500; ++i) {
        const std::string recipient = "CN=Recipient" + std::to_string(i) + "/O=Org";
        StandinAddTextListEntry(w.longMail, "SendTo", recipient.c_str());
        w.longRecipients += (i > 0 ? "**" : "") + recipient;
    }
    StandinAddTextListEntry(w.longMail, "CopyTo", "CN=Audit/O=Org");
    return w;
}

template <typename... Args>
STATUS Fire(unsigned eventId, Args... args) {
    return FireEvent(nullptr, eventId, 0, args...);
}

// The fields with $P, $U, $L, $R and $X standing for the database's path and user, the long
// ID list, the long recipient list and what is put in front of every text argument.
std::string Expand(const std::string &fields, const World &w) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] != '$' || i + 1 == fields.size()) {
            out += fields[i];
            continue;
        }
        switch (fields[++i]) {
            case 'P':
                out += w.path;
                break;
            case 'U':
                out += w.user;
                break;
            case 'L':
                out += w.longIds;
                break;
            case 'R':
                out += w.longRecipients;
                break;
            case 'X':
                out += w.pad;
                break;
            default:
                out += '$';
                out += fields[i];
                break;
        }
    }
    return out;
}

const DWORD kUnid[4] = {1, 2, 3, 4};
const DWORD kFour[4] = {1, 2, 3, 4};
const DWORD kPair[2] = {5, 6};
const DWORD kFound = 12;

struct SweepCase {
    const char *name;
    unsigned eventId;
    STATUS (*fire)(unsigned eventId, World &w);
    // What the message carries after its header.
    const char *fields;
};

void PrintTo(const SweepCase &c, std::ostream *os) {
    *os << c.name;
}

using W = World &;

const SweepCase kCases[] = {
    {"DbClose1", 1, [](unsigned id, W w) { return Fire(id, w.db); }, "$P,$U"},
    {"DbClose2", 2, [](unsigned id, W w) { return Fire(id, w.db); }, "$P,$U"},
    {"DbCreate", 3,
     [](unsigned id, W w) { return Fire(id, w.text("apps\\new.nsf"), 0x10001u, 2u); },
     "$Xapps\\new.nsf,1,true"},
    {"DbDelete", 4, [](unsigned id, W w) { return Fire(id, w.text("apps\\old.nsf")); },
     "$Xapps\\old.nsf"},
    {"NoteOpen", 5, [](unsigned id, W w) { return Fire(id, w.db, 2310u, 4u); }, "$P,2310,4,$U"},
    {"NoteClose", 6, [](unsigned id, W w) { return Fire(id, w.note); }, "$P,2310,$U"},
    {"NoteCreate", 7, [](unsigned id, W w) { return Fire(id, w.db); }, "$P,$U"},
    {"NoteDelete", 8, [](unsigned id, W w) { return Fire(id, w.db, 2310u, 4u); }, "$P,2310,4,$U"},
    {"NoteOpenByUnid", 10, [](unsigned id, W w) { return Fire(id, w.db, kUnid, 5u); },
     "$P,1,2,3,4,5,$U"},
    {"FtIndex", 12, [](unsigned id, W w) { return Fire(id, w.db, 2u, w.text("c:\\index"), kFour); },
     "$P,2,$Xc:\\index,1,2,3,4,$U"},
    {"FtSearch", 13,
     [](unsigned id, W w) {
         return Fire(id, w.db, 0u, 0u, w.text("invoice"), 0u, 50u, 0u, &kFound);
     },
     "$P,$Xinvoice,0,50,12,$U"},
    {"DbCompact", 23,
     [](unsigned id, W w) { return Fire(id, w.text("apps\\orders.nsf"), 3u, kPair); },
     "$Xapps\\orders.nsf,3,5,6"},
    {"DbDeleteNotes", 24, [](unsigned id, W w) { return Fire(id, w.db, w.table); },
     "$P,1234:1238:2010,$U"},
    {"DbDeleteNotesLongList", 24, [](unsigned id, W w) { return Fire(id, w.db, w.longTable); },
     "$P,$L,$U"},
    {"NoteUpdate47", 47, [](unsigned id, W w) { return Fire(id, w.note, 4u); }, "$P,2310,4,$U"},
    {"OpenCollection", 50, [](unsigned id, W w) { return Fire(id, w.db, w.second, 2318u, 1u); },
     "$P,backup\\orders.nsf,2318,1,$U"},
    {"DbRename", 54, [](unsigned id, W w) { return Fire(id, w.text("a.nsf"), w.text("b.nsf")); },
     "$Xa.nsf,$Xb.nsf"},
    {"DbReopen", 59, [](unsigned id, W w) { return Fire(id, w.db); }, "$P,$U"},
    {"DbOpenExtended", 63,
     [](unsigned id, W w) { return Fire(id, w.text("apps\\orders.nsf"), 7u); },
     "$Xapps\\orders.nsf,7"},
    {"NoteOpenExtended", 64, [](unsigned id, W w) { return Fire(id, w.db, 1u, 2u, 3u); },
     "$P,1,2,3,$U"},
    {"TerminateNsf", 69, [](unsigned id, W) { return Fire(id); }, ""},
    {"NoteDecrypt", 70, [](unsigned id, W w) { return Fire(id, w.note, 4u); }, "$P,2310,4,$U"},
    {"ConflictHandler", 75, [](unsigned id, W w) { return Fire(id, w.db, w.note); }, "$P,2310,$U"},
    {"MailSendNote", 83, [](unsigned id, W w) { return Fire(id, w.note, 0u, 2u); },
     "CN=Clerk/O=Org,CN=Sales/O=Org**CN=Audit/O=Org,CN=Boss/O=Org,2"},
    {"MailSendNoteManyRecipients", 83,
     [](unsigned id, W w) { return Fire(id, w.longMail, 0u, 2u); },
     "CN=Clerk/O=Org,$R,CN=Audit/O=Org,2"},
    {"ClearPassword", 90, [](unsigned id, W) { return Fire(id); }, ""},
    {"NoteUpdate102", 102, [](unsigned id, W w) { return Fire(id, w.note, 4u); }, "$P,2310,4,$U"},
    {"DbCompactExtended", 121,
     [](unsigned id, W w) { return Fire(id, w.text("apps\\orders.nsf"), 3u, kPair); },
     "$Xapps\\orders.nsf,3,5,6"},
    {"AdminProcessRequest", 124, [](unsigned id, W w) { return Fire(id, w.note, w.otherNote); },
     "$P,2310,2311,$U"},
    {"DbCopyNote", 127, [](unsigned id, W w) { return Fire(id, w.db, 0u, 0u, 9u, w.second); },
     "$P,9,backup\\orders.nsf,$U"},
    {"NoteCopy", 128, [](unsigned id, W w) { return Fire(id, w.note); }, "$P,2310,$U"},
    {"NoteAttachFile", 129,
     [](unsigned id, W w) {
         return Fire(id, w.note, 0u, 0u, w.text("c:\\a.pdf"), w.text("a.pdf"), 1u);
     },
     "$P,2310,$Xc:\\a.pdf,$Xa.pdf,1,$U"},
    {"NoteDetachFile", 130, [](unsigned id, W w) { return Fire(id, w.note, 7u, 3u); },
     "$P,2310,att1,$U"},
    {"NoteExtractFile", 131,
     [](unsigned id, W w) { return Fire(id, w.note, 7u, 3u, w.text("c:\\a.pdf")); },
     "$P,2310,att1,$Xc:\\a.pdf,$U"},
    {"DbCopy", 136, [](unsigned id, W w) { return Fire(id, w.db, w.second, 1u, 2u, 7u); },
     "$P,backup\\orders.nsf,01/02/2020 10:11:12 AM,7,$U"},
    {"DbCreateAndCopy", 137, [](unsigned id, W w) { return Fire(id, w.db, w.second, 1u, 2u, 3u); },
     "$P,backup\\orders.nsf,1,2,3,$U"},
    {"DbCopyAcl", 138, [](unsigned id, W w) { return Fire(id, w.db, w.second); },
     "$P,backup\\orders.nsf,$U"},
    {"DbCopyTemplateAcl", 139,
     [](unsigned id, W w) { return Fire(id, w.db, w.second, w.text("tmpl"), 6u); },
     "$P,backup\\orders.nsf,$Xtmpl,6,$U"},
    {"DbCreateAclFromTemplate", 140,
     [](unsigned id, W w) { return Fire(id, w.db, w.second, w.text("tmpl"), 6u); },
     "$P,backup\\orders.nsf,$Xtmpl,6,$U"},
    {"FtDeleteIndex", 144, [](unsigned id, W w) { return Fire(id, w.db); }, "$P,$U"},
    {"NoteUpdate164", 164, [](unsigned id, W w) { return Fire(id, w.note, 4u); }, "$P,2310,4,$U"},
    {"AgentOpen", 170, [](unsigned id, W w) { return Fire(id, w.db, 5u); }, "$P,5,$U"},
    {"AddToFolder", 209, [](unsigned id, W w) { return Fire(id, w.db, w.second, 1u, 2u, 0u, 3u); },
     "$P,backup\\orders.nsf,1,2,3,$U"},
    {"RouterJournalMessage", 223, [](unsigned id, W w) { return Fire(id, w.db, 8u); }, "$P,8,$U"},
    {"SmtpConnect", 224,
     [](unsigned id, W w) {
         return Fire(id, 17u, w.text("mx.example.com"), w.text("10.0.0.1"), 25u, w.text("EHLO"),
                     1u);
     },
     "17,$Xmx.example.com,$X10.0.0.1,25,$XEHLO,1"},
    {"SmtpCommand", 225,
     [](unsigned id, W w) { return Fire(id, 17u, w.text("MAIL FROM"), 250u, w.text("OK"), 1u); },
     "17,$XMAIL FROM,250,$XOK,1"},
    {"SmtpMessageAccept", 226,
     [](unsigned id, W w) { return Fire(id, 17u, w.note, w.text("queued"), 9u); },
     "17,$P,2310,$Xqueued,9,$U"},
    {"SmtpDisconnect", 227, [](unsigned id, W) { return Fire(id, 17u); }, "17"},
    {"MediaRecovery", 244, [](unsigned id, W w) { return Fire(id, w.db, w.note, 1u, 2u, 3u); },
     "$P,2310,1,2,3,$U"},
    {"NoteCipherDecrypt", 251, [](unsigned id, W w) { return Fire(id, w.note, 0u, 9u); },
     "$P,2310,9,$U"},
    {"NoteCipherExtractFile", 252,
     [](unsigned id, W w) { return Fire(id, w.note, 7u, 3u, 1u, 0u, w.text("c:\\a.pdf")); },
     "$P,2310,1,att1,$Xc:\\a.pdf,$U"},
    {"DbNoteLock", 256, [](unsigned id, W w) { return Fire(id, w.db, 1u, 2u); }, "$P,1,2,$U"},
    {"DbNoteUnlock", 257, [](unsigned id, W w) { return Fire(id, w.db, 1u, 2u); }, "$P,1,2,$U"},
};

const std::string kTypicalPath = "apps\\orders.nsf";
const std::string kLongestPath(MAXPATH_CANONICAL, 'p');
// More than the builder holds without a heap block.
const std::string kLongPad(1100, 'x');

class AllocationSweepTest : public FaultBuildTest,
                            public ::testing::WithParamInterface<std::tuple<SweepCase, bool>> {
protected:
    const SweepCase &sweepCase() const { return std::get<0>(GetParam()); }
    bool longTexts() const { return std::get<1>(GetParam()); }

    // Fires the event with its allocations armed by `arm` and checks what the host saw.
    void fireArmed(World &w, const std::string &expected, const char *how, unsigned long nth,
                   void (*arm)(unsigned long), bool mustArrive = false) {
        SCOPED_TRACE(std::string(how) + " allocation " + std::to_string(nth));
        const long held = liveAllocations_();
        arm(nth);
        EXPECT_EQ(sweepCase().fire(sweepCase().eventId, w), 725);
        failAllocation_(0);
        const HostJournal journal = TakeHostJournal();
        EXPECT_TRUE(journal.console.empty());
        // Whole or not at all: never a message that lost or shifted a field.
        if (mustArrive) {
            EXPECT_EQ(journal.messages, std::vector<std::string>{expected});
        } else {
            EXPECT_TRUE(journal.messages.empty() ||
                        journal.messages == std::vector<std::string>{expected});
        }
        EXPECT_EQ(liveAllocations_(), held);
        EXPECT_EQ(StandinOpenQueueHandles(), 0u);
    }
};

TEST_P(AllocationSweepTest, EveryAllocationFailsInTurn) {
    World w = longTexts() ? MakeWorld(kLongestPath, kLongPad) : MakeWorld(kTypicalPath, "");
    const std::string expected = EventMessage(sweepCase().eventId, Expand(sweepCase().fields, w));

    const unsigned long before = allocationCount_();
    const long held = liveAllocations_();
    ASSERT_EQ(sweepCase().fire(sweepCase().eventId, w), 725);
    const unsigned long allocations = allocationCount_() - before;
    ASSERT_EQ(TakeMessages(), std::vector<std::string>{expected});
    ASSERT_EQ(liveAllocations_(), held);

    // Nothing to fail: the message arrives though no allocation would succeed.
    if (allocations == 0) fireArmed(w, expected, "from", 1, failAllocationsFrom_, true);
    for (unsigned long nth = 1; nth <= allocations; ++nth) {
        fireArmed(w, expected, "only", nth, failAllocation_);
        fireArmed(w, expected, "from", nth, failAllocationsFrom_);
    }
    RecordProperty("allocations", static_cast<int>(allocations));
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, AllocationSweepTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<SweepCase, bool>> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_LongTexts" : "");
                         });

using AllocationSweepCoverage = FaultBuildTest;

TEST_F(AllocationSweepCoverage, EveryRegisteredEventHasACase) {
    for (DWORD i = 0; i < StandinRegistrationCount(); ++i) {
        WORD eventId = 0;
        ASSERT_TRUE(StandinRegistrationAt(i, &eventId, nullptr, nullptr, nullptr, nullptr));
        bool found = false;
        for (const SweepCase &c : kCases) found = found || c.eventId == eventId;
        EXPECT_TRUE(found) << "event " << eventId;
    }
}

}  // namespace
