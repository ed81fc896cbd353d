// Events on one note: opens, closes, updates, deletions, copies, conflicts and folder
// additions.
// Not read yet: until their fields are written, these events are refused.
#include "ParamExtractor.h"

BOOL getParamNSFNoteOpen(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFNoteClose(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFNoteDelete(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFNoteOpenByUNID(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFNoteOpenExtended(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFNoteUpdate(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFConflictHandler(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbCopyNote(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFNoteCopy(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFAddToFolder(CEventParams &, EMRECORD *) {
    return FALSE;
}
