// Mail routing and SMTP events: mail sends, router journalling and the stages of an SMTP
// session. A mail is reported by its sender and recipient lists; the SMTP stages mostly by
// the host's values and texts as they come, every text as safe text.
#include "ArgumentReader.h"
#include "EventFields.h"
#include "HostLookups.h"
#include "ParamExtractor.h"

// Both tests, a non-zero note handle and a readable sender, come before the first field, so a
// FALSE return leaves the message without fields.
BOOL getParamMailSendNote(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const NOTEHANDLE hNote = args.noteHandle();
    if (hNote == 0) return FALSE;
    Sender sender;
    if (!LookUpSender(hNote, sender)) return FALSE;
    // The reader hands out arguments in order: the second is passed over so that the flags come
    // from the third.
    args.skip();
    const WORD flags = args.value16();
    AddSender(params, sender);
    // A note without this item still gets one empty field, so the copy list and the flags keep
    // their places.
    AddTextListField(params, hNote, "SendTo");
    AddTextListField(params, hNote, "CopyTo");
    AddIntegerField(params, flags);
    return TRUE;
}

BOOL getParamRouterJournalMessage(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpDatabase database;
    if (!LookUpDatabase(args.databaseHandle(), database)) return FALSE;
    const DWORD argument2 = args.value32();
    AddDatabasePath(params, database);
    // Written as a signed decimal: 0xFFFFFFFF arrives as -1.
    AddIntegerField(params, argument2);
    AddDatabaseUser(params, database);
    return TRUE;
}

// No host lookup is made here, so there is nothing to fail: the event is always reported, a null
// text as an empty field.
BOOL getParamSMTPConnect(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const DWORD argument1 = args.value32();
    const char *argument2 = args.text();
    const char *argument3 = args.text();
    const DWORD argument4 = args.value32();
    const char *argument5 = args.text();
    const DWORD argument6 = args.value32();
    AddIntegerField(params, argument1);
    AddSafeTextField(params, argument2);
    AddSafeTextField(params, argument3);
    AddIntegerField(params, argument4);
    AddSafeTextField(params, argument5);
    AddIntegerField(params, argument6);
    return TRUE;
}

// The arguments are sent in the order they are read, numbers and texts alternating; a null text
// still takes its place, which keeps the later values in position.
BOOL getParamSMTPCommand(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const DWORD argument1 = args.value32();
    const char *argument2 = args.text();
    const DWORD argument3 = args.value32();
    const char *argument4 = args.text();
    const DWORD argument5 = args.value32();
    AddIntegerField(params, argument1);
    AddSafeTextField(params, argument2);
    AddIntegerField(params, argument3);
    AddSafeTextField(params, argument4);
    AddIntegerField(params, argument5);
    return TRUE;
}

// The first argument's value comes first, before the path of the message's database.
BOOL getParamSMTPMessageAccept(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const DWORD argument1 = args.value32();
    LookedUpNote note;
    // The first argument is already read but not yet appended, so a zero note handle or a failed
    // path or user lookup still returns FALSE with no field added.
    if (!LookUpNote(args.noteHandle(), note)) return FALSE;
    const char *argument3 = args.text();
    const DWORD argument4 = args.value32();
    AddIntegerField(params, argument1);
    AddDatabasePath(params, note.database);
    // The ID is not tested: a 0 from the host is sent as 0.
    AddNoteId(params, note.noteId);
    AddSafeTextField(params, argument3);
    AddIntegerField(params, argument4);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

BOOL getParamSMTPDisconnect(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    const DWORD argument1 = args.value32();
    AddIntegerField(params, argument1);
    return TRUE;
}
