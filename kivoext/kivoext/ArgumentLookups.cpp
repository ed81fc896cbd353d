// Lookups that read the arguments they look up, each read after the lookup before it.
#include "ArgumentLookups.h"

bool LookUpDatabaseAndSecondPath(ArgumentReader &args, LookedUpDatabase &database,
                                 DatabasePath &secondDatabase) {
    if (!LookUpDatabase(args.databaseHandle(), database)) return false;
    return LookUpSecondPath(args.databaseHandle(), secondDatabase);
}

bool LookUpNoteAndItemName(ArgumentReader &args, LookedUpNote &note, ItemName &item) {
    const NOTEHANDLE hNote = args.noteHandle();
    if (!LookUpNote(hNote, note)) return false;
    LookUpItemName(hNote, args.itemBlockId(), item);
    return true;
}
