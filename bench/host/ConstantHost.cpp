// A host library for benchmarks: every call the add-ins make returns fixed values at a
// constant cost, takes no lock and writes nothing shared, so a figure measures the add-in
// and not a host model. Built as libnotes.so (soname libnotes.so) in a folder of its own.
#include <string.h>

#include "notesapi.h"

#define BENCH_API extern "C" __attribute__((visibility("default")))

namespace {

const char kPath[] = "apps\\orders.nsf";
const char kUser[] = "CN=Admin/O=Org";
const char kSender[] = "CN=Clerk/O=Org";
const char kRecipient[] = "CN=Recipient/O=Org";
const char kItemName[] = "att1";
const char kTimeText[] = "01/02/2020 10:11:12 AM";
constexpr DBHANDLE kNoteDatabase = 0x01000001;
constexpr NOTEID kNoteId = 2310;

// Set by the benchmark before it measures; only read while events run.
DWORD gListLength = 2;

// Each thread scans its own table position.
thread_local DWORD tScanPosition = 0;

// The event ids registered, in order; written while the add-in loads.
WORD gRegistered[64];
DWORD gRegisteredCount = 0;

WORD CopyText(char *to, size_t room, const char *text, size_t length, bool terminate) {
    if (to == nullptr || room == 0) return 0;
    size_t n = length;
    if (terminate && n > room - 1) n = room - 1;
    if (!terminate && n > room) n = room;
    memcpy(to, text, n);
    if (terminate) to[n] = '\0';
    return static_cast<WORD>(n);
}

}  // namespace

// How many IDs every ID table holds and how many entries every text list has.
BENCH_API void BenchHostSetListLength(DWORD length) {
    gListLength = length;
}

BENCH_API STATUS EMCreateRecursionID(WORD *retRecursionID) {
    *retRecursionID = 1;
    return NOERROR;
}

BENCH_API STATUS EMRegister(WORD eventId, DWORD, EMHANDLER, WORD, HEMREGISTRATION *retHandle) {
    if (gRegisteredCount < sizeof gRegistered / sizeof gRegistered[0]) {
        gRegistered[gRegisteredCount++] = eventId;
    }
    *retHandle = 1;
    return NOERROR;
}

// The event ids registered so far, in order.
BENCH_API DWORD BenchHostRegisteredEvents(const WORD **eventIds) {
    *eventIds = gRegistered;
    return gRegisteredCount;
}

BENCH_API STATUS EMDeregister(HEMREGISTRATION) {
    return NOERROR;
}

BENCH_API STATUS MQOpen(const char *, DWORD, MQHANDLE *retQueue) {
    *retQueue = 1;
    return NOERROR;
}

BENCH_API STATUS MQPut(MQHANDLE, WORD, const char *, WORD, DWORD) {
    return NOERROR;
}

BENCH_API STATUS MQClose(MQHANDLE, DWORD) {
    return NOERROR;
}

BENCH_API STATUS NSFDbPathGet(DBHANDLE, char *retCanonicalPath, char *) {
    CopyText(retCanonicalPath, sizeof kPath, kPath, sizeof kPath - 1, true);
    return NOERROR;
}

BENCH_API STATUS NSFDbUserNameGet(DBHANDLE, char *retUserName, WORD bufferLength) {
    CopyText(retUserName, bufferLength, kUser, sizeof kUser - 1, true);
    return NOERROR;
}

BENCH_API void NSFNoteGetInfo(NOTEHANDLE, WORD member, void *retValue) {
    const DWORD value = member == NOTE_INFO_DB ? kNoteDatabase : kNoteId;
    memcpy(retValue, &value, sizeof value);
}

BENCH_API WORD NSFItemGetTextListEntries(NOTEHANDLE, const char *) {
    return static_cast<WORD>(gListLength > 0xFFFF ? 0xFFFF : gListLength);
}

BENCH_API WORD NSFItemGetTextListEntry(NOTEHANDLE, const char *, WORD, char *retBuffer,
                                       WORD maxLength) {
    return CopyText(retBuffer, maxLength, kRecipient, sizeof kRecipient - 1, false);
}

BENCH_API STATUS NSFItemInfo(NOTEHANDLE, const char *, WORD, BLOCKID *, WORD *, BLOCKID *,
                             DWORD *) {
    return NOERROR;
}

BENCH_API WORD NSFItemGetText(NOTEHANDLE, const char *, char *retBuffer, WORD bufferLength) {
    return CopyText(retBuffer, bufferLength, kSender, sizeof kSender - 1, true);
}

BENCH_API void NSFItemQuery(NOTEHANDLE, BLOCKID, char *retItemName, WORD itemNameBufferLength,
                            WORD *retItemNameLength, WORD *, WORD *, BLOCKID *, DWORD *) {
    CopyText(retItemName, itemNameBufferLength, kItemName, sizeof kItemName - 1, false);
    *retItemNameLength = sizeof kItemName - 1;
}

BENCH_API DWORD IDEntries(DHANDLE) {
    return gListLength;
}

BENCH_API BOOL IDScan(DHANDLE, BOOL first, DWORD *retId) {
    if (first) tScanPosition = 0;
    if (tScanPosition >= gListLength) return FALSE;
    *retId = 1000 + 4 * tScanPosition++;
    return TRUE;
}

BENCH_API STATUS ConvertTIMEDATEToText(const void *, const void *, const TIMEDATE *, char *retText,
                                       WORD textBufferLength, WORD *retTextLength) {
    *retTextLength = CopyText(retText, textBufferLength, kTimeText, sizeof kTimeText - 1, false);
    return NOERROR;
}

BENCH_API void AddInLogMessageText(const char *, STATUS, ...) {}
