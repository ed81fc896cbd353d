// The note notifications' message: the database path, the fields text and the message,
// each in a 256-byte buffer of its own call; a text that does not fit is not sent.
#include "NoteEventReport.h"

#include <stdio.h>

#include "QueueDelivery.h"

namespace {

constexpr size_t kDbPathSize = MAXPATH_CANONICAL + 1;
constexpr size_t kFieldsTextSize = 256;
constexpr size_t kMessageSize = 256;

// A cut text would give the Kivo task a wrong note ID or flags field, so only a complete
// one counts.
bool Formatted(int written, size_t bufferSize) {
    return written >= 0 && static_cast<size_t>(written) < bufferSize;
}

struct HookEventMessage {
    int code;
    const char *fields;
    char text[kMessageSize];
};

bool WriteHookEventMessage(void *context, const char **text, size_t *length) {
    HookEventMessage &message = *static_cast<HookEventMessage *>(context);
    const int written = snprintf(message.text, sizeof message.text, "[[dbhookevent:%d]];%s",
                                 message.code, message.fields);
    if (!Formatted(written, sizeof message.text)) return false;
    *text = message.text;
    *length = static_cast<size_t>(written);
    return true;
}

}  // namespace

void postMessage(int code, const char *fields) {
    HookEventMessage message;
    message.code = code;
    message.fields = fields != nullptr ? fields : "";
    DeliverToKivoQueueOnceOpen(WriteHookEventMessage, &message);
}

void ReportNoteEvent(int code, const char *userName, DBHANDLE hDb, NOTEID noteId,
                     NOTEHANDLE hNote, unsigned flags) {
    if (hNote == 0 || hDb == 0) return;

    char path[kDbPathSize];
    path[0] = '\0';
    if (NSFDbPathGet(hDb, path, nullptr) != NOERROR) return;
    path[kDbPathSize - 1] = '\0';

    char fields[kFieldsTextSize];
    const int written = snprintf(fields, sizeof fields, "%s,%s,%x,%x",
                                 userName != nullptr ? userName : "", path, noteId, flags);
    if (!Formatted(written, sizeof fields)) return;
    postMessage(code, fields);
}
