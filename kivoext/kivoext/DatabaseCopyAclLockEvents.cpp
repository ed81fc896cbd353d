// Database copies, access-control list copies, note locks and media recovery. Each is led
// by a database reported with its path and user; the copies name a second database,
// reported by its path alone. The user always comes last.
#include "ArgumentReader.h"
#include "DatabaseLookup.h"
#include "EventFields.h"
#include "ParamExtractor.h"

namespace {

// Events 139 and 140: the two databases, a text and a 16-bit value.
BOOL SendAclTemplate(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    DatabasePath second;
    if (!LookUpDatabaseAndSecondPath(args, database, second)) return FALSE;
    const char *text = args.text();
    const WORD value = args.value16();
    AddDatabasePath(params, database);
    AddSecondDatabasePath(params, second);
    AddSafeTextField(params, text);
    AddIntegerField(params, value);
    AddDatabaseUser(params, database);
    return TRUE;
}

// Events 256 and 257: the database and two 32-bit values.
BOOL SendNoteLock(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const DWORD first = args.value32();
    const DWORD second = args.value32();
    AddDatabasePath(params, database);
    AddIntegerField(params, first);
    AddIntegerField(params, second);
    AddDatabaseUser(params, database);
    return TRUE;
}

}  // namespace

BOOL getParamNSFDbCopy(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    DatabasePath second;
    if (!LookUpDatabaseAndSecondPath(args, database, second)) return FALSE;
    TimeText time;
    if (!LookUpTimeText(args.timeDate(), time)) return FALSE;
    const WORD value = args.value16();
    AddDatabasePath(params, database);
    AddSecondDatabasePath(params, second);
    AddTimeText(params, time);
    AddIntegerField(params, value);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamNSFDbCreateAndCopy(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    DatabasePath second;
    if (!LookUpDatabaseAndSecondPath(args, database, second)) return FALSE;
    const WORD first16 = args.value16();
    const WORD second16 = args.value16();
    const DWORD value32 = args.value32();
    AddDatabasePath(params, database);
    AddSecondDatabasePath(params, second);
    AddIntegerField(params, first16);
    AddIntegerField(params, second16);
    AddIntegerField(params, value32);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamNSFDbCopyACL(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    DatabasePath second;
    if (!LookUpDatabaseAndSecondPath(args, database, second)) return FALSE;
    AddDatabasePath(params, database);
    AddSecondDatabasePath(params, second);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamNSFDbCopyTemplateACL(CEventParams &params, EMRECORD *record) {
    return SendAclTemplate(params, record);
}

BOOL getParamNSFDbCreateACLFromTemplate(CEventParams &params, EMRECORD *record) {
    return SendAclTemplate(params, record);
}

BOOL getParamNSFDbNoteLock(CEventParams &params, EMRECORD *record) {
    return SendNoteLock(params, record);
}

BOOL getParamNSFDbNoteUnlock(CEventParams &params, EMRECORD *record) {
    return SendNoteLock(params, record);
}

BOOL getParamMediaRecovery(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const NOTEHANDLE hNote = args.noteHandle();
    if (hNote == 0) return FALSE;
    const NOTEID noteId = NoteId(hNote);
    const DWORD first = args.value32();
    const DWORD second = args.value32();
    const DWORD third = args.value32();
    AddDatabasePath(params, database);
    AddNoteId(params, noteId);
    AddIntegerField(params, first);
    AddIntegerField(params, second);
    AddIntegerField(params, third);
    AddDatabaseUser(params, database);
    return TRUE;
}
