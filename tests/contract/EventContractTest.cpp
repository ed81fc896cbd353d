// Every event of both add-ins as built, held against the contract table: each is fired
// through the stand-in host with distinctive argument values, and the one message that
// arrives must decode into exactly the named fields those values give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AddinLibrary.h"
#include "ExpectedFields.h"
#include "HostArguments.h"
#include "HostJournal.h"
#include "MessageDecoder.h"
#include "NoHostMisuse.h"
#include "standin.h"

#if defined(_WIN32)
#include "ProgramFolder.h"
#endif

// Declared at global scope on purpose: inside the unnamed namespace below it would be a different
// type. Only a pointer to it is used, so it needs no definition here.
struct dbhookvec;

namespace {

// Both locations are passed in and the platform picks one at compile time; the cast to void keeps
// the other parameter from raising an unused warning.
std::string AddinPath(const char *linuxPath, const char *windowsFile) {
#if defined(_WIN32)
    (void)linuxPath;
    return ProgramFolder() + "\\" + windowsFile;
#else
    (void)windowsFile;
    return linuxPath;
#endif
}

// Neither this path nor kUser holds a comma. Messages with path and user side by side would
// otherwise be ambiguous to the decoder and fail for the wrong reason.
const char kPath[] = "apps\\orders.nsf";
const char kUser[] = "CN=Admin/O=Org";
const char kSecondPath[] = "backup\\copy.nsf";

// What an event names: a database, a second one (whose user is never sent) and notes.
struct World {
    // Creating a World adds both databases to the host, so it has to happen in the test body,
    // after SetUp has called StandinReset.
    DBHANDLE db = StandinAddDatabase(kPath, kUser);
    // Has a user of its own, so a message that took the user from the wrong database would show
    // "CN=Other/O=Org" and fail.
    DBHANDLE second = StandinAddDatabase(kSecondPath, "CN=Other/O=Org");
    // Puts the note in the first database; a note in the second one is added with StandinAddNote
    // directly, as event 124 does.
    NOTEHANDLE note(NOTEID id) const { return StandinAddNote(db, id); }
};

// Fires the event after a successful operation, its arguments passed as the host passes
// them: values and handles int-sized, texts and structures as pointers.
template <typename... Arguments>
void Fire(unsigned eventId, Arguments... arguments) {
    // Counts the callbacks that ran; exactly one is expected. A failed ASSERT returns from this
    // function only, so the test goes on to look for the message and fails there too.
    DWORD called = 0;
    // Passes the arguments on with the types the case gave them, which is why the cases write 0u
    // or 2u: the callee reads them by the type it expects.
    FireEvent(&called, eventId, 0u, arguments...);
    ASSERT_EQ(called, 1u) << "event " << eventId << " is not registered";
}

// The name must be "Event", the number, an underscore and more text, because the tests below cut
// the event's number out of it.
struct EventCase {
    const char *name;
    // A std::function, since the helpers below return lambdas that capture the event's number,
    // which a plain function pointer could not hold.
    std::function<void(World &)> fire;
    Fields expected;
};

void PrintTo(const EventCase &c, std::ostream *os) {
    *os << c.name;
}

// A 16-bit value with bit 16 set as well: only the low 16 bits may reach the message.
constexpr unsigned High(unsigned low16) {
    // For example, High(4) is 0x10004. Cut to 16 bits it gives the expected 4; passed on uncut it
    // would arrive as 65540.
    return 0x10000u | low16;
}

// These three pairs must stay above kEventCases: its initialiser copies them, and objects in one
// source file are initialised in the order they are defined.
const std::pair<std::string, Value> P{"path", std::string(kPath)};
const std::pair<std::string, Value> U{"user", std::string(kUser)};
const std::pair<std::string, Value> S{"secondPath", std::string(kSecondPath)};

std::pair<std::string, Value> I(const char *name, int64_t value) {
    return {name, value};
}
std::pair<std::string, Value> T(const char *name, const char *text) {
    return {name, std::string(text)};
}

// The number is captured by value because the lambda runs long after this function has returned.
EventCase DatabaseOnly(const char *name, unsigned id) {
    return {name, [id](World &w) { Fire(id, w.db); }, {P, U}};
}

// Only a note handle is passed, so the expected path, note ID and user all have to be found
// through the note.
EventCase NoteUpdate(const char *name, unsigned id) {
    return {name,
            [id](World &w) { Fire(id, w.note(2312), High(4)); },
            {P, I("noteId", 2312), I("updateFlags", 4), U}};
}

EventCase Compact(const char *name, unsigned id) {
    return {name,
            [id](World &) {
                // The array is passed as a pointer to its first element. The second value,
                // 0xfffffff0, must come out as the signed number -16.
                static const DWORD pair[2] = {1048576, 0xfffffff0u};
                Fire(id, "apps\\big.nsf", High(16), pair);
            },
            {T("path", "apps\\big.nsf"), I("options", 16), I("stat1", 1048576), I("stat2", -16)}};
}

// Two handles go in, but the expected user is that of the first database.
EventCase AclCopy(const char *name, unsigned id) {
    return {name,
            [id](World &w) { Fire(id, w.db, w.second, "CN=Manager/O=Org", High(6)); },
            {P, S, T("manager", "CN=Manager/O=Org"), I("defaultAccess", 6), U}};
}

EventCase NoteLock(const char *name, unsigned id) {
    // The same bits are read by field: as flags 0x80000001 is the signed -2147483647, whereas a
    // note ID with its top bit set stays unsigned.
    return {name,
            [id](World &w) { Fire(id, w.db, 2337u, 0x80000001u); },
            {P, I("noteId", 2337), I("flags", -2147483647), U}};
}

// An attachment event's note, with "att1" at the item block id (7, 3).
NOTEHANDLE AttachmentNote(World &w, NOTEID id) {
    NOTEHANDLE note = w.note(id);
    // The events that use this note pass 7 and High(3) as two arguments, never the name, so "att1"
    // in a message shows that the item was looked up with the second part cut to 3.
    StandinSetItemAtBlock(note, 7, 3, "att1");
    return note;
}

// Kept in the order of the contract table, since CoversEveryRegisteredEvent compares the two as
// ordered lists. An argument passed as 0u with no counterpart in the expected fields is one the
// message does not carry.
const EventCase kEventCases[] = {
    DatabaseOnly("Event1_NSFDbClose", 1),
    DatabaseOnly("Event2_NSFDbClose", 2),
    {"Event3_NSFDbCreate",
     [](World &) { Fire(3, "apps\\new.nsf", High(7), 2u); },
     {T("path", "apps\\new.nsf"), I("dbClass", 7), {"force", true}}},
    {"Event4_NSFDbDelete", [](World &) { Fire(4, "apps\\old.nsf"); }, {T("path", "apps\\old.nsf")}},
    {"Event5_NSFNoteOpen",
     [](World &w) { Fire(5, w.db, 2310u, High(3)); },
     {P, I("noteId", 2310), I("openFlags", 3), U}},
    {"Event6_NSFNoteClose", [](World &w) { Fire(6, w.note(2311)); }, {P, I("noteId", 2311), U}},
    DatabaseOnly("Event7_NSFNoteCreate", 7),
    {"Event8_NSFNoteDelete",
     [](World &w) { Fire(8, w.db, 0xfffffff0u, High(5)); },
     {P, I("noteId", 0xfffffff0), I("updateFlags", 5), U}},
    {"Event10_NSFNoteOpenByUNID",
     [](World &w) {
         // The first word has its top bit set: 0x87654321 is 2271560481, less 4294967296 gives
         // -2023406815. The four words differ, so a swapped pair would show.
         static const DWORD unid[4] = {0x87654321u, 2, 3, 4};
         Fire(10, w.db, unid, High(6));
     },
     {P, I("unid1", -2023406815), I("unid2", 2), I("unid3", 3), I("unid4", 4), I("openFlags", 6),
      U}},
    {"Event12_FTIndex",
     [](World &w) {
         static const DWORD stats[4] = {120, 3, 1, 0xffffffffu};
         Fire(12, w.db, High(9), "stop.txt", stats);
     },
     {P, I("options", 9), T("stopFile", "stop.txt"), I("stat1", 120), I("stat2", 3), I("stat3", 1),
      I("stat4", -1), U}},
    {"Event13_FTSearch",
     [](World &w) {
         // The result count is passed by address, unlike the other numbers, and the add-in has to
         // read the 12 through it.
         static const DWORD found = 12;
         Fire(13, w.db, 0u, 0u, "invoice", 0xfffffff0u, High(50), 0u, &found);
     },
     {P, T("query", "invoice"), I("options", -16), I("limit", 50), I("resultCount", 12), U}},
    Compact("Event23_NSFDbCompact", 23),
    {"Event24_NSFDbDeleteNotes",
     [](World &w) {
         // The last ID has its top bit set and must come back as 0x80000001, not as a negative
         // number.
         const NOTEID ids[3] = {1234, 1238, 0x80000001u};
         Fire(24, w.db, StandinAddIdTable(ids, 3));
     },
     {P, {"noteIds", std::vector<uint32_t>{1234, 1238, 0x80000001u}}, U}},
    NoteUpdate("Event47_NSFNoteUpdate", 47),
    {"Event50_NIFOpenCollection",
     [](World &w) { Fire(50, w.db, w.second, 2318u, High(1)); },
     {P, S, I("viewNoteId", 2318), I("openFlags", 1), U}},
    {"Event54_NSFDbRename",
     [](World &) { Fire(54, "apps\\old.nsf", "apps\\new.nsf"); },
     {T("path", "apps\\old.nsf"), T("newPath", "apps\\new.nsf")}},
    DatabaseOnly("Event59_NSFDbReopen", 59),
    {"Event63_NSFDbOpenExtended",
     [](World &) { Fire(63, "apps\\x.nsf", High(8)); },
     {T("path", "apps\\x.nsf"), I("options", 8)}},
    {"Event64_NSFNoteOpenExtended",
     [](World &w) { Fire(64, w.db, 2313u, 0x20u, 0xfffffffeu); },
     {P, I("noteId", 2313), I("openFlags", 32), I("options", -2), U}},
    {"Event69_TerminateNSF", [](World &) { Fire(69); }, {}},
    {"Event70_NSFNoteDecrypt",
     [](World &w) { Fire(70, w.note(2314), High(2)); },
     {P, I("noteId", 2314), I("decryptFlags", 2), U}},
    {"Event75_NSFConflictHandler",
     [](World &w) { Fire(75, w.db, w.note(2315)); },
     {P, I("noteId", 2315), U}},
    {"Event83_MailSendNote",
     [](World &w) {
         // Each list is set up before entries are added to it. SendTo gets two entries and CopyTo
         // one, so the decoded vectors show both the order of entries and where one list ends.
         NOTEHANDLE mail = w.note(2340);
         StandinSetTextItem(mail, "From", "CN=Clerk/O=Org");
         StandinSetTextList(mail, "SendTo");
         StandinAddTextListEntry(mail, "SendTo", "CN=Sales/O=Org");
         StandinAddTextListEntry(mail, "SendTo", "CN=Audit/O=Org");
         StandinSetTextList(mail, "CopyTo");
         StandinAddTextListEntry(mail, "CopyTo", "CN=Boss/O=Org");
         Fire(83, mail, 0u, High(1));
     },
     {T("sender", "CN=Clerk/O=Org"),
      {"sendTo", std::vector<std::string>{"CN=Sales/O=Org", "CN=Audit/O=Org"}},
      {"copyTo", std::vector<std::string>{"CN=Boss/O=Org"}},
      I("flags", 1)}},
    {"Event90_ClearPassword", [](World &) { Fire(90); }, {}},
    NoteUpdate("Event102_NSFNoteUpdate", 102),
    Compact("Event121_NSFDbCompactExtended", 121),
    {"Event124_AdminProcessRequest",
     [](World &w) { Fire(124, w.note(2316), StandinAddNote(w.second, 2317)); },
     {P, I("noteId", 2316), I("secondNoteId", 2317), U}},
    {"Event127_NSFDbCopyNote",
     [](World &w) { Fire(127, w.db, 0u, 0u, 2318u, w.second); },
     {P, I("noteId", 2318), S, U}},
    {"Event128_NSFNoteCopy", [](World &w) { Fire(128, w.note(2319)); }, {P, I("noteId", 2319), U}},
    {"Event129_NSFNoteAttachFile",
     [](World &w) { Fire(129, w.note(2320), 0u, 0u, "c:\\tmp\\a.pdf", "a.pdf", High(1)); },
     {P, I("noteId", 2320), T("fileName", "c:\\tmp\\a.pdf"), T("originalFileName", "a.pdf"),
      I("encoding", 1), U}},
    {"Event130_NSFNoteDetachFile",
     [](World &w) { Fire(130, AttachmentNote(w, 2321), 7u, High(3)); },
     {P, I("noteId", 2321), T("itemName", "att1"), U}},
    {"Event131_NSFNoteExtractFile",
     [](World &w) { Fire(131, AttachmentNote(w, 2322), 7u, High(3), "c:\\out\\a.pdf"); },
     {P, I("noteId", 2322), T("itemName", "att1"), T("fileName", "c:\\out\\a.pdf"), U}},
    {"Event136_NSFDbCopy",
     [](World &w) {
         // Ties this text to the pair 0x11 and 0x22 before the event fires; the event passes only
         // the two numbers, and the message must carry the text.
         StandinSetTimeText(0x11, 0x22, "01/02/2020 10:11:12 AM");
         // 0x1ffff cut to 16 bits is 65535, expected as a positive number and not as -1.
         Fire(136, w.db, w.second, 0x11u, 0x22u, 0x1ffffu);
     },
     {P, S, T("since", "01/02/2020 10:11:12 AM"), I("noteClassMask", 65535), U}},
    {"Event137_NSFDbCreateAndCopy",
     [](World &w) { Fire(137, w.db, w.second, High(1), 2u, 0xffffffffu); },
     {P, S, I("noteClass", 1), I("limit", 2), I("flags", -1), U}},
    {"Event138_NSFDbCopyACL", [](World &w) { Fire(138, w.db, w.second); }, {P, S, U}},
    AclCopy("Event139_NSFDbCopyTemplateACL", 139),
    AclCopy("Event140_NSFDbCreateACLFromTemplate", 140),
    DatabaseOnly("Event144_FTDeleteIndex", 144),
    NoteUpdate("Event164_NSFNoteUpdate", 164),
    {"Event170_AgentOpen",
     [](World &w) { Fire(170, w.db, 0x80000000u); },
     {P, I("agentNoteId", 0x80000000), U}},
    {"Event209_NSFAddToFolder",
     [](World &w) { Fire(209, w.db, w.second, 2330u, 2331u, 0u, 2332u); },
     {P, S, I("folderNoteId", 2330), I("argument4", 2331), I("argument6", 2332), U}},
    {"Event223_RouterJournalMessage",
     [](World &w) { Fire(223, w.db, 2333u); },
     {P, I("argument2", 2333), U}},
    {"Event224_SMTPConnect",
     [](World &) {
         // The null is cast so that it is passed as a text pointer like the other texts; it must
         // arrive as an empty text. The last argument arrives as -1.
         Fire(224, 17u, "mx.example.org", "192.0.2.7", 25u, static_cast<const char *>(nullptr),
              0xffffffffu);
     },
     {I("argument1", 17), T("argument2", "mx.example.org"), T("argument3", "192.0.2.7"),
      I("argument4", 25), T("argument5", ""), I("argument6", -1)}},
    {"Event225_SMTPCommand",
     [](World &) { Fire(225, 17u, "MAIL FROM:<a@example.org>", 250u, "OK", 3u); },
     {I("argument1", 17), T("argument2", "MAIL FROM:<a@example.org>"), I("argument3", 250),
      T("argument4", "OK"), I("argument5", 3)}},
    {"Event226_SMTPMessageAccept",
     [](World &w) { Fire(226, 18u, w.note(2334), "<id@example.org>", 2048u); },
     {I("argument1", 18), P, I("noteId", 2334), T("argument3", "<id@example.org>"),
      I("argument4", 2048), U}},
    {"Event227_SMTPDisconnect", [](World &) { Fire(227, 19u); }, {I("argument1", 19)}},
    {"Event244_MediaRecovery",
     [](World &w) { Fire(244, w.db, w.note(2335), 1u, 2u, 3u); },
     {P, I("noteId", 2335), I("argument3", 1), I("argument4", 2), I("argument5", 3), U}},
    {"Event251_NSFNoteCipherDecrypt",
     [](World &w) { Fire(251, w.note(2336), 0u, 0xfffffffcu); },
     {P, I("noteId", 2336), I("decryptFlags", -4), U}},
    {"Event252_NSFNoteCipherExtractFile",
     [](World &w) {
         // The message puts flags, the 0xffffffff here, before itemName, although the event passes
         // the item's block first.
         Fire(252, AttachmentNote(w, 2338), 7u, High(3), 0xffffffffu, 0u, "c:\\out\\b.pdf");
     },
     {P, I("noteId", 2338), I("flags", -1), T("itemName", "att1"), T("fileName", "c:\\out\\b.pdf"),
      U}},
    NoteLock("Event256_NSFDbNoteLock", 256),
    NoteLock("Event257_NSFDbNoteUnlock", 257),
};

class AddinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test left in the host. The libraries are already loaded by now,
        // as they are members built with the fixture, but their entry points have not run.
        StandinReset();
        ASSERT_TRUE(emBridge_.loaded()) << emBridge_.error();
        ASSERT_TRUE(dbHook_.loaded()) << dbHook_.error();
        ASSERT_EQ(StandinCreateQueue(kKivoQueue, 1000), NOERROR);
        // The lookup goes by name and both libraries use the same one, with different signatures.
        // The pointers are checked for null before either is called.
        auto emMain = emBridge_.function<STATUS (*)(void)>("MainEntryPoint");
        auto hookMain = dbHook_.function<STATUS (*)(dbhookvec *)>("MainEntryPoint");
        ASSERT_NE(emMain, nullptr);
        ASSERT_NE(hookMain, nullptr);
        ASSERT_EQ(emMain(), NOERROR);
        // The hook add-in gets the host's hook vector, through which StandinCallNoteOpen and
        // StandinCallNoteUpdate later reach it. The cast bridges two declarations of the vector's
        // type.
        ASSERT_EQ(hookMain(reinterpret_cast<dbhookvec *>(StandinHookVector())), NOERROR);
        // Drops what the start-up wrote to the journal, so that it is not mixed with the entries
        // of the test itself.
        TakeHostJournal();
    }
    void TearDown() override {
        // Runs before the reset, while the host still holds what the test did.
        ExpectNoHostMisuse();
        // Registrations and the hook vector point into these copies, which are unloaded next.
        StandinReset();
    }

    // The one message sent, decoded.
    void expectOneMessageWith(const std::string &header, const Fields &expected) {
        const std::vector<std::string> messages = TakeMessages();
        ASSERT_EQ(messages.size(), 1u) << "the add-in sent nothing, or more than one message";
        // Checked apart from the decoding, because decoded fields alone would not tell two events
        // with the same fields apart, such as 1 and 2.
        EXPECT_EQ(messages[0].substr(0, header.size()), header);
        const contract::DecodeResult decoded = contract::DecodeMessage(messages[0]);
        ASSERT_TRUE(decoded.ok) << messages[0] << "\n" << decoded.problem;
        EXPECT_EQ(FieldsOf(decoded.message), expected) << messages[0];
    }

private:
    // gtest builds a new fixture object for each test, so both libraries are opened before SetUp
    // and let go after TearDown, in reverse order.
    AddinLibrary emBridge_{AddinPath(KIVO_EMBRIDGE_PATH, "nkivoEmBridge.dll")};
    AddinLibrary dbHook_{AddinPath(KIVO_DBHOOK_PATH, "nkivoDbHook.dll")};
};

// Uses WithParamInterface and not TestWithParam, because AddinsTest already derives from
// ::testing::Test and a second such base would be ambiguous.
class EventContractTest : public AddinsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventContractTest, SendsTheContractsFields) {
    World world;
    GetParam().fire(world);
    // The header's id names the contract that decodes the fields.
    const std::string name = GetParam().name;
    // Skips the five letters of "Event" and stops at the underscore: in "Event83_MailSendNote" the
    // underscore is at 7, so two characters, "83", are taken.
    const std::string id = name.substr(5, name.find('_') - 5);
    expectOneMessageWith("[[event:" + id + "]];", GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, EventContractTest, ::testing::ValuesIn(kEventCases),
                         [](const ::testing::TestParamInfo<EventCase> &info) {
                             return info.param.name;
                         });

// Needs no add-in, so it is a plain TEST: it compares the case table with the contract table and
// fires nothing.
TEST(EventContractTable, CoversEveryRegisteredEvent) {
    std::vector<std::string> tested, contracted;
    for (const EventCase &c : kEventCases)
        tested.push_back(std::string(c.name).substr(0, std::string(c.name).find('_')));
    for (const contract::MessageContract &c : contract::AllContracts())
        if (c.header == contract::Header::Event)
            contracted.push_back("Event" + std::to_string(c.code));
    // Order and count matter too: a missing, repeated or misplaced case fails, as does a contract
    // without a case.
    EXPECT_EQ(tested, contracted);
}

TEST_F(AddinsTest, NoteOpenSendsHookEvent501) {
    World world;
    // The user comes from the call, not from the database, hence "Reader" and not kUser. The top
    // bits of the note ID and of the 16-bit flags are set, and both must stay positive: 0x8000 is
    // 32768.
    ASSERT_EQ(StandinCallNoteOpen("Reader", world.db, 0xabcdef12u, world.note(0xabcdef12u), 0x8000),
              NOERROR);
    expectOneMessageWith("[[dbhookevent:501]];", {T("user", "Reader"), T("path", kPath),
                                                  I("noteId", 0xabcdef12), I("flags", 0x8000)});
}

TEST_F(AddinsTest, NoteUpdateSendsHookEvent500) {
    World world;
    // A variable, since the update call takes the flags by address. The expected 0x8001 is 32769,
    // so the top bit must not turn it negative.
    WORD flags = 0x8001;
    ASSERT_EQ(StandinCallNoteUpdate("CN=Editor/O=Org", world.db, 2310, world.note(2310), &flags),
              NOERROR);
    expectOneMessageWith("[[dbhookevent:500]];", {T("user", "CN=Editor/O=Org"), T("path", kPath),
                                                  I("noteId", 2310), I("flags", 0x8001)});
}

}  // namespace
