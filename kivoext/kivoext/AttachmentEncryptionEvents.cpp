// Attachment and encryption events: attaching, detaching and extracting files, decrypting
// notes. Each starts from a note: the path and user of its database, its ID, and for
// detachments and extractions the name of the attachment's item.
#include "ArgumentReader.h"
#include "DatabaseLookup.h"
#include "EventFields.h"
#include "ParamExtractor.h"

BOOL getParamNSFNoteAttachFile(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    NoteLookup note;
    if (!LookUpNote(args.noteHandle(), note)) return FALSE;
    args.skip();
    args.skip();
    const char *first = args.text();
    const char *second = args.text();
    const WORD value = args.value16();
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddSafeTextField(params, first);
    AddSafeTextField(params, second);
    AddIntegerField(params, value);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

BOOL getParamNSFNoteDetachFile(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    NoteLookup note;
    ItemName item;
    if (!LookUpNoteAndItemName(args, note, item)) return FALSE;
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddItemName(params, item);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

BOOL getParamNSFNoteExtractFile(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    NoteLookup note;
    ItemName item;
    if (!LookUpNoteAndItemName(args, note, item)) return FALSE;
    const char *text = args.text();
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddItemName(params, item);
    AddSafeTextField(params, text);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

// The 32-bit value comes before the item name, although the item's block id is read first.
BOOL getParamNSFNoteCipherExtractFile(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    NoteLookup note;
    ItemName item;
    if (!LookUpNoteAndItemName(args, note, item)) return FALSE;
    const DWORD value = args.value32();
    args.skip();
    const char *text = args.text();
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddIntegerField(params, value);
    AddItemName(params, item);
    AddSafeTextField(params, text);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

BOOL getParamNSFNoteDecrypt(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    NoteLookup note;
    if (!LookUpNote(args.noteHandle(), note)) return FALSE;
    const WORD value = args.value16();
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddIntegerField(params, value);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

BOOL getParamNSFNoteCipherDecrypt(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    NoteLookup note;
    if (!LookUpNote(args.noteHandle(), note)) return FALSE;
    args.skip();
    const DWORD value = args.value32();
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddIntegerField(params, value);
    AddDatabaseUser(params, note.database);
    return TRUE;
}
