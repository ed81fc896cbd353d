// The database-hook add-in's entry points: loading into the host's hook vector, and the
// note-open and note-update callbacks that report each call to the Kivo task.
#include "kivoDbHook.h"

#include <string.h>

#include "HostLayout.h"
#include "NoteEventReport.h"

#if defined(_WIN32)
#include "ModuleName.h"
#else
#include "ProcessIdentity.h"
#endif

namespace {

// The members of the host's vector this add-in owns, by index, each one pointer wide
// (HostLayout.h): byte offsets 16 to 47. The others stay the host's.
constexpr size_t kTermMember = 2;
constexpr size_t kNoteOpenMember = 3;
constexpr size_t kNoteUpdateMember = 4;
constexpr size_t kDbStampNotesMember = 5;

// The headers of the hook event codes the Kivo task knows.
constexpr HookEventHeader kNoteUpdateHeader(500);
constexpr HookEventHeader kNoteOpenHeader(501);

// Stores a callback's address into one pointer-sized member, as bytes: the host owns the
// member's declared type.
template <typename Callback>
void SetMember(dbhookvec *vec, size_t index, Callback callback) {
    static_assert(sizeof callback == sizeof(void *), "a member holds one pointer");
    memcpy(reinterpret_cast<unsigned char *>(vec) + index * sizeof(void *), &callback,
           sizeof callback);
}

}  // namespace

// Called by the host when it loads the driver. No once-only guard: every call identifies
// the process again and, outside the Kivo task, writes the four callbacks again.
KIVO_EXPORT STATUS MainEntryPoint(dbhookvec *vec) {
#if defined(_WIN32)
    if (IsKivoModule()) return NOERROR;
#else
    if (IdentifyProcessAtLoad("[Quorlan:] kivoDbHook Loaded")) return NOERROR;
#endif
    if (vec == nullptr) return NOERROR;
    SetMember(vec, kTermMember, &kivoTerm);
    SetMember(vec, kNoteOpenMember, &kivoNoteOpen);
    SetMember(vec, kNoteUpdateMember, &kivoNoteUpdate);
    SetMember(vec, kDbStampNotesMember, &kivoDbStampNotes);
    return NOERROR;
}

// Nothing is held between calls, so there is nothing to release.
KIVO_EXPORT STATUS kivoTerm(dbhookvec *) {
    return NOERROR;
}

// After the host opened a note. The open keeps its outcome whatever happens here.
KIVO_EXPORT STATUS kivoNoteOpen(dbhookvec *, const char *userName, void *, DBHANDLE hDb,
                                NOTEID noteId, NOTEHANDLE hNote, WORD openFlags) {
    ReportNoteEvent(kNoteOpenHeader, userName, hDb, noteId, hNote, openFlags);
    return NOERROR;
}

// After the host updated a note. The flags are only read, never written.
KIVO_EXPORT STATUS kivoNoteUpdate(dbhookvec *, const char *userName, void *, DBHANDLE hDb,
                                  NOTEID noteId, NOTEHANDLE hNote, WORD *updateFlags) {
    const unsigned flags = updateFlags != nullptr ? *updateFlags : 0u;
    ReportNoteEvent(kNoteUpdateHeader, userName, hDb, noteId, hNote, flags);
    return NOERROR;
}

// The host requires this member; the Kivo task needs nothing from it.
KIVO_EXPORT STATUS kivoDbStampNotes(dbhookvec *, const char *, void *, DWORD, DWORD, const char *,
                                    WORD, void *, WORD) {
    return NOERROR;
}
