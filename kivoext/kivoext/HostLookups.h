// Every lookup through the host, turning what an event's arguments name into what it
// reports: a database's canonical path and user name, a note's database and note ID, the
// IDs of an ID table, the text of a time, the name of an item, a mail's sender and the
// entries of a text list. Results live in storage local to the caller. All are inline: the
// database lookups, which nearly every event makes, are then inlined where they are made.
//
// Every buffer is named by its size, terminator included (k...Size). Each host call is given
// that size, or, where it takes the longest text it may copy, the size less one; every text
// is ended inside its buffer whatever the host reports.
#ifndef KIVO_KIVOEXT_HOSTLOOKUPS_H
#define KIVO_KIVOEXT_HOSTLOOKUPS_H

#include <stddef.h>
#include <string.h>

#include "DatabasePathLookup.h"
#include "HostWord.h"
#include "IntList.h"
#include "MessageLimit.h"
#include "notesapi.h"

constexpr size_t kDatabaseUserSize = 256;
// A time text of up to 80 characters.
constexpr size_t kTimeTextSize = 81;
// An item name reported cut to its first 32 bytes.
constexpr size_t kItemNameSize = 33;
constexpr size_t kSenderSize = 259;
constexpr size_t kTextListEntrySize = 256;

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
    char text[kTimeTextSize];
};

struct ItemName {
    char text[kItemNameSize];
};

struct Sender {
    char text[kSenderSize];
};

// The user of a database, ended inside its buffer; false when the host cannot give it.
inline bool LookUpUser(DBHANDLE hDb, char (&user)[kDatabaseUserSize]) {
    user[0] = '\0';
    if (NSFDbUserNameGet(hDb, user, HostWord<kDatabaseUserSize>()) != NOERROR) return false;
    user[kDatabaseUserSize - 1] = '\0';
    return true;
}

// The path and the user of a database, with no test of the handle: for a note's database,
// passed on as the host gave it. False when either cannot be had.
inline bool LookUpPathAndUser(DBHANDLE hDb, LookedUpDatabase &database) {
    return LookUpPath(hDb, database.path) && LookUpUser(hDb, database.user);
}

// False for a zero handle or when the path or the user cannot be had.
inline bool LookUpDatabase(DBHANDLE hDb, LookedUpDatabase &database) {
    return hDb != 0 && LookUpPathAndUser(hDb, database);
}

// False for a zero handle or when the path cannot be had.
inline bool LookUpSecondPath(DBHANDLE hDb, DatabasePath &database) {
    return hDb != 0 && LookUpPath(hDb, database.path);
}

// A zero handle gives the empty path; otherwise as LookUpSecondPath.
inline bool LookUpOptionalSecondPath(DBHANDLE hDb, DatabasePath &database) {
    if (hDb == 0) {
        database.path[0] = '\0';
        return true;
    }
    return LookUpPath(hDb, database.path);
}

// A member of a note's information; 0 when the host fills in nothing.
inline DWORD NoteInfo(NOTEHANDLE hNote, WORD member) {
    DWORD value = 0;
    NSFNoteGetInfo(hNote, member, &value);
    return value;
}

// The note's database handle and its note ID; 0 when the host fills in nothing.
inline DBHANDLE NoteDatabase(NOTEHANDLE hNote) {
    return NoteInfo(hNote, NOTE_INFO_DB);
}
inline NOTEID NoteId(NOTEHANDLE hNote) {
    return NoteInfo(hNote, NOTE_INFO_ID);
}

// For a non-zero note handle: its database, looked up as the host gives it, then its ID,
// which is not tested.
inline bool LookUpNote(NOTEHANDLE hNote, LookedUpNote &note) {
    if (hNote == 0 || !LookUpPathAndUser(NoteDatabase(hNote), note.database)) return false;
    note.noteId = NoteId(hNote);
    return true;
}

// Each ID is written with at least one digit, and one ":" goes between two of them.
constexpr DWORD kMostIdsInOneMessage = (kMaxQueueMessageLength + 1) / 2;

// The IDs of an ID table in scan order, in a list sized once from the count the host
// reports: an entry the scan does not reach stays 0 and IDs past the count are dropped.
// False when the list's memory cannot be had, or when that many IDs could never travel in
// one message (the delivery would drop it whole).
inline bool LookUpNoteIds(DHANDLE hTable, IntList &ids) {
    const DWORD count = IDEntries(hTable);
    if (count > kMostIdsInOneMessage || !ids.allocate(count)) return false;
    // The scan ends at the list's end: a table holding more IDs than it reports cannot
    // make the add-in write past the list or scan without end.
    DWORD id = 0;
    BOOL first = TRUE;
    size_t filled = 0;
    for (; filled < ids.size() && IDScan(hTable, first, &id); ++filled) {
        ids.set(filled, static_cast<int32_t>(id));
        first = FALSE;
    }
    ids.zeroFrom(filled);
    return true;
}

// The host's text of a time with its default settings and format; false when the host
// cannot convert it.
inline bool LookUpTimeText(const TIMEDATE &time, TimeText &text) {
    constexpr WORD kLongest = HostWord<kTimeTextSize - 1>();
    WORD length = 0;
    memset(text.text, 0, sizeof text.text);
    if (ConvertTIMEDATEToText(nullptr, nullptr, &time, text.text, kLongest, &length) != NOERROR) {
        return false;
    }
    if (length > kLongest) length = kLongest;
    text.text[length] = '\0';
    return true;
}

// The name of the item at the block id, as the host reports it, cut to its first 32 bytes;
// empty when the host names none. Never fails.
inline void LookUpItemName(NOTEHANDLE hNote, BLOCKID item, ItemName &name) {
    constexpr WORD kLongest = HostWord<kItemNameSize - 1>();
    // The host copies the name without a terminator; bytes it leaves are never sent.
    memset(name.text, 0, sizeof name.text);
    WORD length = 0;
    NSFItemQuery(hNote, item, name.text, kLongest, &length, nullptr, nullptr, nullptr, nullptr);
    if (length > kLongest) length = kLongest;
    name.text[length] = '\0';
}

// The text of the note's item "From"; false when the note has no such item.
inline bool LookUpSender(NOTEHANDLE hNote, Sender &sender) {
    static const char kFrom[] = "From";
    if (NSFItemInfo(hNote, kFrom, HostWord<sizeof kFrom - 1>(), nullptr, nullptr, nullptr,
                    nullptr) != NOERROR) {
        return false;
    }
    sender.text[0] = '\0';
    (void)NSFItemGetText(hNote, kFrom, sender.text, HostWord<kSenderSize>());
    sender.text[kSenderSize - 1] = '\0';
    return true;
}

// The number of entries of a note's text-list item; 0 when it has none.
inline WORD TextListEntryCount(NOTEHANDLE hNote, const char *itemName) {
    return NSFItemGetTextListEntries(hNote, itemName);
}

// One entry of a note's text-list item, ended at the length the host reports and never
// past its buffer. The buffer is zeroed once by its owner, so a host that reports more than
// it copied exposes no stack bytes.
inline void LookUpTextListEntry(NOTEHANDLE hNote, const char *itemName, WORD index,
                                char (&entry)[kTextListEntrySize]) {
    constexpr WORD kLongest = HostWord<kTextListEntrySize - 1>();
    WORD length = NSFItemGetTextListEntry(hNote, itemName, index, entry, kLongest);
    if (length > kLongest) length = kLongest;
    entry[length] = '\0';
}

#endif
