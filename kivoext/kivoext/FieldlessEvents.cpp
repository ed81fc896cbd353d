// Events that are reported by their header alone: the host shutting down its database
// layer (69) and a password being cleared (90).
#include "ParamExtractor.h"

BOOL getParamTerminateNSF(CEventParams &, EMRECORD *) {
    return TRUE;
}

BOOL getParamClearPassword(CEventParams &, EMRECORD *) {
    return TRUE;
}
