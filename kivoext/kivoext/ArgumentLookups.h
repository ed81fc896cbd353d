// Lookups that read their own arguments: a second handle or an item block id is read only
// once the lookup before it succeeded, so a refusal leaves the rest of the record unread.
#ifndef KIVO_KIVOEXT_ARGUMENTLOOKUPS_H
#define KIVO_KIVOEXT_ARGUMENTLOOKUPS_H

#include "ArgumentReader.h"
#include "HostLookups.h"

// Reads a database handle and looks it up, then, only if that succeeded, reads the next
// argument as a second database handle and looks up its path.
bool LookUpDatabaseAndSecondPath(ArgumentReader &args, LookedUpDatabase &database,
                                 DatabasePath &secondDatabase);

// Reads a note handle and looks the note up, then, only if that succeeded, reads the item
// block id that follows and looks up the item's name in that note.
bool LookUpNoteAndItemName(ArgumentReader &args, LookedUpNote &note, ItemName &item);

#endif
