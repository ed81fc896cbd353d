// The limits: the add-in's host calls with their outputs only checked, then MQOpen, one
// MQPut of a constant message of the add-in's length, MQClose.
#include "LimitBaselines.h"

#include "EventCases.h"
#include "HostSide.h"

namespace bench {

namespace {

// Zero-filled static storage that nothing writes to, since only the number of bytes put matters.
// Its size is also the largest length PutConstantMessage accepts, which keeps MQPut from reading
// past its end.
char gConstantMessage[kMostBytesInOneMessage];
size_t gMessageLength = 0;

void PutConstantMessage() {
    // A length equal to the maximum still goes out; a longer one returns before the queue is even
    // opened.
    if (gMessageLength > kMostBytesInOneMessage) return;
    MQHANDLE queue = 0;
    if (MQOpen("MQ$KIVO", 0, &queue) != NOERROR || queue == 0) return;
    MQPut(queue, 0, gConstantMessage, static_cast<WORD>(gMessageLength), 0);
    MQClose(queue, 0);
}

// The && keeps the order of the host's calls, and a failed path lookup skips the user name. Both
// texts are dropped on return.
bool LookUpDatabase(DBHANDLE db) {
    char path[256];
    char user[256];
    return NSFDbPathGet(db, path, nullptr) == NOERROR &&
           NSFDbUserNameGet(db, user, sizeof user) == NOERROR;
}

// NSFNoteGetInfo returns no status, so the value starts at 0 to be defined whatever the call
// writes.
DWORD NoteInfo(NOTEHANDLE note, WORD member) {
    DWORD value = 0;
    NSFNoteGetInfo(note, member, &value);
    return value;
}

// Reads a text list's entries while the message is within one message, as the add-in
// does; `length` is the message's length so far, counted from what the host reports.
void ReadList(const char *item, size_t &length) {
    const WORD n = NSFItemGetTextListEntries(kNote, item);
    char entry[256];
    // One byte for the comma before the field. From the second entry on, the loop adds 2 for the
    // "**" separator, so two entries of 18 bytes add 1 + 18 + 20 = 39.
    length += 1;
    for (WORD i = 0; i < n && length <= kMostBytesInOneMessage; ++i) {
        length += NSFItemGetTextListEntry(kNote, item, i, entry, 255) + (i > 0 ? 2 : 0);
    }
}

// Serves events 2, 5 and 13, whose limits make the same two lookups. The record is not read.
STATUS Handle2(EMRECORD *) {
    if (LookUpDatabase(kDatabase)) PutConstantMessage();
    return 725;
}

STATUS Handle47(EMRECORD *) {
    // The lookup uses the database the note reports, so it depends on this call's result. The note
    // ID is asked for only for the cost of the call.
    const DBHANDLE db = NoteInfo(kNote, NOTE_INFO_DB);
    (void)NoteInfo(kNote, NOTE_INFO_ID);
    if (LookUpDatabase(db)) PutConstantMessage();
    return 725;
}

STATUS Handle136(EMRECORD *) {
    char second[256];
    if (!LookUpDatabase(kDatabase) || NSFDbPathGet(kSecondDatabase, second, nullptr) != NOERROR)
        return 725;
    const TIMEDATE time{{1, 2}};
    char text[80];
    WORD length = 0;
    if (ConvertTIMEDATEToText(nullptr, nullptr, &time, text, 80, &length) == NOERROR)
        PutConstantMessage();
    return 725;
}

STATUS Handle83(EMRECORD *) {
    if (NSFItemInfo(kNote, "From", 4, nullptr, nullptr, nullptr, nullptr) != NOERROR) return 725;
    char sender[259];
    // 13 is the length of "[[event:83]];", which the message would begin with.
    size_t length = 13 + NSFItemGetText(kNote, "From", sender, sizeof sender);
    ReadList("SendTo", length);
    ReadList("CopyTo", length);
    PutConstantMessage();
    return 725;
}

STATUS Handle24(EMRECORD *) {
    if (!LookUpDatabase(kDatabase)) return 725;
    const DWORD n = IDEntries(kTable);
    // Tested before the scan, so a table with too many IDs costs no IDScan call.
    if (n > kMostIdsInOneMessage) return 725;
    DWORD id = 0;
    // The first call passes true to start from the beginning of the table; each ID overwrites the
    // one before.
    for (DWORD i = 0; i < n && IDScan(kTable, i == 0, &id); ++i) {
    }
    PutConstantMessage();
    return 725;
}

STATUS HandleNothing(EMRECORD *) {
    return 725;
}

STATUS NoteOpen(dbhookvec *, const char *, void *, DBHANDLE hDb, NOTEID, NOTEHANDLE, WORD) {
    char path[256];
    if (NSFDbPathGet(hDb, path, nullptr) == NOERROR) PutConstantMessage();
    return 0;
}

// Called through a pointer the compiler cannot see through, as the host calls a hook.
NoteOpenHook volatile gNoteOpen = NoteOpen;
// The functions below pick handlers by position, so reordering this array changes what they
// measure.
EMHANDLER volatile gHandlers[] = {Handle2, Handle47, Handle136, Handle83, Handle24, HandleNothing};

}  // namespace

void SetLimitMessageLength(size_t length) {
    gMessageLength = length;
}

STATUS Limit2(const LoadedAddins &) {
    return Fire(gHandlers[0], 2, kDatabase);
}
STATUS Limit5(const LoadedAddins &) {
    return Fire(gHandlers[0], 5, kDatabase, 2310u, 4u);
}
STATUS Limit47(const LoadedAddins &) {
    return Fire(gHandlers[1], 47, kNote, 4u);
}
STATUS Limit136(const LoadedAddins &) {
    return Fire(gHandlers[2], 136, kDatabase, kSecondDatabase, 1u, 2u, 7u);
}
STATUS Limit13(const LoadedAddins &) {
    return Fire(gHandlers[0], 13, kDatabase, 0u, 0u, "invoice", 0u, 50u, 0u, &kFound);
}
STATUS Limit83(const LoadedAddins &) {
    return Fire(gHandlers[3], 83, kNote, 0u, 0u);
}
STATUS Limit24(const LoadedAddins &) {
    return Fire(gHandlers[4], 24, kDatabase, kTable);
}
STATUS LimitNoteOpen(const LoadedAddins &a) {
    return gNoteOpen(a.vector, "Reader", nullptr, kDatabase, 0x8f6, kNote, 0);
}
STATUS Notification(const LoadedAddins &) {
    // Fired with the same event and argument as Limit2, so the two differ only in the handler.
    return Fire(gHandlers[5], 2, kDatabase);
}

}  // namespace bench
