// Full-text indexing and searches, view opens, agent opens and administration requests.
// Each reports a database's path first and its user last; every text is sent as safe
// text, so the field counts never change.
#include "ArgumentReader.h"
#include "EventFields.h"
#include "HostLookups.h"
#include "ParamExtractor.h"

BOOL getParamFTIndex(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const WORD options = args.value16();
    const char *stopFile = args.text();
    const void *stats = args.fourValuePointer();
    AddDatabasePath(params, database);
    AddIntegerField(params, options);
    AddSafeTextField(params, stopFile);
    AddFourValues(params, stats);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamFTSearch(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    args.skip();
    args.skip();
    const char *query = args.text();
    const DWORD options = args.value32();
    const WORD limit = args.value16();
    args.skip();
    const void *resultCount = args.valuePointer();
    AddDatabasePath(params, database);
    AddSafeTextField(params, query);
    AddIntegerField(params, options);
    AddIntegerField(params, limit);
    AddPointedValue(params, resultCount);
    AddDatabaseUser(params, database);
    return TRUE;
}

// A view in another database names that database's path; a zero handle an empty one.
BOOL getParamNIFOpenCollection(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    DatabasePath viewDatabase;
    if (!LookUpOptionalSecondPath(args.databaseHandle(), viewDatabase)) return FALSE;
    const NOTEID viewNoteId = args.value32();
    const WORD openFlags = args.value16();
    AddDatabasePath(params, database);
    AddSecondDatabasePath(params, viewDatabase);
    AddNoteId(params, viewNoteId);
    AddIntegerField(params, openFlags);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamAgentOpen(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const NOTEID agentNoteId = args.value32();
    AddDatabasePath(params, database);
    AddNoteId(params, agentNoteId);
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
    LookedUpDatabase database;
    if (!LookUpPathAndUser(hDb, database)) return FALSE;
    AddDatabasePath(params, database);
    AddNoteId(params, requestId);
    AddNoteId(params, responseId);
    AddDatabaseUser(params, database);
    return TRUE;
}
