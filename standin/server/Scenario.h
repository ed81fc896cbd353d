// A parsed scenario: one entry per line of the file, each operation with its values
// already checked, so that running it cannot meet a syntax or naming error.
#ifndef KIVO_STANDIN_SERVER_SCENARIO_H
#define KIVO_STANDIN_SERVER_SCENARIO_H

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "standin.h"

namespace scenario {

// A text that the scenario may also give as `null`.
struct OptionalText {
    bool isNull = true;
    std::string bytes;

    const char *get() const { return isNull ? nullptr : bytes.c_str(); }
};

// A host handle: a declared object by name, or a raw number (0: no handle).
struct HandleRef {
    std::string name;  // empty: use `raw`
    DWORD raw = 0;
};

enum class AddinKind { ExtensionManager, DatabaseHook };

// ---- Declarations -------------------------------------------------------------------
struct DeclareDatabase {
    std::string name;
    std::string path;
    OptionalText user;
};
struct DeclareNote {
    std::string name;
    HandleRef db;
    NOTEID id = 0;
};
struct SetTextItem {
    std::string note, item, text;
};
struct SetTextList {
    std::string note, item;
    std::vector<std::string> entries;
};
struct SetItemAtBlock {
    std::string note;
    DWORD pool = 0;
    WORD block = 0;
    std::string item;
};
struct DeclareIdTable {
    std::string name;
    std::vector<NOTEID> ids;
    std::optional<DWORD> reportedCount;
};
struct DeclareTimeText {
    std::string name;
    DWORD innards0 = 0, innards1 = 0;
    std::string text;
};
struct DeclareQueue {
    std::string queue;
    std::optional<DWORD> capacity;  // given: the queue is not emptied after each line
};
struct DeleteQueue {
    std::string queue;
};
struct DrainQueue {
    std::string queue;
};

// ---- Faults -------------------------------------------------------------------------
struct FailCall {
    StandinCall call = STANDIN_CALL_COUNT;
    DWORD nth = 0;  // 0: every call
    STATUS status = 0;
};
struct ZeroHandleOnOpen {
    DWORD nth = 0;  // 0: every open
};
struct DatabaseFailures {
    std::string db;
    STATUS pathStatus = 0, userStatus = 0;
};
struct ClearFaults {};

// ---- Add-ins ------------------------------------------------------------------------
struct LoadAddin {
    AddinKind kind = AddinKind::ExtensionManager;
    std::string baseName;
};
struct CallMainEntry {
    AddinKind kind = AddinKind::ExtensionManager;
};
struct UnloadAddin {
    AddinKind kind = AddinKind::ExtensionManager;
};
struct ListRegistrations {};
struct ShowCallCounts {
    std::vector<StandinCall> calls;
};

// ---- Database hook calls ------------------------------------------------------------
struct NoteHookCall {
    bool update = false;  // false: note open
    HandleRef note, db;
    NOTEID id = 0;
    OptionalText user;
    bool flagsPointerNull = false;  // update only: pass no flags word at all
    WORD flags = 0;
};
struct CallTerm {};
struct CallStampNotes {};

// ---- Extension Manager events -------------------------------------------------------
struct EventArgument {
    enum class Kind {
        Immediate,  // int-sized values, one slot each (int, time words, block id, skip)
        Handle,     // a database, note or ID table handle: one slot
        Text,       // a text or null: one pointer slot
        Pointer,    // the address of `words` (UNID, pair, four values, one value) or null
    };
    Kind kind = Kind::Immediate;
    const char *written = "";  // the argument's keyword in the scenario (db, int, time...)
    std::vector<DWORD> words;
    HandleRef handle;
    OptionalText text;
    bool nullPointer = false;

    size_t slotCount() const { return kind == Kind::Immediate ? words.size() : 1; }
};
// The argument slots every event is fired with (unused ones are 0).
constexpr size_t kEventSlots = 12;

struct FireEvent {
    WORD eventId = 0;
    STATUS status = 0;
    // Marked `raw`: the arguments are passed as written, even where they are not the host's
    // argument list for the event; `hostList` then says what the host passes and where the
    // line differs.
    bool raw = false;
    std::string hostList;
    std::vector<EventArgument> arguments;
};

using Operation =
    std::variant<DeclareDatabase, DeclareNote, SetTextItem, SetTextList, SetItemAtBlock,
                 DeclareIdTable, DeclareTimeText, DeclareQueue, DeleteQueue, DrainQueue, FailCall,
                 ZeroHandleOnOpen, DatabaseFailures, ClearFaults, LoadAddin, CallMainEntry,
                 UnloadAddin, ListRegistrations, ShowCallCounts, NoteHookCall, CallTerm,
                 CallStampNotes, FireEvent>;

struct Line {
    int number = 0;
    std::string text;                    // as written, without its line end
    std::optional<Operation> operation;  // none: a comment or blank line
};

struct Scenario {
    std::string fileName;
    std::vector<Line> lines;
};

}  // namespace scenario

#endif
