// The argument kinds of every reported operation, as the host passes them.
#include "EventSignatures.h"

const EventSignature kEventSignatures[kSignatureCount] = {
    {1, "i"},          // NSFDbClose
    {2, "i"},          // NSFDbClose
    {3, "tii"},        // NSFDbCreate
    {4, "t"},          // NSFDbDelete
    {5, "iii"},        // NSFNoteOpen
    {6, "i"},          // NSFNoteClose
    {7, "i"},          // NSFNoteCreate
    {8, "iii"},        // NSFNoteDelete
    {10, "ivi"},       // NSFNoteOpenByUNID
    {12, "iitv"},      // FTIndex
    {13, "i--tii-v"},  // FTSearch
    {23, "tiv"},       // NSFDbCompact
    {24, "ii"},        // NSFDbDeleteNotes
    {47, "ii"},        // NSFNoteUpdate
    {50, "iiii"},      // NIFOpenCollection
    {54, "tt"},        // NSFDbRename
    {59, "i"},         // NSFDbReopen
    {63, "ti"},        // NSFDbOpenExtended
    {64, "iiii"},      // NSFNoteOpenExtended
    {69, ""},          // TerminateNSF
    {70, "ii"},        // NSFNoteDecrypt
    {75, "ii"},        // NSFConflictHandler
    {83, "i-i"},       // MailSendNote
    {90, ""},          // ClearPassword
    {102, "ii"},       // NSFNoteUpdate
    {121, "tiv"},      // NSFDbCompactExtended
    {124, "ii"},       // AdminProcessRequest
    {127, "i--ii"},    // NSFDbCopyNote
    {128, "i"},        // NSFNoteCopy
    {129, "i--tti"},   // NSFNoteAttachFile
    {130, "iii"},      // NSFNoteDetachFile
    {131, "iiit"},     // NSFNoteExtractFile
    {136, "iiiii"},    // NSFDbCopy
    {137, "iiiii"},    // NSFDbCreateAndCopy
    {138, "ii"},       // NSFDbCopyACL
    {139, "iiti"},     // NSFDbCopyTemplateACL
    {140, "iiti"},     // NSFDbCreateACLFromTemplate
    {144, "i"},        // FTDeleteIndex
    {164, "ii"},       // NSFNoteUpdate
    {170, "ii"},       // AgentOpen
    {209, "iiii-i"},   // NSFAddToFolder
    {223, "ii"},       // RouterJournalMessage
    {224, "ittiti"},   // SMTPConnect
    {225, "ititi"},    // SMTPCommand
    {226, "iiti"},     // SMTPMessageAccept
    {227, "i"},        // SMTPDisconnect
    {244, "iiiii"},    // MediaRecovery
    {251, "i-i"},      // NSFNoteCipherDecrypt
    {252, "iiii-t"},   // NSFNoteCipherExtractFile
    {256, "iii"},      // NSFDbNoteLock
    {257, "iii"},      // NSFDbNoteUnlock
};

const EventSignature *FindSignature(WORD eventId) {
    for (const EventSignature &signature : kEventSignatures) {
        if (signature.eventId == eventId) return &signature;
    }
    return nullptr;
}
