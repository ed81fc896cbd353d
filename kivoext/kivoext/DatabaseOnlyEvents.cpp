// Events that report one database, their first argument: its path, then its user.
#include "ArgumentReader.h"
#include "EventFields.h"
#include "HostLookups.h"
#include "ParamExtractor.h"

namespace {

// Only the first argument is read; whatever else the record holds for these events stays unread
// and unreported.
BOOL SendFirstDatabase(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    // A zero handle or a failed lookup ends here with FALSE and no field appended, so the path is
    // never added without the user to follow it.
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    AddDatabasePath(params, database);
    AddDatabaseUser(params, database);
    return TRUE;
}

}  // namespace

BOOL getParamNSFDbClose(CEventParams &params, EMRECORD *record) {
    return SendFirstDatabase(params, record);
}

BOOL getParamNSFNoteCreate(CEventParams &params, EMRECORD *record) {
    return SendFirstDatabase(params, record);
}

BOOL getParamNSFDbReopen(CEventParams &params, EMRECORD *record) {
    return SendFirstDatabase(params, record);
}

BOOL getParamFTDeleteIndex(CEventParams &params, EMRECORD *record) {
    return SendFirstDatabase(params, record);
}
