// Attachment and encryption events: attaching, detaching and extracting files, decrypting
// notes. Each starts from a note: the path and user of its database, its ID, and for
// detachments and extractions the name of the attachment's item.
#include "ArgumentLookups.h"
#include "ArgumentReader.h"
#include "EventFields.h"
#include "HostLookups.h"
#include "ParamExtractor.h"

// Turns the records of attachment and decryption events into message fields. Each function looks
// up the note first and returns FALSE before adding a field if that fails. It then reads the
// remaining arguments it needs in the host's order, and only afterwards appends the fields:
// database path and note ID first, the event's own values next, the database user last. Reading
// order and field order are separate, and changing either alters the result.
BOOL getParamNSFNoteAttachFile(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpNote note;
    if (!LookUpNote(args.noteHandle(), note)) return FALSE;
    // Two unused positions lie between the note handle and the file names; without both skips,
    // text() would read the wrong slots.
    args.skip();
    args.skip();
    const char *fileName = args.text();
    const char *originalFileName = args.text();
    const WORD encoding = args.value16();
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddSafeTextField(params, fileName);
    AddSafeTextField(params, originalFileName);
    AddIntegerField(params, encoding);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

BOOL getParamNSFNoteDetachFile(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpNote note;
    ItemName item;
    // Only a failed note lookup ends the event here; the outcome of the item name lookup is not
    // reported back, and the fields are added regardless.
    if (!LookUpNoteAndItemName(args, note, item)) return FALSE;
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddItemName(params, item);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

BOOL getParamNSFNoteExtractFile(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpNote note;
    ItemName item;
    if (!LookUpNoteAndItemName(args, note, item)) return FALSE;
    // The item block id has already taken two positions, pool and block, so the next one is the
    // file name.
    const char *fileName = args.text();
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddItemName(params, item);
    AddSafeTextField(params, fileName);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

// The 32-bit value comes before the item name, although the item's block id is read first.
BOOL getParamNSFNoteCipherExtractFile(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpNote note;
    ItemName item;
    if (!LookUpNoteAndItemName(args, note, item)) return FALSE;
    // Has to be read before the skip and the file name, since each read moves on by one position.
    const DWORD flags = args.value32();
    args.skip();
    const char *fileName = args.text();
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddIntegerField(params, flags);
    AddItemName(params, item);
    AddSafeTextField(params, fileName);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

BOOL getParamNSFNoteDecrypt(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpNote note;
    if (!LookUpNote(args.noteHandle(), note)) return FALSE;
    // Keeps the low 16 bits only: 0x00012345 is reported as 0x2345.
    const WORD decryptFlags = args.value16();
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddIntegerField(params, decryptFlags);
    AddDatabaseUser(params, note.database);
    return TRUE;
}

BOOL getParamNSFNoteCipherDecrypt(CEventParams &params, EMRECORD *record) {
    ArgumentReader args(record);
    LookedUpNote note;
    if (!LookUpNote(args.noteHandle(), note)) return FALSE;
    // Unlike the plain decrypt event, this one has an unused position before the flags, and the
    // flags keep all 32 bits.
    args.skip();
    const DWORD decryptFlags = args.value32();
    AddDatabasePath(params, note.database);
    AddNoteId(params, note.noteId);
    AddIntegerField(params, decryptFlags);
    AddDatabaseUser(params, note.database);
    return TRUE;
}
