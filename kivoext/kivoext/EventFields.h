// The kinds of field an extractor appends to its event message, each one call on the
// builder: integers, texts, flags, values behind a host pointer, text lists of a note's
// item and ID lists.
#ifndef KIVO_KIVOEXT_EVENTFIELDS_H
#define KIVO_KIVOEXT_EVENTFIELDS_H

#include <stdint.h>
#include <string.h>

#include "CEventParams.h"
#include "HostLookups.h"
#include "IntList.h"
#include "notesapi.h"

// Texts, null and optional ones, for every family of events. A text looked up from the host
// (a path, a user, an item's text) is never null and goes as it is. A text argument may be
// null: it goes as a safe text, empty for null, so that the message keeps its count of
// fields (the contract's kind "safe text"). Only a text the event is about, without which its
// message says nothing (the path of a database created or deleted), is tested first instead:
// a null one sends nothing (a refusal in the contract, whose kind for it is "text"). A second
// database that may be absent gives an empty path the same way (LookUpOptionalSecondPath).
// A field is never left out: AddTextField of a null adds none, shifting every field after it.

// A null text becomes the empty text.
inline const char *safeCharPtr(const char *text) {
    return text != nullptr ? text : "";
}

// All 32 bits, written as a signed value; a 16-bit value arrives zero-extended.
inline void AddIntegerField(CEventParams &params, DWORD value) {
    params.addIntParam(static_cast<int32_t>(value));
}

// A null text adds no field at all: test it first or use AddSafeTextField.
inline void AddTextField(CEventParams &params, const char *text) {
    params.addStringParam(text, false);
}

// Always one field, empty for a null text.
inline void AddSafeTextField(CEventParams &params, const char *text) {
    AddTextField(params, safeCharPtr(text));
}

inline void AddFlagField(CEventParams &params, DWORD flag) {
    AddTextField(params, flag != 0 ? "true" : "false");
}

inline void AddDatabasePath(CEventParams &params, const LookedUpDatabase &database) {
    params.addBufferStringParam(database.path);
}

inline void AddDatabaseUser(CEventParams &params, const LookedUpDatabase &database) {
    params.addBufferStringParam(database.user);
}

inline void AddSecondDatabasePath(CEventParams &params, const DatabasePath &database) {
    params.addBufferStringParam(database.path);
}

// A note ID is unsigned, yet written as the signed 32-bit decimal every integer field is
// ("%d", the form the Kivo task parses): an ID of 2^31 or more arrives negative. The
// contract decodes the field back to the unsigned ID, so that it joins the same note's hook
// event messages, which write it in hexadecimal.
inline void AddNoteId(CEventParams &params, NOTEID noteId) {
    AddIntegerField(params, noteId);
}

inline void AddTimeText(CEventParams &params, const TimeText &time) {
    params.addBufferStringParam(time.text);
}

inline void AddItemName(CEventParams &params, const ItemName &name) {
    params.addBufferStringParam(name.text);
}

inline void AddSender(CEventParams &params, const Sender &sender) {
    params.addBufferStringParam(sender.text);
}

// One integer field for each of `count` consecutive 32-bit values at `values`, in memory
// order; `count` fields of 0 for a null pointer.
inline void AddPointedIntegers(CEventParams &params, const void *values, size_t count) {
    const unsigned char *bytes = static_cast<const unsigned char *>(values);
    for (size_t i = 0; i < count; ++i) {
        DWORD value = 0;
        // The host's structure may sit at any address: read its bytes, not a DWORD lvalue.
        if (bytes != nullptr) memcpy(&value, bytes + i * sizeof value, sizeof value);
        AddIntegerField(params, value);
    }
}

inline void AddPairFields(CEventParams &params, const void *pair) {
    AddPointedIntegers(params, pair, 2);
}
inline void AddUnidWords(CEventParams &params, const void *unid) {
    AddPointedIntegers(params, unid, sizeof(UNID) / sizeof(DWORD));
}
inline void AddPointedValue(CEventParams &params, const void *value) {
    AddPointedIntegers(params, value, 1);
}
inline void AddFourValues(CEventParams &params, const void *values) {
    AddPointedIntegers(params, values, 4);
}

// The entries of a note's text-list item joined by "**" into one field; empty when the
// item has no entries.
void AddTextListField(CEventParams &params, NOTEHANDLE hNote, const char *itemName);

// Note IDs as signed decimals joined by ":"; empty for an empty list.
inline void AddIdListField(CEventParams &params, const IntList &ids) {
    params.addIntVector(ids.data(), ids.size(), ":");
}

#endif
