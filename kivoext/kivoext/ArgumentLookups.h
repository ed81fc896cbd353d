// Lookups that read their own arguments: a second handle or an item block id is read only
// once the lookup before it succeeded, so a refusal leaves the rest of the record unread.
#ifndef KIVO_KIVOEXT_ARGUMENTLOOKUPS_H
#define KIVO_KIVOEXT_ARGUMENTLOOKUPS_H

#include "ArgumentReader.h"
#include "HostLookups.h"

// Reads a database handle and looks it up, then, only if that succeeded, reads the next
// argument as a second database handle and looks up its path.
inline bool LookUpDatabaseAndSecondPath(ArgumentReader &args, LookedUpDatabase &database,
                                        DatabasePath &secondDatabase) {
    if (!LookUpDatabase(args.databaseHandle(), database)) return false;
    return LookUpSecondPath(args.databaseHandle(), secondDatabase);
}

// Reads a note handle and looks the note up, then, only if that succeeded, reads the item
// block id that follows and looks up the item's name in that note.
inline bool LookUpNoteAndItemName(ArgumentReader &args, LookedUpNote &note, ItemName &item) {
    const NOTEHANDLE hNote = args.noteHandle();
    if (!LookUpNote(hNote, note)) return false;
    LookUpItemName(hNote, args.itemBlockId(), item);
    return true;
}

#endif
