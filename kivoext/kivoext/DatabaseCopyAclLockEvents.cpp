// Database copies, access-control list copies, note locks and media recovery. Each is led
// by a database reported with its path and user; the copies name a second database,
// reported by its path alone. The user always comes last.
#include "ArgumentLookups.h"
#include "ArgumentReader.h"
#include "EventFields.h"
#include "HostLookups.h"
#include "NoteOfDatabase.h"
#include "ParamExtractor.h"

namespace {

// Events 139 and 140: the two databases, the manager and the default access.
BOOL SendAclTemplate(CEventParams &params, EMRECORD *record) {
    // Arguments are handed out in the order of the calls, so the reads must follow the event's
    // argument list: both databases, the manager text, then the 16-bit access value. The two paths
    // and the user are looked up in one step, and a failure there ends the event with nothing
    // appended.
    ArgumentReader args(record);
    LookedUpDatabase database;
    DatabasePath secondDatabase;
    if (!LookUpDatabaseAndSecondPath(args, database, secondDatabase)) return FALSE;
    const char *manager = args.text();
    const WORD defaultAccess = args.value16();
    // Appending starts only after the last step that can return FALSE, so a FALSE result leaves
    // the builder without a partial list of fields.
    AddDatabasePath(params, database);
    AddSecondDatabasePath(params, secondDatabase);
    AddSafeTextField(params, manager);
    AddIntegerField(params, defaultAccess);
    AddDatabaseUser(params, database);
    return TRUE;
}

}  // namespace

BOOL getParamNSFDbCopy(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    DatabasePath secondDatabase;
    if (!LookUpDatabaseAndSecondPath(args, database, secondDatabase)) return FALSE;
    // The time must become text before anything is appended: when that fails the event ends with
    // FALSE, just as for a database that cannot be looked up.
    TimeText since;
    if (!LookUpTimeText(args.timeDate(), since)) return FALSE;
    const WORD noteClassMask = args.value16();
    AddDatabasePath(params, database);
    AddSecondDatabasePath(params, secondDatabase);
    AddTimeText(params, since);
    AddIntegerField(params, noteClassMask);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamNSFDbCreateAndCopy(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    DatabasePath secondDatabase;
    if (!LookUpDatabaseAndSecondPath(args, database, secondDatabase)) return FALSE;
    // Two 16-bit reads and then a 32-bit one: the widths and the order belong to the argument
    // list, and the fields go out in the same order, between the second path and the user.
    const WORD noteClass = args.value16();
    const WORD limit = args.value16();
    const DWORD flags = args.value32();
    AddDatabasePath(params, database);
    AddSecondDatabasePath(params, secondDatabase);
    AddIntegerField(params, noteClass);
    AddIntegerField(params, limit);
    AddIntegerField(params, flags);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamNSFDbCopyACL(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    DatabasePath secondDatabase;
    if (!LookUpDatabaseAndSecondPath(args, database, secondDatabase)) return FALSE;
    AddDatabasePath(params, database);
    AddSecondDatabasePath(params, secondDatabase);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamNSFDbCopyTemplateACL(CEventParams &params, EMRECORD *record) {
    return SendAclTemplate(params, record);
}

BOOL getParamNSFDbCreateACLFromTemplate(CEventParams &params, EMRECORD *record) {
    return SendAclTemplate(params, record);
}

// Events 256 and 257: the database, the note's ID and the 32-bit lock flags.
BOOL getParamNSFDbNoteLock(CEventParams &params, EMRECORD *record) {
    return SendNoteOfDatabase<DWORD>(params, record);
}

BOOL getParamNSFDbNoteUnlock(CEventParams &params, EMRECORD *record) {
    return SendNoteOfDatabase<DWORD>(params, record);
}

BOOL getParamMediaRecovery(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const NOTEHANDLE hNote = args.noteHandle();
    // A zero note handle ends the event before the host is asked for the ID; the database has been
    // looked up by then, but no field is appended yet.
    if (hNote == 0) return FALSE;
    // NoteId gives 0 when the host fills in nothing, and that 0 is sent as the ID rather than
    // ending the event.
    const NOTEID noteId = NoteId(hNote);
    const DWORD argument3 = args.value32();
    const DWORD argument4 = args.value32();
    const DWORD argument5 = args.value32();
    AddDatabasePath(params, database);
    AddNoteId(params, noteId);
    AddIntegerField(params, argument3);
    AddIntegerField(params, argument4);
    AddIntegerField(params, argument5);
    AddDatabaseUser(params, database);
    return TRUE;
}
