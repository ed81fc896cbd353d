// Full-text indexing and searches, view opens, agent opens and administration requests.
// Each reports a database's path first and its user last; every text is sent as safe
// text, so the field counts never change.
#include "ArgumentReader.h"
#include "DatabaseLookup.h"
#include "EventFields.h"
#include "ParamExtractor.h"

BOOL getParamFTIndex(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const WORD options = args.value16();
    const char *text = args.text();
    const void *values = args.fourValuePointer();
    AddDatabasePath(params, database);
    AddIntegerField(params, options);
    AddSafeTextField(params, text);
    AddFourValues(params, values);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamFTSearch(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    args.skip();
    args.skip();
    const char *query = args.text();
    const DWORD value32 = args.value32();
    const WORD value16 = args.value16();
    args.skip();
    const void *found = args.valuePointer();
    AddDatabasePath(params, database);
    AddSafeTextField(params, query);
    AddIntegerField(params, value32);
    AddIntegerField(params, value16);
    AddPointedValue(params, found);
    AddDatabaseUser(params, database);
    return TRUE;
}

// A view in another database names that database's path; a zero handle an empty one.
BOOL getParamNIFOpenCollection(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    DatabasePath view;
    if (!LookUpOptionalSecondPath(args.databaseHandle(), view)) return FALSE;
    const DWORD value32 = args.value32();
    const WORD value16 = args.value16();
    AddDatabasePath(params, database);
    AddSecondDatabasePath(params, view);
    AddIntegerField(params, value32);
    AddIntegerField(params, value16);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamAgentOpen(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const DWORD value = args.value32();
    AddDatabasePath(params, database);
    AddIntegerField(params, value);
    AddDatabaseUser(params, database);
    return TRUE;
}

// Starts from two notes, neither handle tested itself: the first note's database and both
// notes' IDs must be there.
BOOL getParamAdminProcessRequest(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const NOTEHANDLE hRequest = args.noteHandle();
    const NOTEHANDLE hResponse = args.noteHandle();
    const DBHANDLE hDb = NoteDatabase(hRequest);
    const NOTEID requestId = NoteId(hRequest);
    const NOTEID responseId = NoteId(hResponse);
    if (hDb == 0 || requestId == 0 || responseId == 0) return FALSE;
    DatabaseLookup database;
    if (!LookUpDatabaseAsGiven(hDb, database)) return FALSE;
    AddDatabasePath(params, database);
    AddNoteId(params, requestId);
    AddNoteId(params, responseId);
    AddDatabaseUser(params, database);
    return TRUE;
}
