// Database lifecycle events: creation, deletion, compaction, renaming, extended opens and
// the deletion of a set of notes. All but the last carry the database's name as a text and
// look nothing up.
#include "ArgumentReader.h"
#include "EventFields.h"
#include "HostLookups.h"
#include "IntList.h"
#include "ParamExtractor.h"

BOOL getParamNSFDbCreate(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const char *path = args.text();
    if (path == nullptr) return FALSE;
    const WORD dbClass = args.value16();
    const DWORD force = args.flagValue();
    AddTextField(params, path);
    AddIntegerField(params, dbClass);
    AddFlagField(params, force);
    return TRUE;
}

BOOL getParamNSFDbDelete(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const char *path = args.text();
    if (path == nullptr) return FALSE;
    AddTextField(params, path);
    return TRUE;
}

BOOL getParamNSFDbCompact(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const char *path = args.text();
    const WORD options = args.value16();
    const void *stats = args.pairPointer();
    AddSafeTextField(params, path);
    AddIntegerField(params, options);
    AddPairFields(params, stats);
    return TRUE;
}

// Read and sent exactly as a compaction, its second argument cut to 16 bits as there.
BOOL getParamNSFDbCompactExtended(CEventParams &params, EMRECORD *record) {
    return getParamNSFDbCompact(params, record);
}

BOOL getParamNSFDbDeleteNotes(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    IntList noteIds;
    if (!LookUpNoteIds(args.idTableHandle(), noteIds)) return FALSE;
    AddDatabasePath(params, database);
    AddIdListField(params, noteIds);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamNSFDbRename(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const char *path = args.text();
    const char *newPath = args.text();
    AddSafeTextField(params, path);
    AddSafeTextField(params, newPath);
    return TRUE;
}

BOOL getParamNSFDbOpenExtended(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const char *path = args.text();
    const WORD options = args.value16();
    AddSafeTextField(params, path);
    AddIntegerField(params, options);
    return TRUE;
}
