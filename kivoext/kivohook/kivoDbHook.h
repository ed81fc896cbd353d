// The database-hook add-in's exports, in the C shape the host calls them with.
#ifndef KIVO_KIVOHOOK_KIVODBHOOK_H
#define KIVO_KIVOHOOK_KIVODBHOOK_H

#include "AddinExport.h"
#include "notesapi.h"

// The host's database hook vector: pointer-sized members, owned by the host.
struct dbhookvec;

KIVO_EXPORT STATUS MainEntryPoint(dbhookvec *vec);
KIVO_EXPORT STATUS kivoTerm(dbhookvec *vec);
KIVO_EXPORT STATUS kivoNoteOpen(dbhookvec *vec, const char *userName, void *groupList, DBHANDLE hDb,
                                NOTEID noteId, NOTEHANDLE hNote, WORD openFlags);
KIVO_EXPORT STATUS kivoNoteUpdate(dbhookvec *vec, const char *userName, void *groupList,
                                  DBHANDLE hDb, NOTEID noteId, NOTEHANDLE hNote, WORD *updateFlags);
KIVO_EXPORT STATUS kivoDbStampNotes(dbhookvec *vec, const char *a, void *list, DWORD b, DWORD c,
                                    const char *d, WORD e, void *f, WORD g);

#endif
