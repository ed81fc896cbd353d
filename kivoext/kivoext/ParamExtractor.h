// The extractor contract and every extractor of the hook table. An extractor reads its
// event's arguments, does all of its tests, and then either appends all of its fields and
// returns TRUE (send the message) or appends nothing and returns FALSE (send nothing).
#ifndef KIVO_KIVOEXT_PARAMEXTRACTOR_H
#define KIVO_KIVOEXT_PARAMEXTRACTOR_H

#include "CEventParams.h"
#include "notesapi.h"

using ParamExtractor = BOOL(CEventParams &params, EMRECORD *record);

// Events without fields: the header alone.
ParamExtractor getParamTerminateNSF, getParamClearPassword;

// Database only: path and user of the first argument.
ParamExtractor getParamNSFDbClose, getParamNSFNoteCreate, getParamNSFDbReopen,
    getParamFTDeleteIndex;

// Database lifecycle.
ParamExtractor getParamNSFDbCreate, getParamNSFDbDelete, getParamNSFDbCompact,
    getParamNSFDbCompactExtended, getParamNSFDbDeleteNotes, getParamNSFDbRename,
    getParamNSFDbOpenExtended;

// Database copy, access control, note locks and media recovery.
ParamExtractor getParamNSFDbCopy, getParamNSFDbCreateAndCopy, getParamNSFDbCopyACL,
    getParamNSFDbCopyTemplateACL, getParamNSFDbCreateACLFromTemplate, getParamNSFDbNoteLock,
    getParamNSFDbNoteUnlock, getParamMediaRecovery;

// Notes.
ParamExtractor getParamNSFNoteOpen, getParamNSFNoteClose, getParamNSFNoteDelete,
    getParamNSFNoteOpenByUNID, getParamNSFNoteOpenExtended, getParamNSFNoteUpdate,
    getParamNSFConflictHandler, getParamNSFDbCopyNote, getParamNSFNoteCopy, getParamNSFAddToFolder;

// Attachments and encryption.
ParamExtractor getParamNSFNoteDecrypt, getParamNSFNoteAttachFile, getParamNSFNoteDetachFile,
    getParamNSFNoteExtractFile, getParamNSFNoteCipherDecrypt, getParamNSFNoteCipherExtractFile;

// Full text, views, agents and administration requests.
ParamExtractor getParamFTIndex, getParamFTSearch, getParamNIFOpenCollection, getParamAgentOpen,
    getParamAdminProcessRequest;

// Mail routing and SMTP.
ParamExtractor getParamMailSendNote, getParamRouterJournalMessage, getParamSMTPConnect,
    getParamSMTPCommand, getParamSMTPMessageAccept, getParamSMTPDisconnect;

#endif
