// Attachment and encryption events: attaching, detaching and extracting files, decrypting
// notes.
// Not read yet: until their fields are written, these events are refused.
#include "ParamExtractor.h"

BOOL getParamNSFNoteDecrypt(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFNoteAttachFile(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFNoteDetachFile(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFNoteExtractFile(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFNoteCipherDecrypt(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFNoteCipherExtractFile(CEventParams &, EMRECORD *) {
    return FALSE;
}
