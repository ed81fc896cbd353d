// The extension-manager add-in's entry points: the hook table, its registration at load,
// and the dispatch of each notification to its row's extractor and on to the queue.
#include "AddinExport.h"
#include "CEventParams.h"
#include "EventDelivery.h"
#include "HostLayout.h"
#include "ParamExtractor.h"
#include "notesapi.h"

#if defined(_WIN32)
#include "ConsoleOut.h"
#include "ModuleName.h"
#else
#include "ProcessIdentity.h"
#endif

KIVO_EXPORT STATUS MainEntryPoint(void);
KIVO_EXPORT STATUS EMHandlerProc(EMRECORD *record);

namespace {

// The answer to every notification: let the host carry on with its own result.
constexpr STATUS kContinueWithOperation = 725;

struct HookTableEntry {
    constexpr HookTableEntry(WORD id, WORD flags, HEMREGISTRATION handle, ParamExtractor *reader)
        : eventId(id),
          registrationFlags(flags),
          registrationHandle(handle),
          extractor(reader),
          header(id) {}

    WORD eventId;
    WORD registrationFlags;
    // Written by the host while it registers the row; read only to deregister it.
    HEMREGISTRATION registrationHandle;
    ParamExtractor *extractor;
    // The header of the event's messages, made with the table.
    EventHeader header;
};

constexpr WORD kAfter = static_cast<WORD>(EM_REG_AFTER);

// One row per reported operation, in ascending event id; a null extractor ends the table.
// Only the host writes here, and only the handle column.
HookTableEntry ExtensionHookTable[] = {
    {1, kAfter, 0, getParamNSFDbClose},
    {2, kAfter, 0, getParamNSFDbClose},
    {3, kAfter, 0, getParamNSFDbCreate},
    {4, kAfter, 0, getParamNSFDbDelete},
    {5, kAfter, 0, getParamNSFNoteOpen},
    {6, kAfter, 0, getParamNSFNoteClose},
    {7, kAfter, 0, getParamNSFNoteCreate},
    {8, kAfter, 0, getParamNSFNoteDelete},
    {10, kAfter, 0, getParamNSFNoteOpenByUNID},
    {12, kAfter, 0, getParamFTIndex},
    {13, kAfter, 0, getParamFTSearch},
    {23, kAfter, 0, getParamNSFDbCompact},
    {24, kAfter, 0, getParamNSFDbDeleteNotes},
    {47, kAfter, 0, getParamNSFNoteUpdate},
    {50, kAfter, 0, getParamNIFOpenCollection},
    {54, kAfter, 0, getParamNSFDbRename},
    {59, kAfter, 0, getParamNSFDbReopen},
    {63, kAfter, 0, getParamNSFDbOpenExtended},
    {64, kAfter, 0, getParamNSFNoteOpenExtended},
    {69, kAfter, 0, getParamTerminateNSF},
    {70, kAfter, 0, getParamNSFNoteDecrypt},
    {75, kAfter, 0, getParamNSFConflictHandler},
    {83, kAfter, 0, getParamMailSendNote},
    {90, kAfter, 0, getParamClearPassword},
    {102, kAfter, 0, getParamNSFNoteUpdate},
    {121, kAfter, 0, getParamNSFDbCompactExtended},
    {124, kAfter, 0, getParamAdminProcessRequest},
    {127, kAfter, 0, getParamNSFDbCopyNote},
    {128, kAfter, 0, getParamNSFNoteCopy},
    {129, kAfter, 0, getParamNSFNoteAttachFile},
    {130, kAfter, 0, getParamNSFNoteDetachFile},
    {131, kAfter, 0, getParamNSFNoteExtractFile},
    {136, kAfter, 0, getParamNSFDbCopy},
    {137, kAfter, 0, getParamNSFDbCreateAndCopy},
    {138, kAfter, 0, getParamNSFDbCopyACL},
    {139, kAfter, 0, getParamNSFDbCopyTemplateACL},
    {140, kAfter, 0, getParamNSFDbCreateACLFromTemplate},
    {144, kAfter, 0, getParamFTDeleteIndex},
    {164, kAfter, 0, getParamNSFNoteUpdate},
    {170, kAfter, 0, getParamAgentOpen},
    {209, kAfter, 0, getParamNSFAddToFolder},
    {223, kAfter, 0, getParamRouterJournalMessage},
    {224, kAfter, 0, getParamSMTPConnect},
    {225, kAfter, 0, getParamSMTPCommand},
    {226, kAfter, 0, getParamSMTPMessageAccept},
    {227, kAfter, 0, getParamSMTPDisconnect},
    {244, kAfter, 0, getParamMediaRecovery},
    {251, kAfter, 0, getParamNSFNoteCipherDecrypt},
    {252, kAfter, 0, getParamNSFNoteCipherExtractFile},
    {256, kAfter, 0, getParamNSFDbNoteLock},
    {257, kAfter, 0, getParamNSFDbNoteUnlock},
    {0, 0, 0, nullptr},
};

static_assert(sizeof ExtensionHookTable / sizeof ExtensionHookTable[0] == 52,
              "51 rows and the terminator");

// Written only by MainEntryPoint, before the first row is registered; hooks read none.
// Once-only flag: the host may call MainEntryPoint again, which must change nothing.
int gHooksRegistered = 0;
// Given by the host at load and passed back with every registration.
WORD gRecursionID = 0;
EMHANDLER gHandlerProc = nullptr;

STATUS RegisterEntry(int index) {
    HookTableEntry &row = ExtensionHookTable[index];
    if (row.extractor == nullptr) return NOERROR;
    return EMRegister(row.eventId, row.registrationFlags, gHandlerProc, gRecursionID,
                      &row.registrationHandle);
}

// The highest event id of the table, its last row's: a row above it would never be found,
// so a row added above it raises it.
constexpr WORD kHighestEventId = 257;

// The row of each event id (null: no row), so that a notification finds its row in one
// step. Written only by MainEntryPoint, before the first registration.
const HookTableEntry *gRowOfEvent[kHighestEventId + 1] = {};

void IndexRows() {
    for (int index = 0; ExtensionHookTable[index].extractor != nullptr; ++index) {
        const WORD eventId = ExtensionHookTable[index].eventId;
        if (eventId <= kHighestEventId) gRowOfEvent[eventId] = &ExtensionHookTable[index];
    }
}

const HookTableEntry *FindHookRow(WORD eventId) {
    return eventId <= kHighestEventId ? gRowOfEvent[eventId] : nullptr;
}

#if defined(_WIN32)
STATUS DeregisterEntry(int index) {
    const HookTableEntry &row = ExtensionHookTable[index];
    if (row.extractor == nullptr) return NOERROR;
    return EMDeregister(row.registrationHandle);
}

// From the first row, up to the first the host refuses; the rows after it stay registered.
void DeregisterRows() {
    for (int index = 0; ExtensionHookTable[index].extractor != nullptr; ++index) {
        if (DeregisterEntry(index) != NOERROR) return;
    }
}

void CleanUp() {
    gHooksRegistered = 0;
}
#endif

}  // namespace

// Called by the host once it has loaded the add-in: identifies the process and, outside
// the Kivo task, registers every row, stopping at the first the host refuses.
KIVO_EXPORT STATUS MainEntryPoint(void) {
    if (gHooksRegistered != 0) return NOERROR;
    gHooksRegistered = 1;

#if defined(_WIN32)
    if (IsKivoModule()) return NOERROR;
#else
    if (IdentifyProcessAtLoad("[Quorlan:] kivoEmBridge Loaded")) return NOERROR;
#endif

    gHandlerProc = EMHandlerProc;
    IndexRows();
    STATUS status = EMCreateRecursionID(&gRecursionID);
    if (status != NOERROR) return status;
    for (int index = 0; ExtensionHookTable[index].extractor != nullptr; ++index) {
        status = RegisterEntry(index);
        if (status != NOERROR) return status;
    }
    return NOERROR;
}

// Called by the host after each registered operation, on the thread that ran it, possibly
// on several threads at once. Everything it builds is local to the call; whatever happens,
// the host's operation keeps its own outcome.
KIVO_EXPORT STATUS EMHandlerProc(EMRECORD *record) {
    if (record == nullptr || record->Status != NOERROR) return kContinueWithOperation;
#if defined(_WIN32)
    ConsoleOut("LOADING");
#endif
    const HookTableEntry *row = FindHookRow(record->EId);
    if (row == nullptr) return kContinueWithOperation;

    CEventParams params(row->header, CEventParams::Extent::OneMessage);
    if (row->extractor(params, record)) SendEventMessage(params);
    return kContinueWithOperation;
}

#if defined(_WIN32)
// Declared by hand, with the Win64 types: windows.h would redefine the host header's WORD
// and DWORD.
constexpr unsigned long kDllProcessDetach = 0;

// Unloading. When the server frees the DLL, the registrations end with it, up to the first
// the host refuses. When the process is ending instead (reserved is not null), other DLLs
// may already be gone and the loader lock is held, so a call into nNOTES.dll could crash or
// hang the server at shutdown: then only the flag is cleared.
extern "C" int __stdcall DllMain(void *, unsigned long reason, void *reserved) {
    if (reason != kDllProcessDetach) return TRUE;
    CleanUp();
    if (reserved == nullptr) DeregisterRows();
    return TRUE;
}
#endif
