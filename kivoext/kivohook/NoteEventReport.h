// One note notification turned into a hook event message on "MQ$KIVO".
#ifndef KIVO_KIVOHOOK_NOTEEVENTREPORT_H
#define KIVO_KIVOHOOK_NOTEEVENTREPORT_H

#include "MessageHeader.h"
#include "notesapi.h"

// "[[dbhookevent:<code>]];", made at compile time for each code the Kivo task knows.
// "[[dbhookevent:65535]];" is the longest.
struct HookEventHeader : MessageHeader<22> {
    constexpr explicit HookEventHeader(WORD code) : MessageHeader("[[dbhookevent:", code) {}
};

static_assert(HookEventHeader(65535).length == HookEventHeader::kSize,
              "the longest header fits exactly");

// Sends "[[dbhookevent:<code>]];<user>,<path>,<note ID>,<flags>" (hex for the last two).
// Sends nothing, and opens no queue, for a zero note or database handle, a path the host
// cannot give, or a message longer than 255 characters. A null user name is sent as an
// empty field.
void ReportNoteEvent(const HookEventHeader &header, const char *userName, DBHANDLE hDb,
                     NOTEID noteId, NOTEHANDLE hNote, unsigned flags);

#endif
