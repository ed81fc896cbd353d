// A database's canonical path, as both add-ins report it: looked up through the host into
// a buffer of the caller's.
#ifndef KIVO_COMMON_DATABASEPATHLOOKUP_H
#define KIVO_COMMON_DATABASEPATHLOOKUP_H

#include <stddef.h>

#include "notesapi.h"

constexpr size_t kDatabasePathSize = 256;
static_assert(kDatabasePathSize > MAXPATH_CANONICAL, "a canonical path and its terminator fit");

// The path of a database, ended inside its buffer; false when the host cannot give it. The
// host's call takes no size: it writes at most MAXPATH_CANONICAL characters and their
// terminator.
inline bool LookUpPath(DBHANDLE hDb, char (&path)[kDatabasePathSize]) {
    path[0] = '\0';
    if (NSFDbPathGet(hDb, path, nullptr) != NOERROR) return false;
    path[kDatabasePathSize - 1] = '\0';
    return true;
}

#endif
