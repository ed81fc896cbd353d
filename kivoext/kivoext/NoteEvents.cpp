// Events on one note: opens, closes, updates, deletions, copies, conflicts and folder
// additions. Each is reported with a database's path first and its user last: the first
// argument's, or, where the first argument is a note, the note's database's.
#include "ArgumentReader.h"
#include "DatabaseLookup.h"
#include "EventFields.h"
#include "ParamExtractor.h"

namespace {

// Events 5 and 8: the database, a 32-bit and a 16-bit value.
BOOL SendNoteOfDatabase(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const DWORD value32 = args.value32();
    const WORD value16 = args.value16();
    AddDatabasePath(params, database);
    AddIntegerField(params, value32);
    AddIntegerField(params, value16);
    AddDatabaseUser(params, database);
    return TRUE;
}

}  // namespace

BOOL getParamNSFNoteOpen(CEventParams &params, EMRECORD *record) {
    return SendNoteOfDatabase(params, record);
}

BOOL getParamNSFNoteDelete(CEventParams &params, EMRECORD *record) {
    return SendNoteOfDatabase(params, record);
}

BOOL getParamNSFNoteOpenByUNID(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const void *unid = args.unidPointer();
    const WORD value = args.value16();
    AddDatabasePath(params, database);
    AddUnidWords(params, unid);
    AddIntegerField(params, value);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamNSFNoteOpenExtended(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const DWORD first = args.value32();
    const DWORD second = args.value32();
    const DWORD third = args.value32();
    AddDatabasePath(params, database);
    AddIntegerField(params, first);
    AddIntegerField(params, second);
    AddIntegerField(params, third);
    AddDatabaseUser(params, database);
    return TRUE;
}

// The note handle is not tested itself: the note's database and ID must both be there.
BOOL getParamNSFNoteClose(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const NOTEHANDLE hNote = args.noteHandle();
    const DBHANDLE hDb = NoteDatabase(hNote);
    const NOTEID noteId = NoteId(hNote);
    if (hDb == 0 || noteId == 0) return FALSE;
    DatabaseLookup database;
    if (!LookUpDatabaseAsGiven(hDb, database)) return FALSE;
    AddDatabasePath(params, database);
    AddNoteId(params, noteId);
    AddDatabaseUser(params, database);
    return TRUE;
}

// Serves events 47, 102 and 164 alike; a note ID of 0 is sent as 0.
BOOL getParamNSFNoteUpdate(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const NOTEHANDLE hNote = args.noteHandle();
    if (hNote == 0) return FALSE;
    const DBHANDLE hDb = NoteDatabase(hNote);
    const NOTEID noteId = NoteId(hNote);
    DatabaseLookup database;
    if (!LookUpDatabase(hDb, database)) return FALSE;
    const WORD flags = args.value16();
    AddDatabasePath(params, database);
    AddNoteId(params, noteId);
    AddIntegerField(params, flags);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamNSFConflictHandler(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const NOTEHANDLE hNote = args.noteHandle();
    if (hNote == 0) return FALSE;
    const NOTEID noteId = NoteId(hNote);
    AddDatabasePath(params, database);
    AddNoteId(params, noteId);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamNSFDbCopyNote(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    args.skip();
    args.skip();
    const DWORD value = args.value32();
    DatabasePath second;
    if (!LookUpSecondPath(args.databaseHandle(), second)) return FALSE;
    AddDatabasePath(params, database);
    AddIntegerField(params, value);
    AddSecondDatabasePath(params, second);
    AddDatabaseUser(params, database);
    return TRUE;
}

// The note's database goes to the lookups as the host gives it, without a test of its own.
BOOL getParamNSFNoteCopy(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    NoteLookup note;
    if (!LookUpNote(args.noteHandle(), note)) return FALSE;
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

BOOL getParamNSFAddToFolder(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    DatabasePath folder;
    if (!LookUpDatabaseAndSecondPath(args, database, folder)) return FALSE;
    const DWORD third = args.value32();
    const DWORD fourth = args.value32();
    args.skip();
    const DWORD sixth = args.value32();
    AddDatabasePath(params, database);
    AddSecondDatabasePath(params, folder);
    AddIntegerField(params, third);
    AddIntegerField(params, fourth);
    AddIntegerField(params, sixth);
    AddDatabaseUser(params, database);
    return TRUE;
}
