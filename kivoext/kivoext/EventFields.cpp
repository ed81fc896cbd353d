// Text-list fields: each entry is read into a buffer of its own and ended at the length
// the host reports, never past the buffer.
#include "EventFields.h"

namespace {

constexpr size_t kTextListEntrySize = 256;
constexpr WORD kTextListEntryMaxLength = kTextListEntrySize - 1;

}  // namespace

void AddTextListField(CEventParams &params, NOTEHANDLE hNote, const char *itemName) {
    const WORD count = NSFItemGetTextListEntries(hNote, itemName);
    if (count == 0) {
        AddTextField(params, "");
        return;
    }
    char entry[kTextListEntrySize];
    for (WORD index = 0; index < count; ++index) {
        WORD length = NSFItemGetTextListEntry(hNote, itemName, index, entry, kTextListEntryMaxLength);
        if (length > kTextListEntryMaxLength) length = kTextListEntryMaxLength;
        entry[length] = '\0';
        params.addStringParam(entry, index > 0);
    }
}
