// Database and note lookups through the host. Each buffer is given to the host with its
// size (the path call takes none: the host writes at most MAXPATH_CANONICAL characters).
#include "DatabaseLookup.h"

static_assert(kDatabasePathSize > MAXPATH_CANONICAL, "a canonical path and its terminator fit");
// The cast in LookUpUser keeps 16 bits: a size of 65536 would reach the host as 0.
static_assert(kDatabaseUserSize <= 0xFFFF, "the user buffer size is passed as a WORD");

namespace {

bool LookUpPath(DBHANDLE hDb, char (&path)[kDatabasePathSize]) {
    path[0] = '\0';
    if (NSFDbPathGet(hDb, path, nullptr) != NOERROR) return false;
    // Forces an end inside the buffer whatever the host wrote, so a path is at most 255 characters
    // and a fixed-buffer copy finds its zero.
    path[kDatabasePathSize - 1] = '\0';
    return true;
}

bool LookUpUser(DBHANDLE hDb, char (&user)[kDatabaseUserSize]) {
    user[0] = '\0';
    if (NSFDbUserNameGet(hDb, user, static_cast<WORD>(kDatabaseUserSize)) != NOERROR) return false;
    user[kDatabaseUserSize - 1] = '\0';
    return true;
}

DWORD NoteInfo(NOTEHANDLE hNote, WORD member) {
    // NSFNoteGetInfo returns no status, so the starting 0 is what a caller sees when nothing is
    // filled in.
    DWORD value = 0;
    NSFNoteGetInfo(hNote, member, &value);
    return value;
}

}  // namespace

bool LookUpDatabaseAsGiven(DBHANDLE hDb, DatabaseLookup &database) {
    // The user is asked for only once the path is had; on false the path may already be filled, so
    // the results count only after true.
    return LookUpPath(hDb, database.path) && LookUpUser(hDb, database.user);
}

bool LookUpDatabase(DBHANDLE hDb, DatabaseLookup &database) {
    return hDb != 0 && LookUpDatabaseAsGiven(hDb, database);
}

bool LookUpSecondPath(DBHANDLE hDb, DatabasePath &database) {
    return hDb != 0 && LookUpPath(hDb, database.path);
}

bool LookUpOptionalSecondPath(DBHANDLE hDb, DatabasePath &database) {
    if (hDb == 0) {
        database.path[0] = '\0';
        return true;
    }
    return LookUpPath(hDb, database.path);
}

DBHANDLE NoteDatabase(NOTEHANDLE hNote) {
    return NoteInfo(hNote, NOTE_INFO_DB);
}

NOTEID NoteId(NOTEHANDLE hNote) {
    return NoteInfo(hNote, NOTE_INFO_ID);
}
