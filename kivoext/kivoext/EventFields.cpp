// Fields read through the host: text lists, each entry read into a buffer of its own and
// ended at the length the host reports, never past the buffer.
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
    // Zeroed once, so a host that reports more than it copied exposes no stack bytes.
    char entry[kTextListEntrySize] = {};
    const auto readEntry = [&](WORD index) {
        WORD length =
            NSFItemGetTextListEntry(hNote, itemName, index, entry, kTextListEntryMaxLength);
        if (length > kTextListEntryMaxLength) length = kTextListEntryMaxLength;
        entry[length] = '\0';
    };
    // A builder stopped past the most one message carries is never sent: the rest of the
    // list is neither read nor built. The first entry starts the field and every further
    // one continues it.
    if (params.isStopped()) return;
    readEntry(0);
    params.addBufferStringParam(entry);
    for (WORD index = 1; index < count && !params.isStopped(); ++index) {
        readEntry(index);
        params.addBufferStringParam(entry, true);
    }
}
