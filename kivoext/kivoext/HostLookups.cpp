// Database, note, ID table, time and item lookups through the host. Each buffer is given
// to the host with its size (the path call takes none: the host writes at most
// MAXPATH_CANONICAL characters), and every text is ended inside its buffer whatever the
// host reports.
#include "HostLookups.h"

#include <string.h>

#include "MessageLimit.h"

namespace {

// Each ID is written with at least one digit, and one ":" goes between two of them.
constexpr DWORD kMostIdsInOneMessage = (kMaxQueueMessageLength + 1) / 2;

DWORD NoteInfo(NOTEHANDLE hNote, WORD member) {
    DWORD value = 0;
    NSFNoteGetInfo(hNote, member, &value);
    return value;
}

}  // namespace

bool LookUpSecondPath(DBHANDLE hDb, DatabasePath &database) {
    return hDb != 0 && LookUpPath(hDb, database.path);
}

bool LookUpOptionalSecondPath(DBHANDLE hDb, DatabasePath &database) {
    if (hDb == 0) {
        database.path[0] = '\0';
        return true;
    }
    return LookUpPath(hDb, database.path);
}

DBHANDLE NoteDatabase(NOTEHANDLE hNote) {
    return NoteInfo(hNote, NOTE_INFO_DB);
}

NOTEID NoteId(NOTEHANDLE hNote) {
    return NoteInfo(hNote, NOTE_INFO_ID);
}

bool LookUpNote(NOTEHANDLE hNote, LookedUpNote &note) {
    if (hNote == 0 || !LookUpDatabaseAsGiven(NoteDatabase(hNote), note.database)) return false;
    note.noteId = NoteId(hNote);
    return true;
}

bool LookUpNoteIds(DHANDLE hTable, IntList &ids) {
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

bool LookUpTimeText(const TIMEDATE &time, TimeText &text) {
    WORD length = 0;
    memset(text.text, 0, sizeof text.text);
    if (ConvertTIMEDATEToText(nullptr, nullptr, &time, text.text, kTimeTextLength, &length) !=
        NOERROR) {
        return false;
    }
    if (length > kTimeTextLength) length = kTimeTextLength;
    text.text[length] = '\0';
    return true;
}

void LookUpItemName(NOTEHANDLE hNote, BLOCKID item, ItemName &name) {
    // The host copies the name without a terminator; bytes it leaves are never sent.
    memset(name.text, 0, sizeof name.text);
    WORD length = 0;
    NSFItemQuery(hNote, item, name.text, kItemNameLength, &length, nullptr, nullptr, nullptr,
                 nullptr);
    if (length > kItemNameLength) length = kItemNameLength;
    name.text[length] = '\0';
}

bool LookUpSender(NOTEHANDLE hNote, Sender &sender) {
    static const char kFrom[] = "From";
    if (NSFItemInfo(hNote, kFrom, sizeof kFrom - 1, nullptr, nullptr, nullptr, nullptr) !=
        NOERROR) {
        return false;
    }
    sender.text[0] = '\0';
    (void)NSFItemGetText(hNote, kFrom, sender.text, kSenderSize);
    sender.text[kSenderSize - 1] = '\0';
    return true;
}
