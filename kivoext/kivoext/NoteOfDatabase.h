// The extractor that note opens and deletions share with note locks, two families of events
// apart: a database, a note's ID and the operation's flags, which the host passes 16 or 32
// bits wide.
#ifndef KIVO_KIVOEXT_NOTEOFDATABASE_H
#define KIVO_KIVOEXT_NOTEOFDATABASE_H

#include "ArgumentReader.h"
#include "EventFields.h"
#include "HostLookups.h"
#include "notesapi.h"

// The database's path, the note's ID, the flags and the database's user. `Flags` is the
// flags' type as the host passes them, WORD or DWORD: either is read from one position.
template <typename Flags>
inline BOOL SendNoteOfDatabase(CEventParams &params, EMRECORD *record) {
    static_assert(sizeof(Flags) == sizeof(WORD) || sizeof(Flags) == sizeof(DWORD),
                  "the host passes flags as a WORD or a DWORD");
    ArgumentReader args(record);
    LookedUpDatabase database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const NOTEID noteId = args.value32();
    const DWORD flags = sizeof(Flags) == sizeof(WORD) ? args.value16() : args.value32();
    AddDatabasePath(params, database);
    AddNoteId(params, noteId);
    AddIntegerField(params, flags);
    AddDatabaseUser(params, database);
    return TRUE;
}

#endif
