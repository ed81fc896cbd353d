// One note notification turned into a hook event message on "MQ$KIVO".
#ifndef KIVO_KIVOHOOK_NOTEEVENTREPORT_H
#define KIVO_KIVOHOOK_NOTEEVENTREPORT_H

#include "notesapi.h"

// Sends "[[dbhookevent:<code>]];<user>,<path>,<note id>,<flags>" (hex for the last two).
// Sends nothing for a zero note or database handle, a path the host cannot give, or a
// text that would not fit its buffer. A null user name is sent as an empty field.
void ReportNoteEvent(int code, const char *userName, DBHANDLE hDb, NOTEID noteId, NOTEHANDLE hNote,
                     unsigned flags);

// Posts one hook event built from its code and its fields text; reports nothing.
void postMessage(int code, const char *fields);

#endif
