// Full-text indexing and searches, view opens, agent opens and administration requests.
// Not read yet: until their fields are written, these events are refused.
#include "ParamExtractor.h"

BOOL getParamFTIndex(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamFTSearch(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamNIFOpenCollection(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamAgentOpen(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamAdminProcessRequest(CEventParams &, EMRECORD *) {
    return FALSE;
}
