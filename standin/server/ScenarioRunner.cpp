// Runs a parsed scenario against the stand-in host and prints, under each line, the
// console lines and queue messages it caused and what the add-ins returned.
#include "ScenarioRunner.h"

#include <string.h>

#include <algorithm>
#include <new>
#include <variant>

#include "EventCall.h"
#include "HostCallNames.h"
#include "MessageDecoder.h"
#include "OutputText.h"
#include "RawLineCrashReport.h"
#include "TextForm.h"
#include "standin.h"

using namespace scenario;

// The run goes in two passes: the first looks for lines that mention the Kivo queue, the second
// echoes each line and carries out its operation. An operation reaches its own execute overload
// through std::visit. The overload acts on the host through the Standin functions, puts its
// findings into Results, and returns false with problem_ set when the scenario must stop. After
// the operation the host's journal is printed, then the results, then the read queues are emptied
// and the open queue handles compared. Declared names live on in handles_ and loaded add-ins in
// addins_, so a line can use what earlier lines set up.
struct dbhookvec;

namespace {

// A queue declared without a capacity never fills: it is emptied after every line.
constexpr DWORD kUnboundedQueueCapacity = 0xFFFFFFFF;
// Room for the largest journal entry: a 65535-byte message, or a console line.
constexpr size_t kJournalBufferSize = 1 << 20;
constexpr size_t kQueueNameBufferSize = 256;
constexpr char kKivoQueue[] = "MQ$KIVO";

// Members of the host's database hook vector that a driver fills (0-based).
constexpr int kTermMember = 2;
constexpr int kNoteOpenMember = 3;
constexpr int kNoteUpdateMember = 4;
constexpr int kStampNotesMember = 5;

// The two MainEntryPoint shapes. The hook vector's type is named as the drivers name it
// (a global incomplete struct), so that a call through the pointer has exactly the
// function's type.
typedef STATUS (*ExtensionManagerMain)(void);
typedef STATUS (*DatabaseHookMain)(dbhookvec *vector);

// digits is the least width, filled with zeros: Hex(0x2a, 4) gives 0x002a and Hex(2) gives 0x2. A
// longer value is never cut to that width.
std::string Hex(DWORD value, int digits = 1) {
    char text[16];
    snprintf(text, sizeof text, "0x%0*x", digits, static_cast<unsigned>(value));
    return text;
}

}  // namespace

// The one large buffer is allocated here and reused by every journal and queue read, so its
// contents last only until the next read.
ScenarioRunner::ScenarioRunner(std::string addinDirectory, FILE *out, FILE *err)
    : addinDirectory_(std::move(addinDirectory)),
      out_(out),
      err_(err),
      journalBuffer_(kJournalBufferSize) {}

// Returns 0 when all lines were carried out, or kExitStoppedAtLine after the first one that could
// not be. An error status from an add-in is only printed and does not end the run. The host is
// reset here, while the runner's own handles and add-ins are not.
int ScenarioRunner::run(const Scenario &scenario) {
    StandinReset();
    for (const Line &line : scenario.lines) {
        if (!line.operation) continue;
        const DeclareQueue *created = std::get_if<DeclareQueue>(&*line.operation);
        const DeleteQueue *deleted = std::get_if<DeleteQueue>(&*line.operation);
        if ((created && created->queue == kKivoQueue) || (deleted && deleted->queue == kKivoQueue))
            kivoQueueNamed_ = true;
    }
    for (const Line &line : scenario.lines) {
        if (!line.operation) {
            fprintf(out_, "%s\n", line.text.c_str());
            continue;
        }
        fprintf(out_, "> %s\n", line.text.c_str());
        bool carryOn = false, outOfMemory = false;
        try {
            // If this throws for lack of memory, the remaining steps of runOperation are skipped
            // for the line and carryOn stays false. Other exceptions are not caught here.
            carryOn = runOperation(*line.operation);
        } catch (const std::bad_alloc &) {
            outOfMemory = true;
        }
        // Nothing here allocates: memory may still be short.
        if (outOfMemory || !carryOn) {
            // The problem goes to err_ as FILE:LINE, in the same form the parser uses for its
            // errors.
            fprintf(err_, "%s:%d: %s\n", scenario.fileName.c_str(), line.number,
                    outOfMemory ? "out of memory" : problem_.c_str());
            return kExitStoppedAtLine;
        }
    }
    return 0;
}

// The steps after the operation also run when it returned false, so whatever the line caused is
// shown before run prints the problem.
bool ScenarioRunner::runOperation(const Operation &operation) {
    Results results;
    const bool carryOn =
        std::visit([&](const auto &op) { return execute(op, results); }, operation);
    // The journal comes before the results, so console lines and messages caused by a call stand
    // above the status that the call returned.
    printJournal();
    for (const std::string &result : results) fprintf(out_, "  %s\n", result.c_str());
    emptyReadQueues();
    checkOpenQueueHandles();
    // Flushing after each line keeps the output of finished lines even if a later add-in call ends
    // the process.
    fflush(out_);
    return carryOn;
}

// ---- after each line ---------------------------------------------------------------

void ScenarioRunner::printJournal() {
    int kind = 0;
    char queueName[kQueueNameBufferSize];
    size_t length = 0;
    // Each call hands over one entry, and the loop ends when the journal has no more. The length
    // can exceed the buffer, as it is the entry's full size and not the number of bytes copied.
    while (StandinNextOutput(&kind, queueName, sizeof queueName, journalBuffer_.data(),
                             journalBuffer_.size(), &length)) {
        // Only bytes that are really in the buffer may be read. With a buffer of 1048576 bytes and
        // an entry of 1048600, the first 1048576 are printed and the text says so.
        size_t shown = std::min(length, journalBuffer_.size());
        std::string text = PrintableBytes(journalBuffer_.data(), shown);
        if (shown < length) text += "... (only the first " + std::to_string(shown) + " shown)";
        if (kind == STANDIN_OUTPUT_CONSOLE) {
            fprintf(out_, "  console: %s\n", text.c_str());
        } else if (kind == STANDIN_OUTPUT_MISUSE) {
            fprintf(out_, "  misuse: %s\n", text.c_str());
        } else {
            fprintf(out_, "  %s: %s (%s bytes)\n",
                    PrintableBytes(queueName, strlen(queueName)).c_str(), text.c_str(),
                    std::to_string(length).c_str());
            // A message that was cut short is not decoded, since the decoder would report a fault
            // that the message itself does not have.
            if (decodeKivoMessages_ && shown == length && strcmp(queueName, kKivoQueue) == 0)
                printDecoded(journalBuffer_.data(), length);
        }
    }
}

void ScenarioRunner::printDecoded(const char *message, size_t length) {
    const contract::DecodeResult result =
        contract::DecodeMessage(std::string_view(message, length));
    if (!result.ok) {
        fprintf(out_, "    not decoded: %s: %s\n", contract::DecodeErrorName(result.error),
                result.problem.c_str());
        return;
    }
    fprintf(out_, "    %s\n", contract::MessageTitle(*result.message.contract()).c_str());
    for (const std::string &line : contract::FieldLines(result.message))
        fprintf(out_, "      %s\n", line.c_str());
}

// The messages read here are dropped, as printJournal has already shown them. Without this step a
// queue declared without a capacity would keep collecting messages from line to line.
void ScenarioRunner::emptyReadQueues() {
    size_t length = 0;
    for (const std::string &queue : readQueues_)
        while (StandinQueueRead(queue.c_str(), journalBuffer_.data(), journalBuffer_.size(),
                                &length)) {
        }
}

// Prints only when the number differs from the one after the previous line. For counts of 0, 1, 1,
// 0 it prints 1 at the second line and 0 at the fourth.
void ScenarioRunner::checkOpenQueueHandles() {
    DWORD open = StandinOpenQueueHandles();
    if (open != openQueueHandles_) fprintf(out_, "  queue handles left open: %u\n", open);
    openQueueHandles_ = open;
}

// Called before the event or hook call is made, so the note stands first among that line's
// results. missingQueueNoted_ limits it to one appearance.
void ScenarioRunner::noteMissingKivoQueue(Results &results) {
    if (kivoQueueNamed_ || missingQueueNoted_) return;
    results.push_back(std::string("note: no queue ") + kKivoQueue + ": messages are dropped");
    missingQueueNoted_ = true;
}

// An empty name means the number was written directly. A name that is not in the map gives 0, the
// same as no handle. Databases, notes and ID tables share this one map, so declaring a name again
// replaces its handle.
DWORD ScenarioRunner::resolve(const HandleRef &ref) const {
    if (ref.name.empty()) return ref.raw;
    auto found = handles_.find(ref.name);
    return found == handles_.end() ? 0 : found->second;
}

// ---- declarations ------------------------------------------------------------------

bool ScenarioRunner::execute(const DeclareDatabase &op, Results &results) {
    DBHANDLE handle = StandinAddDatabase(op.path.c_str(), op.user.get());
    if (!handle) results.push_back("the host refused the database");
    // A refused database is stored as handle 0, and later lines that use the name pass 0 to the
    // host. The refusal is reported but does not stop the scenario.
    handles_[op.name] = handle;
    return true;
}

bool ScenarioRunner::execute(const DeclareNote &op, Results &) {
    handles_[op.name] = StandinAddNote(resolve(op.db), op.id);
    return true;
}

bool ScenarioRunner::execute(const SetTextItem &op, Results &) {
    // Item lines carry a plain note name, so it is wrapped in a HandleRef to go through the same
    // lookup. The 0 would count only if the name were empty.
    StandinSetTextItem(resolve(HandleRef{op.note, 0}), op.item.c_str(), op.text.c_str());
    return true;
}

bool ScenarioRunner::execute(const SetTextList &op, Results &) {
    NOTEHANDLE note = resolve(HandleRef{op.note, 0});
    // The list is set up before its entries are added one by one, so a line without entries still
    // makes the call that declares the item.
    StandinSetTextList(note, op.item.c_str());
    for (const std::string &entry : op.entries)
        StandinAddTextListEntry(note, op.item.c_str(), entry.c_str());
    return true;
}

bool ScenarioRunner::execute(const SetItemAtBlock &op, Results &) {
    StandinSetItemAtBlock(resolve(HandleRef{op.note, 0}), op.pool, op.block, op.item.c_str());
    return true;
}

bool ScenarioRunner::execute(const DeclareIdTable &op, Results &) {
    // An empty table passes a null pointer with a count of 0.
    DHANDLE table = StandinAddIdTable(op.ids.empty() ? nullptr : op.ids.data(),
                                      static_cast<DWORD>(op.ids.size()));
    // The reported count is set apart from the IDs: two IDs with count 5 make a table that holds
    // two but claims five.
    if (op.reportedCount) StandinSetIdTableReportedCount(table, *op.reportedCount);
    handles_[op.name] = table;
    return true;
}

bool ScenarioRunner::execute(const DeclareTimeText &op, Results &) {
    StandinSetTimeText(op.innards0, op.innards1, op.text.c_str());
    return true;
}

bool ScenarioRunner::execute(const DeclareQueue &op, Results &results) {
    STATUS status =
        StandinCreateQueue(op.queue.c_str(), op.capacity.value_or(kUnboundedQueueCapacity));
    // A failed creation is reported and the run goes on. The early return keeps the queue off the
    // list of those emptied after each line.
    if (status) {
        results.push_back("the queue could not be created: " + StatusText(status));
        return true;
    }
    // A queue with a capacity is not added, because it has to keep its messages to be able to fill
    // up. The search prevents a second entry when the same queue is declared twice.
    if (!op.capacity &&
        std::find(readQueues_.begin(), readQueues_.end(), op.queue) == readQueues_.end())
        readQueues_.push_back(op.queue);
    return true;
}

bool ScenarioRunner::execute(const DeleteQueue &op, Results &) {
    StandinDeleteQueue(op.queue.c_str());
    // The name must leave the list too, or emptyReadQueues would go on reading a deleted queue.
    // For a queue that was never listed this changes nothing.
    readQueues_.erase(std::remove(readQueues_.begin(), readQueues_.end(), op.queue),
                      readQueues_.end());
    return true;
}

// Takes messages until the queue gives no more and reports how many there were. Their text is not
// printed again here.
bool ScenarioRunner::execute(const DrainQueue &op, Results &results) {
    size_t length = 0, taken = 0;
    while (
        StandinQueueRead(op.queue.c_str(), journalBuffer_.data(), journalBuffer_.size(), &length))
        ++taken;
    results.push_back("the reader took " + std::to_string(taken) +
                      (taken == 1 ? " message" : " messages"));
    return true;
}

// ---- faults ------------------------------------------------------------------------

bool ScenarioRunner::execute(const FailCall &op, Results &) {
    StandinFailCall(op.call, op.nth, op.status);
    return true;
}

bool ScenarioRunner::execute(const ZeroHandleOnOpen &op, Results &) {
    StandinZeroHandleOnOpen(op.nth);
    return true;
}

bool ScenarioRunner::execute(const DatabaseFailures &op, Results &) {
    // Both statuses are handed over each time, so a line replaces the earlier setting as a whole:
    // naming only the path also resets the user status.
    StandinSetDatabaseFailures(resolve(HandleRef{op.db, 0}), op.pathStatus, op.userStatus);
    return true;
}

bool ScenarioRunner::execute(const ClearFaults &, Results &) {
    StandinClearFaults();
    return true;
}

// ---- add-ins -----------------------------------------------------------------------

bool ScenarioRunner::execute(const LoadAddin &op, Results &results) {
    std::string path = AddinPath(addinDirectory_, op.baseName);
    std::string error;
    std::unique_ptr<NativeLibrary> library = NativeLibrary::Open(path, error);
    if (!library) {
        problem_ = "cannot load " + path + ": " + error;
        return false;
    }
    // callMainEntry calls the symbol without testing it, so its presence has to be settled before
    // the add-in is recorded.
    if (!library->symbol("MainEntryPoint")) {
        problem_ = path + " exports no MainEntryPoint";
        return false;
    }
    // Ownership of the library moves into addins_, and the record that comes back is used for the
    // first call.
    callMainEntry(addins_.add(op.kind, op.baseName, std::move(library)), results);
    return true;
}

bool ScenarioRunner::execute(const CallMainEntry &op, Results &results) {
    LoadedAddins::Addin *addin = addins_.last(op.kind);
    // The record of an add-in outlives its unloading. Calling the entry point then would jump into
    // code that is gone, so the scenario stops instead.
    if (!addin->library->isLoaded()) {
        problem_ = "the add-in " + addin->baseName + " is no longer loaded";
        return false;
    }
    callMainEntry(*addin, results);
    return true;
}

void ScenarioRunner::callMainEntry(LoadedAddins::Addin &addin, Results &results) {
    void *entry = addin.library->symbol("MainEntryPoint");
    // The kind decides which function type the address is cast to. The two take different
    // arguments, so a wrong kind would call the add-in with the wrong signature.
    if (addin.kind == AddinKind::ExtensionManager) {
        STATUS status = reinterpret_cast<ExtensionManagerMain>(entry)();
        results.push_back("MainEntryPoint returned " + StatusText(status));
        // Counted after the call, so the number includes what this call registered.
        results.push_back("live registrations: " + std::to_string(StandinRegistrationCount()));
    } else {
        STATUS status = reinterpret_cast<DatabaseHookMain>(entry)(
            reinterpret_cast<dbhookvec *>(StandinHookVector()));
        results.push_back("MainEntryPoint returned " + StatusText(status));
        reportHookVector(results);
    }
}

void ScenarioRunner::reportHookVector(Results &results) {
    void **vector = StandinHookVector();
    std::string filled;
    for (int i = 0; i < STANDIN_HOOK_VECTOR_MEMBERS; ++i) {
        // Before an add-in writes to it, a member holds the host's own marker for that position.
        // One that still does was left alone and is not listed.
        if (vector[i] == StandinHookSentinel(i)) continue;
        // A member overwritten with null is a change as well and is shown as null. An address
        // without a known export name is shown as another function.
        std::string name = vector[i] ? addins_.exportAt(vector[i]) : "null";
        // Positions are printed from 1 although the constants count from 0, so the note-open
        // member, index 3, appears as 4=name.
        filled += " " + std::to_string(i + 1) + "=" + (name.empty() ? "another function" : name);
    }
    results.push_back(filled.empty() ? "hook vector: untouched" : "hook vector:" + filled);
}

// None of the three outcomes stops the scenario: already unloaded, kept loaded by the platform, or
// unloaded now.
bool ScenarioRunner::execute(const UnloadAddin &op, Results &results) {
    LoadedAddins::Addin *addin = addins_.last(op.kind);
    if (!addin->library->isLoaded()) {
        results.push_back("already unloaded");
        return true;
    }
    if (!addin->library->unload()) {
        results.push_back(
            "not unloaded: on this platform the server keeps its add-ins loaded until it ends");
        return true;
    }
    // Both counts are read after the unload, so they show what the add-in took back while it was
    // leaving.
    results.push_back(
        "unloaded; live registrations: " + std::to_string(StandinRegistrationCount()) +
        ", deregistrations: " + std::to_string(StandinDeregistrationCount()));
    return true;
}

// Lists the event ids in registration order, then either one sentence saying that all
// registrations have the expected form or one line for each that differs. With no registrations
// only the count is printed.
bool ScenarioRunner::execute(const ListRegistrations &, Results &results) {
    DWORD count = StandinRegistrationCount();
    results.push_back("live registrations: " + std::to_string(count));
    std::string events = "events:";
    Results odd;
    for (DWORD i = 0; i < count; ++i) {
        WORD eventId = 0, recursionId = 0;
        DWORD flags = 0;
        EMHANDLER handler = nullptr;
        HEMREGISTRATION handle = 0;
        if (!StandinRegistrationAt(i, &eventId, &flags, &handler, &recursionId, &handle)) continue;
        events += " " + std::to_string(eventId);
        std::string name = addins_.exportAt(reinterpret_cast<void *>(handler));
        std::string problems;
        // Each deviation is added to the same text, so one registration can show several. Flags of
        // 3 on the first one, for event 5, read: registration 1 (event 5): flags 0x3.
        if (flags != EM_REG_AFTER) problems += " flags " + Hex(flags);
        if (recursionId != STANDIN_RECURSION_ID) problems += " recursion id " + Hex(recursionId, 4);
        if (name != "EMHandlerProc")
            problems += " handler " + (name.empty() ? "not an add-in's EMHandlerProc" : name);
        if (!problems.empty())
            odd.push_back("registration " + std::to_string(i + 1) + " (event " +
                          std::to_string(eventId) + "):" + problems);
    }
    if (count) results.push_back(events);
    if (count && odd.empty())
        results.push_back("each after the operation (flags 2), recursion id " +
                          Hex(STANDIN_RECURSION_ID, 4) + ", handler EMHandlerProc");
    results.insert(results.end(), odd.begin(), odd.end());
    return true;
}

bool ScenarioRunner::execute(const ShowCallCounts &op, Results &results) {
    std::string counts;
    for (StandinCall call : op.calls) {
        // The comma goes before every entry but the first, as in: calls: MQOpen 2, MQPut 1.
        if (!counts.empty()) counts += ", ";
        counts += std::string(HostCallName(call)) + " " + std::to_string(StandinCallCount(call));
    }
    results.push_back("calls: " + counts);
    return true;
}

// ---- database hook calls -----------------------------------------------------------

std::string ScenarioRunner::hookMemberName(int memberIndex, const char *role) const {
    std::string name = addins_.exportAt(StandinHookVector()[memberIndex]);
    return name.empty() ? role : name;
}

void ScenarioRunner::callHookMember(int memberIndex, const char *role,
                                    const std::function<STATUS()> &call, Results &results) {
    // A member that still holds the marker means no add-in took over this callback. It is reported
    // with its position counted from 1, and the call is not made.
    if (StandinHookVector()[memberIndex] == StandinHookSentinel(memberIndex)) {
        results.push_back(std::string("no ") + role + ": member " +
                          std::to_string(memberIndex + 1) + " is the host's own");
        return;
    }
    // Looked up before the call, so it names the function about to run even if the callback
    // changes the vector.
    std::string name = hookMemberName(memberIndex, role);
    STATUS status = call();
    results.push_back(name + " returned " + StatusText(status));
}

bool ScenarioRunner::execute(const NoteHookCall &op, Results &results) {
    noteMissingKivoQueue(results);
    DBHANDLE db = resolve(op.db);
    NOTEHANDLE note = resolve(op.note);
    if (!op.update) {
        callHookMember(
            kNoteOpenMember, "note-open callback",
            [&] { return StandinCallNoteOpen(op.user.get(), db, op.id, note, op.flags); }, results);
        return true;
    }
    // The callback receives the address of this copy, which leaves the parsed operation unchanged
    // and lets the two be compared afterwards. With a null pointer the copy stays as it was and no
    // change is reported.
    WORD flags = op.flags;
    WORD *flagsPointer = op.flagsPointerNull ? nullptr : &flags;
    callHookMember(
        kNoteUpdateMember, "note-update callback",
        [&] { return StandinCallNoteUpdate(op.user.get(), db, op.id, note, flagsPointer); },
        results);
    // A line with flags 0x0002 whose callback clears them reports 0x0000.
    if (flags != op.flags) results.push_back("the update flags were changed to " + Hex(flags, 4));
    return true;
}

bool ScenarioRunner::execute(const CallTerm &, Results &results) {
    callHookMember(
        kTermMember, "termination callback", [] { return StandinCallTerm(); }, results);
    return true;
}

bool ScenarioRunner::execute(const CallStampNotes &, Results &results) {
    callHookMember(
        kStampNotesMember, "stamp-notes callback", [] { return StandinCallDbStampNotes(); },
        results);
    return true;
}

// ---- Extension Manager events ------------------------------------------------------

bool ScenarioRunner::execute(const FireEvent &op, Results &results) {
    noteMissingKivoQueue(results);
    if (op.raw) results.push_back("raw arguments: " + op.hostList);
    // Names are turned into handles through resolve. The object has to outlive the call, because
    // it is asked at the end which arguments were written to.
    EventCall call(op, [this](const HandleRef &ref) { return resolve(ref); });
    DWORD called = 0;
    STATUS status = 0;
    if (op.raw) {
        // Results are normally printed only after the operation returns, which does not happen if
        // the handler dies. The lines gathered so far are therefore put together beforehand and
        // given to the crash report.
        std::string resultsSoFar;
        for (const std::string &result : results) resultsSoFar += "  " + result + "\n";
        // The report exists only inside this block, so it covers the call itself and not the work
        // that follows.
        RawLineCrashReport report(out_, resultsSoFar);
        status = call.fire(&called);
    } else {
        status = call.fire(&called);
    }
    // The wording depends on how many handlers ran. With none there is no status to show, and with
    // several only the last one's is available.
    if (called == 0) {
        results.push_back("no handler registered for event " + std::to_string(op.eventId));
    } else if (called == 1) {
        std::string name;
        // Exactly one handler ran, so the registration with this event id tells its name. If the
        // handler removed its registration during the call, nothing matches and the result says
        // the handler.
        for (DWORD i = 0, n = StandinRegistrationCount(); i < n; ++i) {
            WORD eventId = 0, recursionId = 0;
            DWORD flags = 0;
            EMHANDLER handler = nullptr;
            HEMREGISTRATION handle = 0;
            if (StandinRegistrationAt(i, &eventId, &flags, &handler, &recursionId, &handle) &&
                eventId == op.eventId)
                name = addins_.exportAt(reinterpret_cast<void *>(handler));
        }
        results.push_back((name.empty() ? std::string("the handler") : name) + " returned " +
                          StatusText(status));
    } else {
        results.push_back(std::to_string(called) + " handlers called; the last returned " +
                          StatusText(status));
    }
    // Reported apart from the status, since a handler can return success and still have altered
    // data that the host passed by address.
    for (size_t argument : call.changedArguments())
        results.push_back("the handler wrote to what argument " + std::to_string(argument) +
                          " points at");
    return true;
}
