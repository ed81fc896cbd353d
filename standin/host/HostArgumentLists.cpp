// The host's argument lists of the reported operations. Positions after a list's last are not
// the operation's: an add-in never reads them.
#include "HostArgumentLists.h"

namespace standin {

namespace {
// Describes which arguments go with each event and looks a description up by event id. The
// constants here shorten the ArgumentKind values so that a row stays on one line. A row's kinds
// array has eight places, and those a row leaves out are zero-initialised to None, which is where
// count stops. FindHostArgumentList gives the row, and ArgumentSlots says how many argument
// positions one of its kinds takes up.
constexpr ArgumentKind Db = ArgumentKind::Database;
constexpr ArgumentKind Note = ArgumentKind::Note;
constexpr ArgumentKind IdTable = ArgumentKind::IdTable;
constexpr ArgumentKind Value32 = ArgumentKind::Value32;
constexpr ArgumentKind Value16 = ArgumentKind::Value16;
constexpr ArgumentKind Flag = ArgumentKind::Flag;
constexpr ArgumentKind Text = ArgumentKind::Text;
constexpr ArgumentKind Unid = ArgumentKind::Unid;
constexpr ArgumentKind Pair = ArgumentKind::Pair;
constexpr ArgumentKind FourValues = ArgumentKind::FourValues;
constexpr ArgumentKind OneValue = ArgumentKind::OneValue;
constexpr ArgumentKind Time = ArgumentKind::Time;
constexpr ArgumentKind ItemBlock = ArgumentKind::ItemBlock;
// Holds a place so that the kinds after it keep their positions: in the FTSearch row two of these
// put Text at the fourth argument.
constexpr ArgumentKind Skip = ArgumentKind::Skip;
}  // namespace

// fuzz/make_host_seeds.py reads these rows: keep one row to a line, in this form.
const HostArgumentList kHostArgumentLists[] = {
    {1, "NSFDbClose", {Db}},
    {2, "NSFDbClose", {Db}},
    {3, "NSFDbCreate", {Text, Value16, Flag}},
    {4, "NSFDbDelete", {Text}},
    {5, "NSFNoteOpen", {Db, Value32, Value16}},
    {6, "NSFNoteClose", {Note}},
    {7, "NSFNoteCreate", {Db}},
    {8, "NSFNoteDelete", {Db, Value32, Value16}},
    {10, "NSFNoteOpenByUNID", {Db, Unid, Value16}},
    {12, "FTIndex", {Db, Value16, Text, FourValues}},
    {13, "FTSearch", {Db, Skip, Skip, Text, Value32, Value16, Skip, OneValue}},
    {23, "NSFDbCompact", {Text, Value16, Pair}},
    {24, "NSFDbDeleteNotes", {Db, IdTable}},
    {47, "NSFNoteUpdate", {Note, Value16}},
    {50, "NIFOpenCollection", {Db, Db, Value32, Value16}},
    {54, "NSFDbRename", {Text, Text}},
    {59, "NSFDbReopen", {Db}},
    {63, "NSFDbOpenExtended", {Text, Value16}},
    {64, "NSFNoteOpenExtended", {Db, Value32, Value32, Value32}},
    {69, "TerminateNSF", {}},
    {70, "NSFNoteDecrypt", {Note, Value16}},
    {75, "NSFConflictHandler", {Db, Note}},
    {83, "MailSendNote", {Note, Skip, Value16}},
    {90, "ClearPassword", {}},
    {102, "NSFNoteUpdate", {Note, Value16}},
    {121, "NSFDbCompactExtended", {Text, Value16, Pair}},
    {124, "AdminProcessRequest", {Note, Note}},
    {127, "NSFDbCopyNote", {Db, Skip, Skip, Value32, Db}},
    {128, "NSFNoteCopy", {Note}},
    {129, "NSFNoteAttachFile", {Note, Skip, Skip, Text, Text, Value16}},
    {130, "NSFNoteDetachFile", {Note, ItemBlock}},
    {131, "NSFNoteExtractFile", {Note, ItemBlock, Text}},
    {136, "NSFDbCopy", {Db, Db, Time, Value16}},
    {137, "NSFDbCreateAndCopy", {Db, Db, Value16, Value16, Value32}},
    {138, "NSFDbCopyACL", {Db, Db}},
    {139, "NSFDbCopyTemplateACL", {Db, Db, Text, Value16}},
    {140, "NSFDbCreateACLFromTemplate", {Db, Db, Text, Value16}},
    {144, "FTDeleteIndex", {Db}},
    {164, "NSFNoteUpdate", {Note, Value16}},
    {170, "AgentOpen", {Db, Value32}},
    {209, "NSFAddToFolder", {Db, Db, Value32, Value32, Skip, Value32}},
    {223, "RouterJournalMessage", {Db, Value32}},
    {224, "SMTPConnect", {Value32, Text, Text, Value32, Text, Value32}},
    {225, "SMTPCommand", {Value32, Text, Value32, Text, Value32}},
    {226, "SMTPMessageAccept", {Value32, Note, Text, Value32}},
    {227, "SMTPDisconnect", {Value32}},
    {244, "MediaRecovery", {Db, Note, Value32, Value32, Value32}},
    {251, "NSFNoteCipherDecrypt", {Note, Skip, Value32}},
    {252, "NSFNoteCipherExtractFile", {Note, ItemBlock, Value32, Skip, Text}},
    {256, "NSFDbNoteLock", {Db, Value32, Value32}},
    {257, "NSFDbNoteUnlock", {Db, Value32, Value32}},
};

const size_t kHostArgumentListCount = sizeof kHostArgumentLists / sizeof kHostArgumentLists[0];

// Counts kinds, not argument slots. The row of event 136 gives 4, although its Time takes two
// slots and the operation therefore five. The row of event 69 gives 0.
size_t HostArgumentList::count() const {
    // The bound has to be tested before the element is read: the row of event 13 fills all eight
    // places, so there is no None to stop at.
    size_t n = 0;
    while (n < kMostArguments && kinds[n] != ArgumentKind::None) ++n;
    return n;
}

const HostArgumentList *FindHostArgumentList(WORD eventId) {
    for (size_t i = 0; i < kHostArgumentListCount; ++i) {
        if (kHostArgumentLists[i].eventId == eventId) return &kHostArgumentLists[i];
    }
    return nullptr;
}

// Summed over a row this gives the argument positions: the row of event 130 has a Note and an
// ItemBlock, so 1 + 2 = 3. None also gives 1, so a sum has to stop at count().
size_t ArgumentSlots(ArgumentKind kind) {
    return kind == ArgumentKind::Time || kind == ArgumentKind::ItemBlock ? 2 : 1;
}

}  // namespace standin
