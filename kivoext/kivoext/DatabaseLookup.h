// Turns host handles into what an event reports: a database's canonical path and user
// name, a note's database and a note's ID. Results live in buffers local to the caller.
#ifndef KIVO_KIVOEXT_DATABASELOOKUP_H
#define KIVO_KIVOEXT_DATABASELOOKUP_H

#include <stddef.h>

#include "notesapi.h"

constexpr size_t kDatabasePathSize = 256;
constexpr size_t kDatabaseUserSize = 256;

// A database reported with its path and its user.
struct DatabaseLookup {
    char path[kDatabasePathSize];
    char user[kDatabaseUserSize];
};

// A further database of an event, reported by its path alone.
struct DatabasePath {
    char path[kDatabasePathSize];
};

// False for a zero handle or when the path or the user cannot be had.
bool LookUpDatabase(DBHANDLE hDb, DatabaseLookup &database);
// The same without the test for zero, for a note's database passed on as the host gave it.
bool LookUpDatabaseAsGiven(DBHANDLE hDb, DatabaseLookup &database);
// False for a zero handle or when the path cannot be had.
bool LookUpSecondPath(DBHANDLE hDb, DatabasePath &database);
// A zero handle gives the empty path; otherwise as LookUpSecondPath.
bool LookUpOptionalSecondPath(DBHANDLE hDb, DatabasePath &database);

// The note's database handle and its note ID; 0 when the host fills in nothing.
DBHANDLE NoteDatabase(NOTEHANDLE hNote);
NOTEID NoteId(NOTEHANDLE hNote);

#endif
