// Database lifecycle events: creation, deletion, compaction, renaming, extended opens and
// the deletion of a set of notes.
// Not read yet: until their fields are written, these events are refused.
#include "ParamExtractor.h"

BOOL getParamNSFDbCreate(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbDelete(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbCompact(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbCompactExtended(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbDeleteNotes(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbRename(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbOpenExtended(CEventParams &, EMRECORD *) {
    return FALSE;
}
