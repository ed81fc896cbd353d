// The host's database hook vector and the host's calls of the callbacks a driver put in it.
#include "HookVector.h"

#include "HostModel.h"
#include "StandinExport.h"

using namespace standin;

// Holds a table of eight callback slots that a driver overwrites in place, and calls what it finds
// there. A slot starts with the address of its own sentinel byte, and a slot that still holds that
// address, or null, counts as empty. The StandinCall functions name a slot by a fixed index, let
// DriverCallback read it under the model's mutex, and make the call once the mutex is released. An
// empty slot gives NOERROR. The struct stays incomplete here, since the code only passes pointers
// to it.
struct dbhookvec;

namespace {

using TermCallback = STATUS (*)(dbhookvec *);
using NoteOpenCallback = STATUS (*)(dbhookvec *, const char *, void *, DBHANDLE, NOTEID, NOTEHANDLE,
                                    WORD);
using NoteUpdateCallback = STATUS (*)(dbhookvec *, const char *, void *, DBHANDLE, NOTEID,
                                      NOTEHANDLE, WORD *);
using DbStampNotesCallback = STATUS (*)(dbhookvec *, const char *, void *, DWORD, DWORD,
                                        const char *, WORD, void *, WORD);

// Each index belongs with one callback type above. The slots are untyped pointers, so a wrong
// pairing would compile and then call the driver through the wrong signature.
constexpr int kTermMember = 2;
constexpr int kNoteOpenMember = 3;
constexpr int kNoteUpdateMember = 4;
constexpr int kDbStampNotesMember = 5;

// Each member's sentinel is the address of its own byte here: distinct, and never code.
unsigned char gSentinels[STANDIN_HOOK_VECTOR_MEMBERS];
static_assert(STANDIN_HOOK_VECTOR_MEMBERS == 8, "the initial vector below names every member");
void *gHookVector[STANDIN_HOOK_VECTOR_MEMBERS] = {
    &gSentinels[0], &gSentinels[1], &gSentinels[2], &gSentinels[3],
    &gSentinels[4], &gSentinels[5], &gSentinels[6], &gSentinels[7],
};

// Presents the live array under the struct's type, not a copy, so a callback that changes a member
// through this pointer changes what the next DriverCallback reads.
dbhookvec *Vector() {
    return reinterpret_cast<dbhookvec *>(gHookVector);
}

// The driver's callback in a member, or null while the member is still the host's own.
template <typename Callback>
Callback DriverCallback(int memberIndex) {
    void *member;
    {
        Model &m = TheModel();
        ModelLock lock(m.mutex);
        member = gHookVector[memberIndex];
    }
    // Only the slot's own sentinel is recognised. Another slot's sentinel would be taken for code,
    // so a saved member has to go back to the slot it came from.
    if (member == nullptr || member == &gSentinels[memberIndex]) return nullptr;
    return reinterpret_cast<Callback>(member);
}

}  // namespace

namespace standin {

void RestoreHookVector() {
    for (int i = 0; i < STANDIN_HOOK_VECTOR_MEMBERS; ++i) gHookVector[i] = &gSentinels[i];
}

}  // namespace standin

STANDIN_API void **StandinHookVector(void) {
    return gHookVector;
}

STANDIN_API void *StandinHookSentinel(int memberIndex) {
    // Valid indexes are 0 to 7. Comparing a slot with the sentinel of the same index tells whether
    // a driver has replaced it.
    if (memberIndex < 0 || memberIndex >= STANDIN_HOOK_VECTOR_MEMBERS) return nullptr;
    return &gSentinels[memberIndex];
}

STANDIN_API STATUS StandinCallNoteOpen(const char *userName, DBHANDLE hDb, NOTEID noteId,
                                       NOTEHANDLE hNote, WORD openFlags) {
    auto callback = DriverCallback<NoteOpenCallback>(kNoteOpenMember);
    return callback != nullptr
               ? callback(Vector(), userName, nullptr, hDb, noteId, hNote, openFlags)
               : NOERROR;
}

STANDIN_API STATUS StandinCallNoteUpdate(const char *userName, DBHANDLE hDb, NOTEID noteId,
                                         NOTEHANDLE hNote, WORD *updateFlags) {
    auto callback = DriverCallback<NoteUpdateCallback>(kNoteUpdateMember);
    return callback != nullptr
               ? callback(Vector(), userName, nullptr, hDb, noteId, hNote, updateFlags)
               : NOERROR;
}

STANDIN_API STATUS StandinCallTerm(void) {
    auto callback = DriverCallback<TermCallback>(kTermMember);
    return callback != nullptr ? callback(Vector()) : NOERROR;
}

STANDIN_API STATUS StandinCallDbStampNotes(void) {
    auto callback = DriverCallback<DbStampNotesCallback>(kDbStampNotesMember);
    // Apart from the vector the callback gets only nulls and zeros, so it has to cope with a call
    // that names no user or database.
    return callback != nullptr ? callback(Vector(), nullptr, nullptr, 0, 0, nullptr, 0, nullptr, 0)
                               : NOERROR;
}
