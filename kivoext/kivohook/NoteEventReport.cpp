// The note notifications' message: the database path, the fields text and the message,
// each in a 256-byte buffer of its own call; a text that does not fit is not sent.
#include "NoteEventReport.h"

#include "BoundedText.h"
#include "QueueDelivery.h"

namespace {

constexpr size_t kDbPathSize = MAXPATH_CANONICAL + 1;
constexpr size_t kFieldsTextSize = 256;
constexpr size_t kMessageSize = 256;

struct HookEventMessage {
    int code;
    const char *fields;
    char text[kMessageSize];
};

// "[[dbhookevent:<code>]];<fields>", written once the queue is open.
bool WriteHookEventMessage(void *context, const char **text, size_t *length) {
    HookEventMessage &message = *static_cast<HookEventMessage *>(context);
    BoundedText line(message.text, sizeof message.text);
    line.addLiteral("[[dbhookevent:");
    line.addDecimal(message.code);
    line.addLiteral("]];");
    line.addText(message.fields);
    if (line.cut()) return false;
    *text = line.text();
    *length = line.length();
    return true;
}

}  // namespace

void postMessage(int code, const char *fields) {
    HookEventMessage message;
    message.code = code;
    message.fields = fields != nullptr ? fields : "";
    DeliverToKivoQueueOnceOpen(WriteHookEventMessage, &message);
}

// The fields text: "<user>,<path>,<note ID>,<flags>", the last two in lower-case hex.
void ReportNoteEvent(int code, const char *userName, DBHANDLE hDb, NOTEID noteId, NOTEHANDLE hNote,
                     unsigned flags) {
    if (hNote == 0 || hDb == 0) return;

    char path[kDbPathSize];
    path[0] = '\0';
    if (NSFDbPathGet(hDb, path, nullptr) != NOERROR) return;
    path[kDbPathSize - 1] = '\0';

    char buffer[kFieldsTextSize];
    BoundedText fields(buffer, sizeof buffer);
    fields.addText(userName != nullptr ? userName : "");
    fields.addChar(',');
    fields.addText(path);
    fields.addChar(',');
    fields.addHex(noteId);
    fields.addChar(',');
    fields.addHex(flags);
    if (fields.cut()) return;
    postMessage(code, fields.text());
}
