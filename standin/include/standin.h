/* Controls of the stand-in host, exported by the stand-in libnotes.so / nNOTES.dll next to
   the host functions of notesapi.h: tests and the stand-in server use them to build the
   in-memory server, inject faults and read what the add-ins sent. Add-ins never use them.
   Every function is thread-safe. No host lock is held while an add-in callback runs. */
#ifndef KIVO_STANDIN_H
#define KIVO_STANDIN_H

#include <stddef.h>

#include "notesapi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Statuses the stand-in host reports on its own (injected faults carry the caller's). */
#define STANDIN_ERR_NO_SUCH_QUEUE ((STATUS)0x0404)
#define STANDIN_ERR_QUEUE_FULL ((STATUS)0x0405)
#define STANDIN_ERR_BAD_HANDLE ((STATUS)0x0406)
#define STANDIN_ERR_ITEM_NOT_FOUND ((STATUS)0x0407)
#define STANDIN_ERR_QUEUE_EXISTS ((STATUS)0x0408)
/* A call made with values the add-ins never pass (see Misuses below). */
#define STANDIN_ERR_MISUSE ((STATUS)0x0409)

/* Drops every database, note, item, ID table, time text, queue, open queue handle,
   registration, deregistration record, fault, call count, misuse and journal entry, and clears
   the database hook vector back to its host sentinels. */
void StandinReset(void);

/* ---- Databases ---------------------------------------------------------------------- */

/* A new open database; returns its non-zero handle. The user name may be NULL
   (NSFDbUserNameGet then gives ""). Paths longer than 255 bytes are refused (returns 0). */
DBHANDLE StandinAddDatabase(const char *canonicalPath, const char *userName);
/* Makes NSFDbPathGet / NSFDbUserNameGet fail for this database with these statuses
   (0: works again). */
void StandinSetDatabaseFailures(DBHANDLE hDb, STATUS pathStatus, STATUS userStatus);

/* ---- Notes and items ---------------------------------------------------------------- */

/* A new open note; returns its non-zero handle. NSFNoteGetInfo reports hDb and noteId for
   it exactly as given (0 included); for an unknown note handle it writes nothing. */
NOTEHANDLE StandinAddNote(DBHANDLE hDb, NOTEID noteId);
/* Sets a text item (replacing an item of that name). Item names compare without regard
   to case, as the host does. */
void StandinSetTextItem(NOTEHANDLE hNote, const char *itemName, const char *text);
/* Makes the item a text list with no entries, or appends one entry to it. */
void StandinSetTextList(NOTEHANDLE hNote, const char *itemName);
void StandinAddTextListEntry(NOTEHANDLE hNote, const char *itemName, const char *entry);
/* Names the item at this item block id; NSFItemQuery reports it. An unknown block id
   reports an empty name. */
void StandinSetItemAtBlock(NOTEHANDLE hNote, DWORD pool, WORD block, const char *itemName);

/* ---- ID tables ---------------------------------------------------------------------- */

/* A new ID table holding these IDs in scan order; returns its non-zero handle. */
DHANDLE StandinAddIdTable(const NOTEID *ids, DWORD count);
/* Makes IDEntries report this count instead of the number of IDs the scan returns. */
void StandinSetIdTableReportedCount(DHANDLE hTable, DWORD reportedCount);

/* ---- Time texts --------------------------------------------------------------------- */

/* ConvertTIMEDATEToText gives this text for this TIMEDATE. Any other TIMEDATE is
   written as "TD:" and its two words in eight upper-case hex digits each, ":" between. */
void StandinSetTimeText(DWORD innards0, DWORD innards1, const char *text);

/* ---- Message queues ----------------------------------------------------------------- */

/* Creates a queue as its reader does; until then MQOpen of the name fails with
   STANDIN_ERR_NO_SUCH_QUEUE. A put to a queue holding `capacity` messages fails with
   STANDIN_ERR_QUEUE_FULL. */
STATUS StandinCreateQueue(const char *queueName, DWORD capacity);
void StandinDeleteQueue(const char *queueName);
/* Number of messages waiting in the queue (0 for a missing one). */
DWORD StandinQueueCount(const char *queueName);
/* Takes the oldest message of the queue, as its reader would. Copies at most bufferSize
   bytes (no terminator is added) and stores the message's full length. FALSE when the
   queue is missing or empty. */
BOOL StandinQueueRead(const char *queueName, char *buffer, size_t bufferSize, size_t *retLength);
/* Queue handles opened with MQOpen and not yet closed. */
DWORD StandinOpenQueueHandles(void);

/* ---- Journal: what the console and the queues received, in order --------------------- */

#define STANDIN_OUTPUT_CONSOLE 1 /* one AddInLogMessageText line, no line end */
#define STANDIN_OUTPUT_PUT 2     /* one successful MQPut: the queue name and the bytes */
#define STANDIN_OUTPUT_MISUSE 3  /* one misused host call: what was wrong with it */

/* Takes the oldest journal entry. queueName gets the queue's name for a put and "" for a
   console line (terminated, cut to queueNameSize). buffer gets at most bufferSize bytes of
   the text, no terminator added; retLength gets the full length. FALSE when empty. */
BOOL StandinNextOutput(int *retKind, char *queueName, size_t queueNameSize, char *buffer,
                       size_t bufferSize, size_t *retLength);

/* ---- Host call counts and faults ---------------------------------------------------- */

typedef enum {
    STANDIN_CALL_EMCreateRecursionID,
    STANDIN_CALL_EMRegister,
    STANDIN_CALL_EMDeregister,
    STANDIN_CALL_MQOpen,
    STANDIN_CALL_MQPut,
    STANDIN_CALL_MQClose,
    STANDIN_CALL_NSFDbPathGet,
    STANDIN_CALL_NSFDbUserNameGet,
    STANDIN_CALL_NSFNoteGetInfo,
    STANDIN_CALL_NSFItemGetTextListEntries,
    STANDIN_CALL_NSFItemGetTextListEntry,
    STANDIN_CALL_NSFItemInfo,
    STANDIN_CALL_NSFItemGetText,
    STANDIN_CALL_NSFItemQuery,
    STANDIN_CALL_IDEntries,
    STANDIN_CALL_IDScan,
    STANDIN_CALL_ConvertTIMEDATEToText,
    STANDIN_CALL_AddInLogMessageText,
    STANDIN_CALL_COUNT
} StandinCall;

/* How many times the host function was called since the last reset. */
DWORD StandinCallCount(StandinCall call);

/* The nth call of a STATUS-returning host function from now on (1: the next one) fails
   with `status`, without doing anything else; nth 0 makes every call fail until the
   faults are cleared. Several faults may wait on one function. */
void StandinFailCall(StandinCall call, DWORD nth, STATUS status);
/* The nth MQOpen from now on (0: every one) reports success but gives a zero handle. */
void StandinZeroHandleOnOpen(DWORD nth);
void StandinClearFaults(void);
/* A host that breaks its promise on lengths: from now on ConvertTIMEDATEToText,
   NSFItemGetTextListEntry, NSFItemGetText and NSFItemQuery report `extra` more than they
   wrote (or than the name's length), as far as a WORD goes. 0 restores the promise. */
void StandinOverstateLengths(WORD extra);

/* ---- Misuses ----------------------------------------------------------------------- */

/* A host call made with values the add-ins never pass is a fault of the caller, refused
   as a host would refuse it: STATUS functions return STANDIN_ERR_MISUSE, the others do
   nothing and return 0 or FALSE. Misuses are: MQOpen, MQClose with options other than 0;
   MQPut with a priority or timeout other than 0; NSFDbPathGet with an expanded-path buffer
   or without a canonical one; ConvertTIMEDATEToText with settings or a format; an IDScan
   whose first call on a table has the first-call flag FALSE; and a buffer length other
   than the add-ins' own:
   NSFDbUserNameGet 256, NSFItemGetText 259, NSFItemGetTextListEntry 255, NSFItemQuery 32,
   ConvertTIMEDATEToText 80. Each is journalled (STANDIN_OUTPUT_MISUSE) and kept in a list
   that only StandinReset clears. */
DWORD StandinMisuseCount(void);
/* The text of the index-th misuse, terminated, cut to bufferSize - 1 bytes; FALSE when
   there is no such misuse. */
BOOL StandinMisuseAt(DWORD index, char *buffer, size_t bufferSize);

/* ---- Extension Manager -------------------------------------------------------------- */

/* The recursion id EMCreateRecursionID gives. */
#define STANDIN_RECURSION_ID ((WORD)0x0107)

/* Live registrations, in the order they were made. */
DWORD StandinRegistrationCount(void);
BOOL StandinRegistrationAt(DWORD index, WORD *retEventId, DWORD *retFlags, EMHANDLER *retHandler,
                           WORD *retRecursionId, HEMREGISTRATION *retHandle);
/* Handles passed to EMDeregister that succeeded, in call order. */
DWORD StandinDeregistrationCount(void);
HEMREGISTRATION StandinDeregistrationAt(DWORD index);

/* Fires an event after its operation: every handler registered for eventId, in
   registration order, is called with a record (notification type 2, the given status)
   whose Ap holds the arguments after `status`, as the caller passed them. The caller
   passes each argument with the host's type: 16-bit and 32-bit values and handles as
   unsigned int, texts and structure addresses as pointers. Returns the status of the last
   handler called; retCalled (may be NULL) gets how many were called. */
STATUS StandinFireEvent(DWORD *retCalled, unsigned eventId, unsigned status, ...);

/* ---- Database hook vector ----------------------------------------------------------- */

#define STANDIN_HOOK_VECTOR_MEMBERS 8
/* The host's hook vector, passed to a database hook driver's MainEntryPoint. Every member
   the driver does not own holds a host sentinel; StandinHookSentinel tells its value. */
void **StandinHookVector(void);
void *StandinHookSentinel(int memberIndex);

/* Call the driver's callbacks from the vector the way the host does after a note open or
   update, with a NULL group list. Return the callback's status, or 0 when the member is
   still the host's own. updateFlags may be NULL. */
STATUS StandinCallNoteOpen(const char *userName, DBHANDLE hDb, NOTEID noteId, NOTEHANDLE hNote,
                           WORD openFlags);
STATUS StandinCallNoteUpdate(const char *userName, DBHANDLE hDb, NOTEID noteId, NOTEHANDLE hNote,
                             WORD *updateFlags);
STATUS StandinCallTerm(void);
STATUS StandinCallDbStampNotes(void);

#ifdef __cplusplus
}
#endif

#endif
