// Fuzz target of the database-hook add-in as the host drives it: each input makes one call
// of one of the four callbacks in the host's hook vector, with any user text, handles, note
// ID and flags, into a stand-in host whose model and faults the input also chooses. The
// callback must answer 0, put at most one message of at most 255 bytes, write nothing to
// the console, leave no queue handle open, misuse no host call, write into none of the
// host's memory, and leak nothing (libFuzzer's leak detection). A message that is put must
// be exactly the hook event the call describes.
//
// Input: the callback, u8 % 4 (termination, note open, note update, stamp notes); for the
// note callbacks the user text, the database and the note as ints, the note ID u32, and
// the flags: u16 for an open, for an update u8 %3 = 0 a null pointer, else a u16 word; for
// stamp notes its nine arguments by their kinds. Then the model commands of
// HostModelInput.h. See HostArgumentInput.h for the encodings.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <memory>
#include <string>

#include "AddinLibrary.h"
#include "FuzzInput.h"
#include "HostArgumentInput.h"
#include "HostModelInput.h"
#include "HostOutputChecks.h"
#include "standin.h"

struct dbhookvec;

namespace {

constexpr size_t kMessageLimit = 255;
constexpr int kNoteUpdateCode = 500;
constexpr int kNoteOpenCode = 501;
constexpr int kStampNotesMember = 5;

using MainEntryPointFunction = STATUS (*)(dbhookvec *);
using StampNotesCallback = STATUS (*)(dbhookvec *, const char *, void *, DWORD, DWORD, const char *,
                                      WORD, void *, WORD);

struct AddinUnderTest {
    std::unique_ptr<AddinLibrary> library;
    MainEntryPointFunction mainEntryPoint = nullptr;
};

AddinUnderTest &Addin() {
    static AddinUnderTest addin;
    return addin;
}

enum class Callback { Term, NoteOpen, NoteUpdate, StampNotes };

// The update flags word, in a block of exactly its size.
struct FlagsWord {
    std::unique_ptr<WORD> word;
    WORD value = 0;
};

struct Call {
    Callback callback = Callback::Term;
    std::unique_ptr<PointedBlock> user;
    IntArgument database;
    IntArgument note;
    NOTEID noteId = 0;
    WORD openFlags = 0;
    FlagsWord updateFlags;
    // Stamp notes: texts and pointers the add-in must leave alone.
    std::unique_ptr<PointedBlock> stampTexts[2];
    std::unique_ptr<PointedBlock> stampPointers[2];
    DWORD stampValues[2] = {};
    WORD stampWords[2] = {};
};

Call DecodeCall(FuzzInput &in) {
    Call call;
    call.callback = static_cast<Callback>(in.byte() % 4);
    switch (call.callback) {
        case Callback::NoteOpen:
        case Callback::NoteUpdate:
            call.user = DecodeText(in);
            call.database = IntArgument::Decode(in);
            call.note = IntArgument::Decode(in);
            call.noteId = in.u32();
            if (call.callback == Callback::NoteOpen) {
                call.openFlags = in.u16();
            } else if (in.byte() % 3 != 0) {
                call.updateFlags.value = in.u16();
                call.updateFlags.word.reset(new WORD(call.updateFlags.value));
            }
            break;
        case Callback::StampNotes:
            call.stampTexts[0] = DecodeText(in);
            call.stampPointers[0] = DecodeValues(in);
            call.stampValues[0] = in.u32();
            call.stampValues[1] = in.u32();
            call.stampTexts[1] = DecodeText(in);
            call.stampWords[0] = in.u16();
            call.stampPointers[1] = DecodeValues(in);
            call.stampWords[1] = in.u16();
            break;
        case Callback::Term:
            break;
    }
    return call;
}

const char *Address(const std::unique_ptr<PointedBlock> &block) {
    return block ? static_cast<const char *>(block->address()) : nullptr;
}

void *MutableAddress(const std::unique_ptr<PointedBlock> &block) {
    return const_cast<char *>(Address(block));
}

STATUS Make(const Call &call, const ModelHandles &handles) {
    switch (call.callback) {
        case Callback::NoteOpen:
            return StandinCallNoteOpen(Address(call.user), call.database.value(handles),
                                       call.noteId, call.note.value(handles), call.openFlags);
        case Callback::NoteUpdate:
            return StandinCallNoteUpdate(Address(call.user), call.database.value(handles),
                                         call.noteId, call.note.value(handles),
                                         call.updateFlags.word.get());
        case Callback::StampNotes: {
            void *member = StandinHookVector()[kStampNotesMember];
            if (member == StandinHookSentinel(kStampNotesMember))
                FailInput("no stamp-notes callback");
            const auto stamp = reinterpret_cast<StampNotesCallback>(member);
            return stamp(reinterpret_cast<dbhookvec *>(StandinHookVector()),
                         Address(call.stampTexts[0]), MutableAddress(call.stampPointers[0]),
                         call.stampValues[0], call.stampValues[1], Address(call.stampTexts[1]),
                         call.stampWords[0], MutableAddress(call.stampPointers[1]),
                         call.stampWords[1]);
        }
        case Callback::Term:
            return StandinCallTerm();
    }
    return 0;
}

// The hook event the call describes, when it is one that is sent.
bool ExpectedMessage(const Call &call, const HostModel &model, std::string &expected) {
    if (call.callback != Callback::NoteOpen && call.callback != Callback::NoteUpdate) return false;
    const DBHANDLE hDb = call.database.value(model.handles);
    const std::string *path = DatabasePath(model, hDb);
    if (hDb == 0 || call.note.value(model.handles) == 0 || path == nullptr) return false;
    const bool open = call.callback == Callback::NoteOpen;
    const unsigned flags = open                    ? call.openFlags
                           : call.updateFlags.word ? call.updateFlags.value
                                                   : 0u;
    char numbers[2 * 8 + 2];
    snprintf(numbers, sizeof numbers, "%x,%x", static_cast<unsigned>(call.noteId), flags);
    const char *user = Address(call.user);
    expected = "[[dbhookevent:" + std::to_string(open ? kNoteOpenCode : kNoteUpdateCode) + "]];" +
               (user != nullptr ? user : "") + "," + *path + "," + numbers;
    return expected.size() <= kMessageLimit;
}

void CheckMessage(const Call &call, const HostModel &model, const HostCallCounts &before) {
    const HostCallCounts after = TakeHostCallCounts();
    std::string message;
    if (!TakeTheOneMessage(message)) return;
    if (message.size() > kMessageLimit) FailInput("a hook event longer than 255 bytes");
    if (CallsBetween(before, after, STANDIN_CALL_MQPut) > 1) FailInput("two puts");
    std::string expected;
    if (!ExpectedMessage(call, model, expected)) {
        FailInput("a message for a call that sends none: " + message);
    }
    // A path the host could not give, or a fault on it, sends nothing; one it gave is exact.
    if (message != expected)
        FailInput("the message " + message + " where " + expected + " was due");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    AddinUnderTest &addin = Addin();
    addin.library.reset(new AddinLibrary(KIVO_FUZZ_DBHOOK_PATH));
    if (!addin.library->loaded()) FailInput("cannot load the add-in: " + addin.library->error());
    addin.mainEntryPoint = addin.library->function<MainEntryPointFunction>("MainEntryPoint");
    if (addin.mainEntryPoint == nullptr) FailInput("no entry point");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    StandinReset();
    // The reset gave the vector back to the host; the add-in installs its callbacks again.
    if (Addin().mainEntryPoint(reinterpret_cast<dbhookvec *>(StandinHookVector())) != NOERROR) {
        FailInput("MainEntryPoint failed");
    }
    FuzzInput in(data, size);
    const Call call = DecodeCall(in);
    const HostModel model = BuildHostModel(in);

    const HostCallCounts before = TakeHostCallCounts();
    if (Make(call, model.handles) != NOERROR) FailInput("the callback did not answer 0");
    CheckMessage(call, model, before);
    CheckHostLeftClean();
    if (call.user && !call.user->unchanged()) FailInput("the add-in wrote into the user name");
    if (call.updateFlags.word && *call.updateFlags.word != call.updateFlags.value) {
        FailInput("the add-in wrote into the update flags");
    }
    for (const auto &block : call.stampTexts) {
        if (block && !block->unchanged()) FailInput("the add-in wrote into a stamp-notes text");
    }
    for (const auto &block : call.stampPointers) {
        if (block && !block->unchanged()) FailInput("the add-in wrote into a stamp-notes list");
    }
    // Every input releases what it made, so one that leaves a block behind is a leak.
    StandinReset();
    return 0;
}
