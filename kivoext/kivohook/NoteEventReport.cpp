// The note notifications' message, written in one pass into one buffer of the call: every
// piece is measured first, so a message that does not fit is refused before a byte of it is
// written or a queue is opened.
#include "NoteEventReport.h"

#include <stddef.h>
#include <string.h>

#include "DatabasePathLookup.h"
#include "HexFormat.h"
#include "QueueDelivery.h"

namespace {

// The longest message, header included, as the Kivo task has always received them. It is
// put without a terminator, so the buffer holds exactly this many characters.
constexpr size_t kMaxMessageLength = 255;
static_assert(HookEventHeader::kSize <= kMaxMessageLength, "the header is copied whole");

// "<header><user>,<path>,<note ID>,<flags>", the last two in lower-case hexadecimal; returns
// its length, or 0 when it would be longer than kMaxMessageLength (nothing is written then).
// The user is measured no further than one character past what the message could hold.
size_t WriteHookEventMessage(char (&message)[kMaxMessageLength], const HookEventHeader &header,
                             const char *user, const char (&path)[kDatabasePathSize], NOTEID noteId,
                             unsigned flags) {
    if (user == nullptr) user = "";
    const size_t userLength = strnlen(user, kMaxMessageLength - header.length + 1);
    const size_t pathLength = strnlen(path, kDatabasePathSize);
    const size_t length =
        header.length + userLength + 1 + pathLength + 1 + HexLength(noteId) + 1 + HexLength(flags);
    if (length > kMaxMessageLength) return 0;

    // Every piece lands before `length`, which the test above keeps inside the buffer.
    memcpy(message, header.text, HookEventHeader::kSize);
    char *out = message + header.length;
    memcpy(out, user, userLength);
    out += userLength;
    *out++ = ',';
    memcpy(out, path, pathLength);
    out += pathLength;
    *out++ = ',';
    out += FormatHex(noteId, out);
    *out++ = ',';
    FormatHex(flags, out);
    return length;
}

}  // namespace

void ReportNoteEvent(const HookEventHeader &header, const char *userName, DBHANDLE hDb,
                     NOTEID noteId, NOTEHANDLE hNote, unsigned flags) {
    if (hNote == 0 || hDb == 0) return;
    char path[kDatabasePathSize];
    if (!LookUpPath(hDb, path)) return;
    char message[kMaxMessageLength];
    const size_t length = WriteHookEventMessage(message, header, userName, path, noteId, flags);
    if (length == 0) return;
    DeliverToKivoQueue(message, length);
}
