// Building the stand-in's model and faults from a fuzz input.
#include "HostModelInput.h"

#include "standin.h"

namespace {

const char kKivoQueue[] = "MQ$KIVO";
// Enough that a run of the fuzzer never fills it by accident.
constexpr DWORD kQueueCapacity = 1000;
// Enough IDs for a list longer than any message; IDEntries may report many more.
constexpr size_t kMaxIdTableCount = 8192;
// Applies only to an entry added more than once; a single entry keeps its full decoded length.
constexpr size_t kMaxRepeatedEntryLength = 300;
constexpr size_t kMaxOtherItemNameLength = 32;

// The STATUS-returning host calls the add-ins make after load.
const StandinCall kFaultableCalls[] = {
    STANDIN_CALL_MQOpen,
    STANDIN_CALL_MQPut,
    STANDIN_CALL_MQClose,
    STANDIN_CALL_NSFDbPathGet,
    STANDIN_CALL_NSFDbUserNameGet,
    STANDIN_CALL_NSFItemInfo,
    STANDIN_CALL_ConvertTIMEDATEToText,
};
// Call faults pick by index modulo this count, so changing the list changes which call a saved
// input makes fail.
constexpr size_t kFaultableCallCount = sizeof kFaultableCalls / sizeof kFaultableCalls[0];

// Leaves `picked` as it was when there is nothing to pick from. The caller has already read the
// index byte by then, so the input advances either way.
template <typename Handle>
bool Pick(const std::vector<Handle> &from, uint8_t index, Handle &picked) {
    if (from.empty()) return false;
    picked = from[index % from.size()];
    return true;
}

std::string ItemName(FuzzInput &in) {
    static const char *const kNames[] = {"From", "SendTo", "CopyTo"};
    const uint8_t form = in.byte() % 4;
    if (form < 3) return kNames[form];
    // Any other name is one the add-in never asks for; a short one keeps the host's item
    // lookups cheap.
    std::string name;
    // A null text leaves the name empty, since DecodeModelText does not touch its output when it
    // returns false.
    DecodeModelText(in, name);
    if (name.size() > kMaxOtherItemNameLength) name.resize(kMaxOtherItemNameLength);
    return name;
}

// For operands where null has no meaning of its own: null and empty both come back as an empty
// string.
std::string Text(FuzzInput &in) {
    std::string text;
    DecodeModelText(in, text);
    return text;
}

void AddDatabase(FuzzInput &in, HostModel &model) {
    std::string path = Text(in);
    if (path.size() > MAXPATH_CANONICAL) path.resize(MAXPATH_CANONICAL);
    std::string user;
    const bool hasUser = DecodeModelText(in, user);
    const DBHANDLE db = StandinAddDatabase(path.c_str(), hasUser ? user.c_str() : nullptr);
    // Returning before both push_backs keeps handles.databases and paths the same length, which
    // DatabasePath needs to match them by index.
    if (db == 0) return;
    model.handles.databases.push_back(db);
    model.paths.push_back(path);
}

void AddNote(FuzzInput &in, HostModel &model) {
    const uint8_t form = in.byte() % 4;
    DBHANDLE db = 0;
    if (form == 1 || form == 2) {
        // With no database made yet, Pick fails and db stays 0, the same as form 0.
        Pick(model.handles.databases, in.byte(), db);
    } else if (form == 3) {
        db = in.u32();
    }
    model.handles.notes.push_back(StandinAddNote(db, in.u32()));
}

void AddIdTable(FuzzInput &in, HostModel &model) {
    std::vector<NOTEID> ids;
    if (in.byte() % 2 == 0) {
        // An arithmetic series yields a long list from few input bytes: count 3, first 10, step 4
        // gives 10, 14, 18. A step of 0 repeats one ID.
        ids.resize(in.u16() % kMaxIdTableCount);
        NOTEID id = in.u32();
        const NOTEID step = in.u32();
        for (NOTEID &each : ids) {
            each = id;
            id += step;
        }
    } else {
        ids.resize(in.byte());
        for (NOTEID &each : ids) each = in.u32();
    }
    const size_t count = ids.size();
    const DHANDLE table = StandinAddIdTable(ids.data(), static_cast<DWORD>(count));
    const uint8_t reported = in.byte() % 3;
    // Read for all three choices, even when the true count is reported and the value goes unused.
    const DWORD by = in.u16();
    if (reported == 1) {
        // Stops at 0 instead of wrapping to a huge count: 5 IDs less 7 reports 0, while 5 less 2
        // reports 3.
        StandinSetIdTableReportedCount(table, count > by ? static_cast<DWORD>(count) - by : 0);
    }
    if (reported == 2) StandinSetIdTableReportedCount(table, static_cast<DWORD>(count) + by);
    model.handles.idTables.push_back(table);
}

void RunCommand(FuzzInput &in, HostModel &model) {
    NOTEHANDLE note = 0;
    DBHANDLE db = 0;
    switch (in.byte() % 12) {
        case 0:
            AddDatabase(in, model);
            break;
        case 1:
            AddNote(in, model);
            break;
        case 2: {
            const bool found = Pick(model.handles.notes, in.byte(), note);
            const std::string name = ItemName(in);
            const std::string text = Text(in);
            if (found) StandinSetTextItem(note, name.c_str(), text.c_str());
            break;
        }
        case 3: {
            const bool found = Pick(model.handles.notes, in.byte(), note);
            const std::string name = ItemName(in);
            std::string entry;
            const bool hasEntry = DecodeModelText(in, entry);
            // Between 1 and 256 additions, so a byte of 0 still adds the entry once. The byte is
            // read for a null entry too, which ignores it.
            const int times = 1 + in.byte();
            // Repeated entries make a list longer than one message; each stays longer than the
            // add-in's entry buffer, and building the list stays cheap.
            if (times > 1 && entry.size() > kMaxRepeatedEntryLength)
                entry.resize(kMaxRepeatedEntryLength);
            if (!found) break;
            if (hasEntry) {
                for (int i = 0; i < times; ++i)
                    StandinAddTextListEntry(note, name.c_str(), entry.c_str());
            } else {
                StandinSetTextList(note, name.c_str());
            }
            break;
        }
        case 4: {
            const bool found = Pick(model.handles.notes, in.byte(), note);
            const DWORD pool = in.u32();
            const WORD block = in.u16();
            const std::string name = Text(in);
            if (found) StandinSetItemAtBlock(note, pool, block, name.c_str());
            break;
        }
        case 5:
            AddIdTable(in, model);
            break;
        case 6: {
            const DWORD first = in.u32();
            const DWORD second = in.u32();
            std::string text;
            const bool hasText = DecodeModelText(in, text);
            StandinSetTimeText(first, second, hasText ? text.c_str() : nullptr);
            break;
        }
        case 7: {
            const StandinCall call = kFaultableCalls[in.byte() % kFaultableCallCount];
            const DWORD nth = in.byte();
            const STATUS status = in.u16();
            // Status 0 means success in the Notes API, so it is replaced by 1 to make the call
            // really fail.
            StandinFailCall(call, nth, status != 0 ? status : 1);
            break;
        }
        case 8:
            StandinZeroHandleOnOpen(in.byte());
            break;
        case 9:
            StandinOverstateLengths(in.u16());
            break;
        case 10: {
            const uint8_t form = in.byte() % 3;
            model.queuePresent = form != 0;
            // The old queue goes first, so that a new one can take its name with another capacity.
            // Capacity 0 makes it full from the start, and queuePresent is still true then.
            StandinDeleteQueue(kKivoQueue);
            if (model.queuePresent) StandinCreateQueue(kKivoQueue, form == 1 ? 0 : kQueueCapacity);
            break;
        }
        default: {
            const bool found = Pick(model.handles.databases, in.byte(), db);
            const STATUS path = in.u16();
            const STATUS user = in.u16();
            if (found) StandinSetDatabaseFailures(db, path, user);
            break;
        }
    }
}

}  // namespace

HostModel BuildHostModel(FuzzInput &in) {
    HostModel model;
    // Created before any command runs, to agree with queuePresent starting as true; an input
    // without a queue command keeps this queue.
    StandinCreateQueue(kKivoQueue, kQueueCapacity);
    // The end of input is tested only between commands; one cut short reads zeros for its
    // remaining operands.
    for (size_t n = 0; n < kMaxModelCommands && !in.atEnd(); ++n) RunCommand(in, model);
    return model;
}

const std::string *DatabasePath(const HostModel &model, DBHANDLE hDb) {
    for (size_t i = 0; i < model.handles.databases.size(); ++i) {
        // The pointer refers into the model, so it is valid only while the model lives and its
        // paths are not changed.
        if (model.handles.databases[i] == hDb) return &model.paths[i];
    }
    return nullptr;
}
