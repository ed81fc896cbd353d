// Fields read entry by entry through the host: text lists.
#include "EventFields.h"

void AddTextListField(CEventParams &params, NOTEHANDLE hNote, const char *itemName) {
    const WORD count = TextListEntryCount(hNote, itemName);
    if (count == 0) {
        AddTextField(params, "");
        return;
    }
    // Zeroed once for every entry read into it (LookUpTextListEntry).
    char entry[kTextListEntrySize] = {};
    // A stopped builder, past one message or without memory, is never sent: the rest of the
    // list is neither read nor built. The first entry starts the field and every further
    // one continues it.
    if (params.isStopped()) return;
    LookUpTextListEntry(hNote, itemName, 0, entry);
    params.addBufferStringParam(entry);
    for (WORD index = 1; index < count && !params.isStopped(); ++index) {
        LookUpTextListEntry(hNote, itemName, index, entry);
        params.addBufferStringParam(entry, true);
    }
}
