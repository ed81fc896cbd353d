// The table of every message: one row per extension event id and per hook event code.
#include "MessageContract.h"

namespace contract {

namespace {

using K = FieldKind;

// Fields that many events share.
const FieldDefinition kPath{"path", K::Text, "canonical path of the database"};
// Wherever this constant is used it is the last field of its row. Hook events carry the user first
// instead, with a definition of their own, because there the host passes the name and it may be
// empty.
const FieldDefinition kUser{"user", K::Text, "user name of the database"};
// For the events whose second database must be there. Events 50 and 127 spell out their own
// "secondPath": in the first it may be empty, in the second the meaning names the argument it
// comes from.
const FieldDefinition kSecondPath{"secondPath", K::Text, "canonical path of the second database"};
// For events that get a note handle and report the ID of that note. Where the ID itself is an
// argument, the row uses Note() instead, so that its meaning can name the argument.
const FieldDefinition kNoteId{"noteId", K::NoteId, "ID of the note"};

// The number is signed, so a 32-bit value with its top bit set appears as a negative decimal. In
// the example of event 10, the first UNID word -2023406815 is the unsigned value 2271560481
// (4294967296 - 2023406815).
FieldDefinition Int(const char *name, const char *meaning) {
    return {name, K::Int32, meaning};
}
// In the examples of the events a note ID is written in decimal, as in 2310. The hook events use
// K::Hex32 for theirs, where the same ID is written 906, so the two kinds must not be exchanged.
FieldDefinition Note(const char *name, const char *meaning) {
    return {name, K::NoteId, meaning};
}
// An unsigned 16-bit value, 0 to 65535. The examples of events 136 and 137 show the upper end,
// 65535, which stays positive here. An argument wider than that needs Int, as the open flags of
// event 64 have, while those of event 5 are a Word.
FieldDefinition Word(const char *name, const char *meaning) {
    return {name, K::Uint16, meaning};
}
// A path of this kind comes with no refusal for a null text (events 23, 54, 63 and 121), while
// events 3 and 4, whose path is a plain Text, do list one. The field can be empty and still keeps
// its place between the commas, as the stop file in the example of event 12.
FieldDefinition Safe(const char *name, const char *meaning) {
    return {name, K::SafeText, meaning};
}

// Refusals that many events share.
const char kDbZero[] = "the database handle (argument 1) is 0";
// Goes with kDbZero: a row that lists this one for its first argument's database names the zero
// handle as well, since path and user are both looked up from that handle.
const char kLookupFails[] = "the path or the user of the database cannot be looked up";
// The pair for events whose first argument is a note: the handle can be 0, or the database behind
// the note can fail the lookup. NoteUpdate lists a third case between the two, a note whose
// database is 0.
const char kNoteZero[] = "the note handle (argument 1) is 0";
const char kNoteLookupFails[] = "the path or the user of the note's database cannot be looked up";
// Names no argument number, because the position differs between events. Rows 127 and 209 write
// the refusal out with the argument it concerns and share only kSecondLookupFails.
const char kSecondZero[] = "the second database handle is 0";
const char kSecondLookupFails[] = "the path of the second database cannot be looked up";

// The order of the fields is their order in the message, as the examples show, so a field moved
// here changes how the message is read. Some callers pass the c_str() of a temporary string as the
// example, which ends with their return statement, so the contract has to hold the characters
// themselves and not the pointer.
MessageContract Event(unsigned id, const char *operation, std::vector<FieldDefinition> fields,
                      std::vector<std::string> refusals, const char *example) {
    return {Header::Event, id, operation, std::move(fields), std::move(refusals), example};
}

// The events that report their first argument's database alone.
MessageContract DatabaseOnly(unsigned id, const char *operation, const char *example) {
    // Such a message has two fields, path and then user, and is refused when the handle is 0 or
    // its lookup fails. An event that reports anything beyond these two needs a row of its own, as
    // event 5 does for its note ID and flags.
    return Event(id, operation, {kPath, kUser}, {kDbZero, kLookupFails}, example);
}

// Events 47, 102 and 164 share this layout and the operation name "NSFNoteUpdate", so only the
// code tells them apart. The example is built from the ID to match its row: 47 gives
// "[[event:47]];apps\orders.nsf,2310,4,CN=Admin/O=Org".
MessageContract NoteUpdate(unsigned id) {
    return Event(
        id, "NSFNoteUpdate",
        {kPath, kNoteId, Word("updateFlags", "update flags (argument 2)"), kUser},
        {kNoteZero, "the note's database is 0", kNoteLookupFails},
        ("[[event:" + std::to_string(id) + "]];apps\\orders.nsf,2310,4,CN=Admin/O=Org").c_str());
}

// Used for events 23 and 121. The path is reported as given, with no lookup, and no user is
// reported, which is why the list of refusals is empty. A missing pair does not shorten the
// message: both numbers are then 0 and there are still four fields.
MessageContract Compact(unsigned id, const char *operation) {
    return Event(
        id, operation,
        {Safe("path", "path of the database, as given"),
         Word("options", "compaction options (argument 2)"),
         Int("stat1", "first value of the pair at argument 3; 0 without a pair"),
         Int("stat2", "second value of the pair at argument 3; 0 without a pair")},
        {}, ("[[event:" + std::to_string(id) + "]];apps\\orders.nsf,16,1048576,524288").c_str());
}

// Used for events 139 and 140. Two databases are involved, so both handles and both lookups can
// refuse the message, but the user is that of the first database alone. In the example the name
// before the 2 is the manager and the same name after it is the user.
MessageContract AclCopy(unsigned id, const char *operation) {
    return Event(id, operation,
                 {kPath, kSecondPath, Safe("manager", "text of argument 3"),
                  Word("defaultAccess", "argument 4"), kUser},
                 {kDbZero, kLookupFails, kSecondZero, kSecondLookupFails},
                 ("[[event:" + std::to_string(id) +
                  "]];apps\\orders.ntf,apps\\orders.nsf,CN=Admin/O=Org,2,CN=Admin/O=Org")
                     .c_str());
}

// Used for events 256 and 257, which differ in code and operation name. The note is given by its
// ID and not by a handle, so the refusals concern the database alone.
MessageContract NoteLock(unsigned id, const char *operation) {
    return Event(
        id, operation,
        {kPath, Note("noteId", "ID of the note (argument 2)"), Int("flags", "argument 3"), kUser},
        {kDbZero, kLookupFails},
        ("[[event:" + std::to_string(id) + "]];apps\\orders.nsf,2310,1,CN=Admin/O=Org").c_str());
}

// The operation is the callback's name. The flags definition is handed in because its meaning
// differs: for code 500 a 0 can also mean that the host passed no flags. A missing user is no
// refusal and leaves the first field empty, whereas a message over 255 bytes is one, a limit that
// no event row lists.
MessageContract HookEvent(unsigned code, const char *callback, FieldDefinition flags,
                          const char *example) {
    return {Header::HookEvent,
            code,
            callback,
            {{"user", K::Text, "user name the host passed; empty when it passed none"},
             kPath,
             {"noteId", K::Hex32, "ID of the note"},
             std::move(flags)},
            {"the note handle or the database handle is 0",
             "the path of the database cannot be looked up",
             "the message would be longer than 255 bytes"},
            example};
}

// Called once, by AllContracts. The rows stand in ascending order of code within each header for
// the reader's sake; FindContract builds its index from the codes and does not need the order.
// Gaps in the numbering are codes without a contract. A new row needs its fields in message order
// and an example with the same code and number of fields.
std::vector<MessageContract> BuildContracts() {
    // An empty list under a readable name, for events that list no refusal, such as 69 and 227. An
    // event without fields, such as 69 or 90, still has its header as the whole message.
    const std::vector<std::string> never;
    return {
        DatabaseOnly(1, "NSFDbClose", "[[event:1]];apps\\orders.nsf,CN=Admin/O=Org"),
        DatabaseOnly(2, "NSFDbClose", "[[event:2]];apps\\orders.nsf,CN=Admin/O=Org"),
        Event(3, "NSFDbCreate",
              {{"path", K::Text, "path of the new database, as given"},
               Word("dbClass", "database class (argument 2)"),
               {"force", K::Flag, "whether argument 3 was set"}},
              {"the path text is null"}, "[[event:3]];apps\\new.nsf,1,false"),
        Event(4, "NSFDbDelete", {{"path", K::Text, "path of the database, as given"}},
              {"the path text is null"}, "[[event:4]];apps\\old.nsf"),
        Event(5, "NSFNoteOpen",
              {kPath, Note("noteId", "ID of the note (argument 2)"),
               Word("openFlags", "open flags (argument 3)"), kUser},
              {kDbZero, kLookupFails}, "[[event:5]];apps\\orders.nsf,2310,0,CN=Admin/O=Org"),
        Event(6, "NSFNoteClose", {kPath, kNoteId, kUser},
              {"the note's database is 0", "the note's ID is 0", kNoteLookupFails},
              "[[event:6]];apps\\orders.nsf,2310,CN=Admin/O=Org"),
        DatabaseOnly(7, "NSFNoteCreate", "[[event:7]];apps\\orders.nsf,CN=Admin/O=Org"),
        Event(8, "NSFNoteDelete",
              {kPath, Note("noteId", "ID of the note (argument 2)"),
               Word("updateFlags", "update flags (argument 3)"), kUser},
              {kDbZero, kLookupFails}, "[[event:8]];apps\\orders.nsf,2310,0,CN=Admin/O=Org"),
        Event(10, "NSFNoteOpenByUNID",
              {kPath, Int("unid1", "first 32-bit word of the UNID; 0 without a UNID"),
               Int("unid2", "second word of the UNID; 0 without a UNID"),
               Int("unid3", "third word of the UNID; 0 without a UNID"),
               Int("unid4", "fourth word of the UNID; 0 without a UNID"),
               Word("openFlags", "open flags (argument 3)"), kUser},
              {kDbZero, kLookupFails},
              "[[event:10]];apps\\orders.nsf,-2023406815,1111638594,0,305419896,0,CN=Admin/O=Org"),
        Event(12, "FTIndex",
              {kPath, Word("options", "indexing options (argument 2)"),
               Safe("stopFile", "text of argument 3"),
               Int("stat1", "first value at argument 4; 0 without them"),
               Int("stat2", "second value at argument 4; 0 without them"),
               Int("stat3", "third value at argument 4; 0 without them"),
               Int("stat4", "fourth value at argument 4; 0 without them"), kUser},
              {kDbZero, kLookupFails},
              "[[event:12]];apps\\orders.nsf,4,,120,3,1,40960,CN=Admin/O=Org"),
        Event(13, "FTSearch",
              {kPath, Safe("query", "the query (argument 4)"),
               Int("options", "search options (argument 5)"),
               Word("limit", "most documents to return (argument 6)"),
               Int("resultCount", "the value at argument 8; 0 without it"), kUser},
              {kDbZero, kLookupFails},
              "[[event:13]];apps\\orders.nsf,invoice,0,50,12,CN=Admin/O=Org"),
        Compact(23, "NSFDbCompact"),
        Event(24, "NSFDbDeleteNotes",
              {kPath,
               {"noteIds", K::IdList, "IDs of the deleted notes, in the table's order"},
               kUser},
              {kDbZero, kLookupFails, "the memory for the note-ID list cannot be had"},
              "[[event:24]];apps\\orders.nsf,1234:1238:2010,CN=Admin/O=Org"),
        NoteUpdate(47),
        Event(50, "NIFOpenCollection",
              {kPath,
               {"secondPath", K::Text,
                "canonical path of the second database; empty when there is none"},
               Note("viewNoteId", "note ID of the view (argument 3)"),
               Word("openFlags", "open flags (argument 4)"),
               kUser},
              {kDbZero, kLookupFails,
               "the second database handle is not 0 and its path cannot be looked up"},
              "[[event:50]];apps\\orders.nsf,,2318,0,CN=Admin/O=Org"),
        Event(54, "NSFDbRename",
              {Safe("path", "old path of the database, as given"),
               Safe("newPath", "new path, as given")},
              never, "[[event:54]];apps\\old.nsf,apps\\new.nsf"),
        DatabaseOnly(59, "NSFDbReopen", "[[event:59]];apps\\orders.nsf,CN=Admin/O=Org"),
        Event(63, "NSFDbOpenExtended",
              {Safe("path", "path of the database, as given"),
               Word("options", "open options (argument 2)")},
              never, "[[event:63]];apps\\orders.nsf,0"),
        Event(64, "NSFNoteOpenExtended",
              {kPath, Note("noteId", "ID of the note (argument 2)"),
               Int("openFlags", "open flags (argument 3)"), Int("options", "argument 4"), kUser},
              {kDbZero, kLookupFails}, "[[event:64]];apps\\orders.nsf,2310,0,0,CN=Admin/O=Org"),
        Event(69, "TerminateNSF", {}, never, "[[event:69]];"),
        Event(70, "NSFNoteDecrypt", {kPath, kNoteId, Word("decryptFlags", "argument 2"), kUser},
              {kNoteZero, kNoteLookupFails}, "[[event:70]];apps\\orders.nsf,2310,0,CN=Admin/O=Org"),
        Event(75, "NSFConflictHandler",
              {kPath, {"noteId", K::NoteId, "ID of the note of argument 2"}, kUser},
              {kDbZero, kLookupFails, "the note handle (argument 2) is 0"},
              "[[event:75]];apps\\orders.nsf,2310,CN=Admin/O=Org"),
        Event(83, "MailSendNote",
              {{"sender", K::Text, "text of the mail's item \"From\""},
               {"sendTo", K::TextList, "entries of the item \"SendTo\"; empty when it has none"},
               {"copyTo", K::TextList, "entries of the item \"CopyTo\"; empty when it has none"},
               Word("flags", "argument 3")},
              {kNoteZero, "the mail note has no item \"From\""},
              "[[event:83]];CN=Clerk/O=Org,CN=Sales/O=Org**CN=Audit/O=Org,,0"),
        Event(90, "ClearPassword", {}, never, "[[event:90]];"),
        NoteUpdate(102),
        Compact(121, "NSFDbCompactExtended"),
        Event(124, "AdminProcessRequest",
              {{"path", K::Text, "canonical path of the first note's database"},
               {"noteId", K::NoteId, "ID of the first note"},
               {"secondNoteId", K::NoteId, "ID of the second note"},
               {"user", K::Text, "user name of the first note's database"}},
              {"the first note's database is 0", "either note's ID is 0", kLookupFails},
              "[[event:124]];admin4.nsf,2310,2314,CN=Admin/O=Org"),
        Event(127, "NSFDbCopyNote",
              {kPath,
               Note("noteId", "ID of the note (argument 4)"),
               {"secondPath", K::Text, "canonical path of the database copied to (argument 5)"},
               kUser},
              {kDbZero, kLookupFails, "the second database handle (argument 5) is 0",
               kSecondLookupFails},
              "[[event:127]];apps\\orders.nsf,2310,backup\\orders.nsf,CN=Admin/O=Org"),
        Event(128, "NSFNoteCopy", {kPath, kNoteId, kUser}, {kNoteZero, kNoteLookupFails},
              "[[event:128]];apps\\orders.nsf,2310,CN=Admin/O=Org"),
        Event(129, "NSFNoteAttachFile",
              {kPath, kNoteId, Safe("fileName", "file attached (argument 4)"),
               Safe("originalFileName", "the file's original name (argument 5)"),
               Word("encoding", "argument 6"), kUser},
              {kNoteZero, kNoteLookupFails},
              "[[event:129]];apps\\orders.nsf,2310,c:\\tmp\\a.pdf,a.pdf,1,CN=Admin/O=Org"),
        Event(130, "NSFNoteDetachFile",
              {kPath,
               kNoteId,
               {"itemName", K::Text, "name of the attachment's item, at most 32 bytes"},
               kUser},
              {kNoteZero, kNoteLookupFails},
              "[[event:130]];apps\\orders.nsf,2310,att1,CN=Admin/O=Org"),
        Event(131, "NSFNoteExtractFile",
              {kPath,
               kNoteId,
               {"itemName", K::Text, "name of the attachment's item, at most 32 bytes"},
               Safe("fileName", "file extracted to (argument 4)"),
               kUser},
              {kNoteZero, kNoteLookupFails},
              "[[event:131]];apps\\orders.nsf,2310,att1,,CN=Admin/O=Org"),
        Event(136, "NSFDbCopy",
              {kPath,
               kSecondPath,
               {"since", K::Text, "host's text of the TIMEDATE in arguments 3 and 4"},
               Word("noteClassMask", "argument 5"),
               kUser},
              {kDbZero, kLookupFails, kSecondZero, kSecondLookupFails,
               "the time cannot be turned into text"},
              "[[event:136]];apps\\orders.nsf,backup\\orders.nsf,01/02/2020 10:11:12 "
              "AM,65535,CN=Admin/O=Org"),
        Event(137, "NSFDbCreateAndCopy",
              {kPath, kSecondPath, Word("noteClass", "argument 3"), Word("limit", "argument 4"),
               Int("flags", "argument 5"), kUser},
              {kDbZero, kLookupFails, kSecondZero, kSecondLookupFails},
              "[[event:137]];apps\\orders.nsf,apps\\copy.nsf,65535,0,0,CN=Admin/O=Org"),
        Event(138, "NSFDbCopyACL", {kPath, kSecondPath, kUser},
              {kDbZero, kLookupFails, kSecondZero, kSecondLookupFails},
              "[[event:138]];apps\\orders.nsf,apps\\copy.nsf,CN=Admin/O=Org"),
        AclCopy(139, "NSFDbCopyTemplateACL"),
        AclCopy(140, "NSFDbCreateACLFromTemplate"),
        DatabaseOnly(144, "FTDeleteIndex", "[[event:144]];apps\\orders.nsf,CN=Admin/O=Org"),
        NoteUpdate(164),
        Event(170, "AgentOpen",
              {kPath, Note("agentNoteId", "note ID of the agent (argument 2)"), kUser},
              {kDbZero, kLookupFails}, "[[event:170]];apps\\orders.nsf,2334,CN=Admin/O=Org"),
        Event(209, "NSFAddToFolder",
              {kPath, kSecondPath, Note("folderNoteId", "note ID of the folder (argument 3)"),
               Int("argument4", "argument 4"), Int("argument6", "argument 6"), kUser},
              {kDbZero, kLookupFails, "the second database handle (argument 2) is 0",
               kSecondLookupFails},
              "[[event:209]];apps\\orders.nsf,apps\\orders.nsf,2338,0,0,CN=Admin/O=Org"),
        Event(223, "RouterJournalMessage", {kPath, Int("argument2", "argument 2"), kUser},
              {kDbZero, kLookupFails}, "[[event:223]];mail.box,2310,CN=Router/O=Org"),
        Event(224, "SMTPConnect",
              {Int("argument1", "argument 1"), Safe("argument2", "text of argument 2"),
               Safe("argument3", "text of argument 3"), Int("argument4", "argument 4"),
               Safe("argument5", "text of argument 5"), Int("argument6", "argument 6")},
              never, "[[event:224]];17,mx.example.org,192.0.2.7,25,,0"),
        Event(225, "SMTPCommand",
              {Int("argument1", "argument 1"), Safe("argument2", "text of argument 2"),
               Int("argument3", "argument 3"), Safe("argument4", "text of argument 4"),
               Int("argument5", "argument 5")},
              never, "[[event:225]];17,MAIL FROM:<a@example.org>,250,OK,0"),
        Event(226, "SMTPMessageAccept",
              {Int("argument1", "argument 1"),
               {"path", K::Text, "canonical path of the note's database"},
               {"noteId", K::NoteId, "ID of the note (argument 2)"},
               Safe("argument3", "text of argument 3"),
               Int("argument4", "argument 4"),
               {"user", K::Text, "user name of the note's database"}},
              {"the note handle (argument 2) is 0", kNoteLookupFails},
              "[[event:226]];17,mail.box,2310,<id@example.org>,2048,CN=Router/O=Org"),
        Event(227, "SMTPDisconnect", {Int("argument1", "argument 1")}, never, "[[event:227]];17"),
        Event(244, "MediaRecovery",
              {kPath,
               {"noteId", K::NoteId, "ID of the note of argument 2"},
               Int("argument3", "argument 3"),
               Int("argument4", "argument 4"),
               Int("argument5", "argument 5"),
               kUser},
              {kDbZero, kLookupFails, "the note handle (argument 2) is 0"},
              "[[event:244]];apps\\orders.nsf,2310,1,0,0,CN=Admin/O=Org"),
        Event(
            251, "NSFNoteCipherDecrypt", {kPath, kNoteId, Int("decryptFlags", "argument 3"), kUser},
            {kNoteZero, kNoteLookupFails}, "[[event:251]];apps\\orders.nsf,2310,0,CN=Admin/O=Org"),
        Event(252, "NSFNoteCipherExtractFile",
              {kPath,
               kNoteId,
               Int("flags", "argument 4"),
               {"itemName", K::Text, "name of the attachment's item, at most 32 bytes"},
               Safe("fileName", "file extracted to (argument 6)"),
               kUser},
              {kNoteZero, kNoteLookupFails},
              "[[event:252]];apps\\orders.nsf,2310,1,att1,,CN=Admin/O=Org"),
        NoteLock(256, "NSFDbNoteLock"),
        NoteLock(257, "NSFDbNoteUnlock"),
        HookEvent(500, "kivoNoteUpdate",
                  {"flags", K::Hex16, "update flags; 0 when the host passed none"},
                  "[[dbhookevent:500]];CN=Editor/O=Org,apps/orders.nsf,906,0"),
        HookEvent(501, "kivoNoteOpen", {"flags", K::Hex16, "open flags"},
                  "[[dbhookevent:501]];Reader,apps/orders.nsf,8f6,0"),
    };
}

}  // namespace

// The table is built on the first call, which C++ makes safe between threads, and does not change
// afterwards, so pointers to its rows stay valid while the program runs. The rows copy the shared
// fields above, which are objects with string members: the first call must come after this file's
// globals are initialised, not from another file's static initialiser.
const std::vector<MessageContract> &AllContracts() {
    static const std::vector<MessageContract> contracts = BuildContracts();
    return contracts;
}

// Null means that the header has no contract with this code, so the caller must test the result.
// The header is part of the key: code 500 is found as a hook event but not as an event.
const MessageContract *FindContract(Header header, unsigned code) {
    // The contracts of each header by code, looked up for every message.
    using ByCode = std::vector<const MessageContract *>;
    // Built once by the lambda, on the first lookup; later calls only read it. The first vector
    // holds the events and the second the hook events, each with one slot per code from 0 up to
    // its largest. With the rows above that is 258 slots for events and 502 for hook events,
    // mostly null, in exchange for a lookup without a search.
    static const std::pair<ByCode, ByCode> index = [] {
        std::pair<ByCode, ByCode> byCode;
        // The loop variable has to be a reference: the index keeps the addresses of the rows, and
        // the address of a copy would be dead after each turn.
        for (const MessageContract &contract : AllContracts()) {
            ByCode &codes = contract.header == Header::Event ? byCode.first : byCode.second;
            // Slots added by resize are null, which marks the codes without a row. After event 8
            // the vector has 9 slots; event 10 grows it to 11 and leaves slot 9 null. The test
            // keeps a smaller code that comes later from shrinking the vector and losing entries.
            if (codes.size() <= contract.code) codes.resize(contract.code + 1);
            // Two rows with the same header and code would not be reported: the later one takes
            // the slot and the earlier one can no longer be found here.
            codes[contract.code] = &contract;
        }
        return byCode;
    }();
    const ByCode &codes = header == Header::Event ? index.first : index.second;
    // The bound is tested before the slot is read, since the code may be any unsigned number. For
    // events, 9 lies inside the vector and gives its null slot, while 258 is past the end and
    // gives null by the test.
    return code < codes.size() ? codes[code] : nullptr;
}

}  // namespace contract
