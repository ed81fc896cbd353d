// The extension-manager add-in's entry points: the hook table, its registration at load,
// and the dispatch of each notification to its row's extractor and on to the queue.
#include "AddinExport.h"
#include "CEventParams.h"
#include "EventDelivery.h"
#include "HookTableEventIds.h"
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
    WORD eventId;
    // Unsigned 16-bit, as the table holds them; widened to the DWORD that EMRegister takes.
    WORD registrationFlags;
    // Written by the host while it registers the row; read only to deregister it.
    HEMREGISTRATION registrationHandle;
    ParamExtractor *extractor;
    // The header of the event's messages, made with the table.
    EventHeader header;
};

// One row per reported operation, in ascending event id (HookTableRows.def), each registered
// for a notification after the operation; a null extractor ends the table. Only the host
// writes here, and only the handle column.
HookTableEntry ExtensionHookTable[] = {
#define KIVO_HOOK_ROW(eventId, extractor) \
    {eventId, EM_REG_AFTER, 0, extractor, EventHeader(eventId)},
#include "HookTableRows.def"
#undef KIVO_HOOK_ROW
    {0, 0, 0, nullptr, EventHeader(0)},
};

static_assert(EM_REG_AFTER <= 0xFFFF, "the registration flag fits the row's 16-bit column");
static_assert(sizeof ExtensionHookTable / sizeof ExtensionHookTable[0] == kHookTableRowCount + 1,
              "every row of the list and the terminator");

// The row of each event id up to the table's highest, null for an id without one. Made as
// the add-in compiles, from the ids of the same list of rows in the table's order
// (HookTableEventIds.h), so that a notification finds its row in one step.
struct RowIndex {
    const HookTableEntry *row[kHighestEventId + 1];
};

constexpr RowIndex IndexRows() {
    RowIndex index{};
    for (size_t i = 0; i < kHookTableRowCount; ++i) {
        index.row[kHookTableEventIds[i]] = &ExtensionHookTable[i];
    }
    return index;
}

constexpr RowIndex kRowOfEvent = IndexRows();

static_assert(kRowOfEvent.row[kHookTableEventIds[0]] == &ExtensionHookTable[0] &&
                  kRowOfEvent.row[kHighestEventId] == &ExtensionHookTable[kHookTableRowCount - 1],
              "the first and the last row are found by their ids");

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

const HookTableEntry *FindHookRow(WORD eventId) {
    return eventId <= kHighestEventId ? kRowOfEvent.row[eventId] : nullptr;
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

    CEventParams params(row->header);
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
