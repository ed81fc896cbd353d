// Mail routing and SMTP events: mail sends, router journalling and the stages of an SMTP
// session. A mail is reported by its sender and recipient lists; the SMTP stages mostly by
// the host's values and texts as they come, every text as safe text.
#include "ArgumentReader.h"
#include "DatabaseLookup.h"
#include "EventFields.h"
#include "ParamExtractor.h"

BOOL getParamMailSendNote(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const NOTEHANDLE hNote = args.noteHandle();
    if (hNote == 0) return FALSE;
    Sender sender;
    if (!LookUpSender(hNote, sender)) return FALSE;
    args.skip();
    const WORD flags = args.value16();
    AddSender(params, sender);
    AddTextListField(params, hNote, "SendTo");
    AddTextListField(params, hNote, "CopyTo");
    AddIntegerField(params, flags);
    return TRUE;
}

BOOL getParamRouterJournalMessage(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    DatabaseLookup database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const DWORD value = args.value32();
    AddDatabasePath(params, database);
    AddIntegerField(params, value);
    AddDatabaseUser(params, database);
    return TRUE;
}

BOOL getParamSMTPConnect(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const DWORD session = args.value32();
    const char *second = args.text();
    const char *third = args.text();
    const DWORD fourth = args.value32();
    const char *fifth = args.text();
    const DWORD sixth = args.value32();
    AddIntegerField(params, session);
    AddSafeTextField(params, second);
    AddSafeTextField(params, third);
    AddIntegerField(params, fourth);
    AddSafeTextField(params, fifth);
    AddIntegerField(params, sixth);
    return TRUE;
}

BOOL getParamSMTPCommand(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const DWORD session = args.value32();
    const char *second = args.text();
    const DWORD third = args.value32();
    const char *fourth = args.text();
    const DWORD fifth = args.value32();
    AddIntegerField(params, session);
    AddSafeTextField(params, second);
    AddIntegerField(params, third);
    AddSafeTextField(params, fourth);
    AddIntegerField(params, fifth);
    return TRUE;
}

// The session value comes first, before the path of the message's database.
BOOL getParamSMTPMessageAccept(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const DWORD session = args.value32();
    NoteLookup note;
    if (!LookUpNote(args.noteHandle(), note)) return FALSE;
    const char *text = args.text();
    const DWORD value = args.value32();
    AddIntegerField(params, session);
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddSafeTextField(params, text);
    AddIntegerField(params, value);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

BOOL getParamSMTPDisconnect(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const DWORD session = args.value32();
    AddIntegerField(params, session);
    return TRUE;
}
