// Events on one note: opens, closes, updates, deletions, copies, conflicts and folder
// additions. Each is reported with a database's path first and its user last: the first
// argument's, or, where the first argument is a note, the note's database's.
#include "ArgumentLookups.h"
#include "ArgumentReader.h"
#include "EventFields.h"
#include "HostLookups.h"
#include "NoteOfDatabase.h"
#include "ParamExtractor.h"

// Events 5 and 8: the database, the note's ID and the 16-bit open or update flags.
BOOL getParamNSFNoteOpen(CEventParams &params, EMRECORD *record) {
    return SendNoteOfDatabase<WORD>(params, record);
}

BOOL getParamNSFNoteDelete(CEventParams &params, EMRECORD *record) {
    return SendNoteOfDatabase<WORD>(params, record);
}

BOOL getParamNSFNoteOpenByUNID(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const void *unid = args.unidPointer();
    const WORD openFlags = args.value16();
    AddDatabasePath(params, database);
    AddUnidWords(params, unid);
    AddIntegerField(params, openFlags);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamNSFNoteOpenExtended(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const NOTEID noteId = args.value32();
    const DWORD openFlags = args.value32();
    const DWORD options = args.value32();
    AddDatabasePath(params, database);
    AddNoteId(params, noteId);
    AddIntegerField(params, openFlags);
    AddIntegerField(params, options);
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
    LookedUpDatabase database;
    if (!LookUpPathAndUser(hDb, database)) return FALSE;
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
    LookedUpDatabase database;
    if (!LookUpDatabase(hDb, database)) return FALSE;
    const WORD updateFlags = args.value16();
    AddDatabasePath(params, database);
    AddNoteId(params, noteId);
    AddIntegerField(params, updateFlags);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamNSFConflictHandler(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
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
    LookedUpDatabase database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    args.skip();
    args.skip();
    const NOTEID noteId = args.value32();
    DatabasePath secondDatabase;
    if (!LookUpSecondPath(args.databaseHandle(), secondDatabase)) return FALSE;
    AddDatabasePath(params, database);
    AddNoteId(params, noteId);
    AddSecondDatabasePath(params, secondDatabase);
    AddDatabaseUser(params, database);
    return TRUE;
}

// The note's database goes to the lookups as the host gives it, without a test of its own.
BOOL getParamNSFNoteCopy(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpNote note;
    if (!LookUpNote(args.noteHandle(), note)) return FALSE;
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

BOOL getParamNSFAddToFolder(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    DatabasePath folder;
    if (!LookUpDatabaseAndSecondPath(args, database, folder)) return FALSE;
    const NOTEID folderNoteId = args.value32();
    const DWORD argument4 = args.value32();
    args.skip();
    const DWORD argument6 = args.value32();
    AddDatabasePath(params, database);
    AddSecondDatabasePath(params, folder);
    AddNoteId(params, folderNoteId);
    AddIntegerField(params, argument4);
    AddIntegerField(params, argument6);
    AddDatabaseUser(params, database);
    return TRUE;
}
