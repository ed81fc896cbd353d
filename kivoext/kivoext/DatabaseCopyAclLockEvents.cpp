// Database copies, access-control list copies, note locks and media recovery.
// Not read yet: until their fields are written, these events are refused.
#include "ParamExtractor.h"

BOOL getParamNSFDbCopy(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbCreateAndCopy(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbCopyACL(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbCopyTemplateACL(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbCreateACLFromTemplate(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbNoteLock(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNSFDbNoteUnlock(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamMediaRecovery(CEventParams &, EMRECORD *) {
    return FALSE;
}
