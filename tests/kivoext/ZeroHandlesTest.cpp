// Zero handles that an extractor refuses before its lookup never reach the host: the stand-in
// fails a lookup of handle 0 too, so only the host's call counts tell a refusal from a call
// the real host would get. The note's database of events 128 and 226 is the exception: it
// goes to the lookups as the host gave it, 0 included.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EmBridgeTest.h"

namespace {

// The model every case fires into.
struct Handles {
    DBHANDLE db;        // apps\orders.nsf
    NOTEHANDLE note;    // a note of it
    NOTEHANDLE orphan;  // a note whose database handle is 0
};

// Host calls a lookup makes; every other one is expected not to be called at all.
struct LookupCalls {
    DWORD noteInfo;
    DWORD path;
    DWORD user;
};

struct ZeroHandleCase {
    const char *name;
    LookupCalls calls;
    std::string message;  // empty: nothing is sent
    std::function<STATUS(const Handles &)> fire;
};

void PrintTo(const ZeroHandleCase &c, std::ostream *os) {
    *os << c.name;
}

constexpr DWORD Z = 0;  // the zero handle
const char kPath[] = "apps\\orders.nsf";
const char kUser[] = "CN=Admin/O=Org";

const ZeroHandleCase kCases[] = {
    // The second database: looked up only when it is not 0.
    {"NSFDbCopyNoteSecondDatabase",
     {0, 1, 1},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 127, 0, h.db, 0u, 0u, 7u, Z); }},
    {"NSFDbCopySecondDatabase",
     {0, 1, 1},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 136, 0, h.db, Z, 1u, 2u, 3u); }},
    {"NSFDbCreateAndCopySecondDatabase",
     {0, 1, 1},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 137, 0, h.db, Z, 1u, 2u, 3u); }},
    {"NSFDbCopyACLSecondDatabase",
     {0, 1, 1},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 138, 0, h.db, Z); }},
    {"NSFDbCopyTemplateACLSecondDatabase",
     {0, 1, 1},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 139, 0, h.db, Z, "StdTemplate", 6u); }},
    {"NSFDbCreateACLFromTemplateSecondDatabase",
     {0, 1, 1},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 140, 0, h.db, Z, "StdTemplate", 6u); }},
    {"NSFAddToFolderSecondDatabase",
     {0, 1, 1},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 209, 0, h.db, Z, 1u, 2u, 0u, 3u); }},
    // Optional there: a zero second database is an empty field, and no lookup.
    {"NIFOpenCollectionSecondDatabase",
     {0, 1, 1},
     EventMessage(50, std::string(kPath) + ",,2318,1," + kUser),
     [](const Handles &h) { return FireEvent(nullptr, 50, 0, h.db, Z, 2318u, 1u); }},
    // A zero note handle.
    {"NSFNoteUpdateNote",
     {0, 0, 0},
     "",
     [](const Handles &) { return FireEvent(nullptr, 47, 0, Z, 4u); }},
    {"NSFNoteUpdateNoteOfEvent102",
     {0, 0, 0},
     "",
     [](const Handles &) { return FireEvent(nullptr, 102, 0, Z, 4u); }},
    {"MailSendNoteNote",
     {0, 0, 0},
     "",
     [](const Handles &) { return FireEvent(nullptr, 83, 0, Z, 0u, 1u); }},
    {"NSFConflictHandlerNote",
     {0, 1, 1},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 75, 0, h.db, Z); }},
    {"MediaRecoveryNote",
     {0, 1, 1},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 244, 0, h.db, Z, 1u, 2u, 3u); }},
    // The lookups of a note, shared by the note's events.
    {"NSFNoteCopyNote",
     {0, 0, 0},
     "",
     [](const Handles &) { return FireEvent(nullptr, 128, 0, Z); }},
    {"SMTPMessageAcceptNote",
     {0, 0, 0},
     "",
     [](const Handles &) { return FireEvent(nullptr, 226, 0, 17u, Z, "queued", 1u); }},
    {"NSFNoteAttachFileNote",
     {0, 0, 0},
     "",
     [](const Handles &) { return FireEvent(nullptr, 129, 0, Z, 0u, 0u, "a", "b", 1u); }},
    {"NSFNoteDetachFileNote",
     {0, 0, 0},
     "",
     [](const Handles &) { return FireEvent(nullptr, 130, 0, Z, 7u, 3u); }},
    {"NSFNoteExtractFileNote",
     {0, 0, 0},
     "",
     [](const Handles &) { return FireEvent(nullptr, 131, 0, Z, 7u, 3u, "out"); }},
    {"NSFNoteCipherExtractFileNote",
     {0, 0, 0},
     "",
     [](const Handles &) { return FireEvent(nullptr, 252, 0, Z, 7u, 3u, 1u, 0u, "out"); }},
    {"NSFNoteDecryptNote",
     {0, 0, 0},
     "",
     [](const Handles &) { return FireEvent(nullptr, 70, 0, Z, 1u); }},
    {"NSFNoteCipherDecryptNote",
     {0, 0, 0},
     "",
     [](const Handles &) { return FireEvent(nullptr, 251, 0, Z, 0u, 1u); }},
    // A note's database of 0, where the row tests it before the lookup.
    {"NSFNoteCloseNoteDatabase",
     {2, 0, 0},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 6, 0, h.orphan); }},
    {"NSFNoteUpdateNoteDatabase",
     {2, 0, 0},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 164, 0, h.orphan, 4u); }},
    {"AdminProcessRequestNoteDatabase",
     {3, 0, 0},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 124, 0, h.orphan, h.note); }},
    // ... and where it goes to the lookups as given: the host is asked for the path of 0.
    {"NSFNoteCopyPassesTheNoteDatabaseOn",
     {1, 1, 0},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 128, 0, h.orphan); }},
    {"SMTPMessageAcceptPassesTheNoteDatabaseOn",
     {1, 1, 0},
     "",
     [](const Handles &h) { return FireEvent(nullptr, 226, 0, 17u, h.orphan, "queued", 1u); }},
};

class ZeroHandlesTest : public EmBridgeTest,
                        public ::testing::WithParamInterface<ZeroHandleCase> {};

TEST_P(ZeroHandlesTest, ReachTheHostOnlyWhereTheRowPassesThemOn) {
    start();
    Handles h;
    h.db = StandinAddDatabase(kPath, kUser);
    h.note = StandinAddNote(h.db, 0x8f6);
    h.orphan = StandinAddNote(0, 0x8f7);
    StandinSetTextItem(h.note, "From", "CN=Clerk/O=Org");

    EXPECT_EQ(GetParam().fire(h), 725);

    const std::vector<std::string> expected = GetParam().message.empty()
                                                  ? std::vector<std::string>{}
                                                  : std::vector<std::string>{GetParam().message};
    EXPECT_EQ(TakeMessages(), expected);
    const LookupCalls &calls = GetParam().calls;
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFNoteGetInfo), calls.noteInfo);
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFDbPathGet), calls.path);
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFDbUserNameGet), calls.user);
    for (StandinCall other : {STANDIN_CALL_NSFItemInfo, STANDIN_CALL_NSFItemGetText,
                              STANDIN_CALL_NSFItemQuery, STANDIN_CALL_NSFItemGetTextListEntries,
                              STANDIN_CALL_IDEntries, STANDIN_CALL_ConvertTIMEDATEToText}) {
        EXPECT_EQ(StandinCallCount(other), 0u) << "host call " << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ZeroHandlesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ZeroHandleCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
