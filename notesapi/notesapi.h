/* The host interface the add-ins use: the host's scalar types, structures and C API
   functions, declared in our own words at the binary level the host fixes.
   Add-in sources include this header and nothing else of the host; a build against
   another host's SDK replaces this one file (and the library it links). */
#ifndef KIVO_NOTESAPI_H
#define KIVO_NOTESAPI_H

#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef WORD STATUS; /* 0 is success */
typedef int BOOL;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define NOERROR ((STATUS)0)

typedef DWORD DHANDLE;    /* 0 is no handle */
typedef DWORD DBHANDLE;   /* 0 is no handle */
typedef DWORD NOTEHANDLE; /* 0 is no handle */
typedef DWORD NOTEID;
typedef DWORD MQHANDLE; /* 0 is no queue */
typedef DWORD HEMREGISTRATION;

typedef struct {
    DWORD Innards[2];
} TIMEDATE;

typedef struct {
    DWORD pool; /* offset 0 */
    WORD block; /* offset 4; passed by value, sizeof 8 */
} BLOCKID;

typedef struct {
    DWORD Words[4];
} UNID;

/* One Extension Manager notification. Ap holds the operation's arguments in parameter
   order; the host keeps the variadic frame it came from alive during the call. */
typedef struct {
    WORD EId;
    WORD NotificationType; /* 1 before, 2 after */
    STATUS Status;         /* 0 when the operation succeeded */
    va_list Ap;
} EMRECORD;

typedef STATUS (*EMHANDLER)(EMRECORD *record);

/* Extension Manager registration flag: notify after the operation has run. */
#define EM_REG_AFTER ((DWORD)2)

/* NSFNoteGetInfo members the add-ins ask for; each writes a DWORD. */
#define NOTE_INFO_DB ((WORD)0)
#define NOTE_INFO_ID ((WORD)1)

/* Longest canonical path NSFDbPathGet writes, without its terminator. */
#define MAXPATH_CANONICAL 255

/* Extension Manager */
STATUS EMCreateRecursionID(WORD *retRecursionID);
STATUS EMRegister(WORD eventId, DWORD flags, EMHANDLER handler, WORD recursionId,
                  HEMREGISTRATION *retHandle);
STATUS EMDeregister(HEMREGISTRATION handle);

/* Message queues */
STATUS MQOpen(const char *queueName, DWORD options, MQHANDLE *retQueue);
STATUS MQPut(MQHANDLE queue, WORD priority, const char *buffer, WORD length, DWORD timeout);
STATUS MQClose(MQHANDLE queue, DWORD options);

/* Databases, notes and items */
STATUS NSFDbPathGet(DBHANDLE hDb, char *retCanonicalPath, char *retExpandedPath);
STATUS NSFDbUserNameGet(DBHANDLE hDb, char *retUserName, WORD bufferLength);
void NSFNoteGetInfo(NOTEHANDLE hNote, WORD member, void *retValue);
WORD NSFItemGetTextListEntries(NOTEHANDLE hNote, const char *itemName);
WORD NSFItemGetTextListEntry(NOTEHANDLE hNote, const char *itemName, WORD entryIndex,
                             char *retBuffer, WORD maxLength);
STATUS NSFItemInfo(NOTEHANDLE hNote, const char *itemName, WORD nameLength, BLOCKID *retItem,
                   WORD *retDataType, BLOCKID *retValue, DWORD *retValueLength);
WORD NSFItemGetText(NOTEHANDLE hNote, const char *itemName, char *retBuffer, WORD bufferLength);
void NSFItemQuery(NOTEHANDLE hNote, BLOCKID item, char *retItemName, WORD itemNameBufferLength,
                  WORD *retItemNameLength, WORD *retItemFlags, WORD *retDataType, BLOCKID *retValue,
                  DWORD *retValueLength);

/* ID tables */
DWORD IDEntries(DHANDLE hTable);
BOOL IDScan(DHANDLE hTable, BOOL first, DWORD *retId);

/* Time */
STATUS ConvertTIMEDATEToText(const void *intlFormat, const void *textFormat, const TIMEDATE *time,
                             char *retText, WORD textBufferLength, WORD *retTextLength);

/* Server console: printf-style; one call is one console line. */
#if defined(__GNUC__)
__attribute__((format(printf, 1, 3)))
#endif
void AddInLogMessageText(const char *format, STATUS additionalError, ...);

#ifdef __cplusplus
}
#endif

#endif
