// Turns what an event's arguments name into what it reports, through the host: a
// database's canonical path and user name, a note's database and note ID, the IDs of an ID
// table, the text of a time, the name of an item and a mail's sender. Results live in
// storage local to the caller. The database lookups, which nearly every event makes, are
// written here to be inlined where they are made.
#ifndef KIVO_KIVOEXT_HOSTLOOKUPS_H
#define KIVO_KIVOEXT_HOSTLOOKUPS_H

#include <stddef.h>

#include "DatabasePathLookup.h"
#include "IntList.h"
#include "notesapi.h"

constexpr size_t kDatabaseUserSize = 256;
// The longest time text the host is asked for, without its terminator.
constexpr WORD kTimeTextLength = 80;
// The longest item name reported, without its terminator.
constexpr WORD kItemNameLength = 32;
// The sender buffer, terminator included, as the host is given it.
constexpr WORD kSenderSize = 259;

// A database reported with its path and its user.
struct LookedUpDatabase {
    char path[kDatabasePathSize];
    char user[kDatabaseUserSize];
};

// A further database of an event, reported by its path alone.
struct DatabasePath {
    char path[kDatabasePathSize];
};

// A note reported by its database's path and user, and its note ID.
struct LookedUpNote {
    LookedUpDatabase database;
    NOTEID noteId;
};

struct TimeText {
    char text[kTimeTextLength + 1];
};

struct ItemName {
    char text[kItemNameLength + 1];
};

struct Sender {
    char text[kSenderSize];
};

// The user of a database, ended inside its buffer; false when the host cannot give it.
inline bool LookUpUser(DBHANDLE hDb, char (&user)[kDatabaseUserSize]) {
    static_assert(kDatabaseUserSize <= 0xFFFF, "the user buffer size is passed as a WORD");
    user[0] = '\0';
    if (NSFDbUserNameGet(hDb, user, static_cast<WORD>(kDatabaseUserSize)) != NOERROR) return false;
    user[kDatabaseUserSize - 1] = '\0';
    return true;
}

// The same without the test for zero, for a note's database passed on as the host gave it.
inline bool LookUpDatabaseAsGiven(DBHANDLE hDb, LookedUpDatabase &database) {
    return LookUpPath(hDb, database.path) && LookUpUser(hDb, database.user);
}

// False for a zero handle or when the path or the user cannot be had.
inline bool LookUpDatabase(DBHANDLE hDb, LookedUpDatabase &database) {
    return hDb != 0 && LookUpDatabaseAsGiven(hDb, database);
}
// False for a zero handle or when the path cannot be had.
bool LookUpSecondPath(DBHANDLE hDb, DatabasePath &database);
// A zero handle gives the empty path; otherwise as LookUpSecondPath.
bool LookUpOptionalSecondPath(DBHANDLE hDb, DatabasePath &database);

// The note's database handle and its note ID; 0 when the host fills in nothing.
DBHANDLE NoteDatabase(NOTEHANDLE hNote);
NOTEID NoteId(NOTEHANDLE hNote);
// For a non-zero note handle: its database, looked up as the host gives it, then its ID,
// which is not tested.
bool LookUpNote(NOTEHANDLE hNote, LookedUpNote &note);

// The IDs of an ID table in scan order, in a list sized once from the count the host
// reports: an entry the scan does not reach stays 0 and IDs past the count are dropped.
// False when the list's memory cannot be had, or when that many IDs could never travel in
// one message (the delivery would drop it whole).
bool LookUpNoteIds(DHANDLE hTable, IntList &ids);

// The host's text of a time with its default settings and format; false when the host
// cannot convert it.
bool LookUpTimeText(const TIMEDATE &time, TimeText &text);

// The name of the item at the block id, as the host reports it, cut to its first 32 bytes;
// empty when the host names none. Never fails.
void LookUpItemName(NOTEHANDLE hNote, BLOCKID item, ItemName &name);

// The text of the note's item "From"; false when the note has no such item.
bool LookUpSender(NOTEHANDLE hNote, Sender &sender);

#endif
