// Mail routing and SMTP events: mail sends, router journalling and the stages of an SMTP
// session.
// Not read yet: until their fields are written, these events are refused.
#include "ParamExtractor.h"

BOOL getParamMailSendNote(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamRouterJournalMessage(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamSMTPConnect(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamSMTPCommand(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamSMTPMessageAccept(CEventParams &, EMRECORD *) {
    return FALSE;
}

BOOL getParamSMTPDisconnect(CEventParams &, EMRECORD *) {
    return FALSE;
}
