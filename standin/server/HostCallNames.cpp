// The host functions by name, as scenarios name them in `fail` and `calls`.
#include "HostCallNames.h"

namespace scenario {
namespace {

struct HostCallRow {
    StandinCall call;
    const char *name;
    bool returnsStatus;
};

// Lookups compare the call or the name, so row order is free. Each StandinCall before
// STANDIN_CALL_COUNT has one row; a new call without one would not be found by name, would print
// as "?" and would count as returning no STATUS.
const HostCallRow kHostCalls[] = {
    {STANDIN_CALL_EMCreateRecursionID, "EMCreateRecursionID", true},
    {STANDIN_CALL_EMRegister, "EMRegister", true},
    {STANDIN_CALL_EMDeregister, "EMDeregister", true},
    {STANDIN_CALL_MQOpen, "MQOpen", true},
    {STANDIN_CALL_MQPut, "MQPut", true},
    {STANDIN_CALL_MQClose, "MQClose", true},
    {STANDIN_CALL_NSFDbPathGet, "NSFDbPathGet", true},
    {STANDIN_CALL_NSFDbUserNameGet, "NSFDbUserNameGet", true},
    {STANDIN_CALL_NSFNoteGetInfo, "NSFNoteGetInfo", false},
    {STANDIN_CALL_NSFItemGetTextListEntries, "NSFItemGetTextListEntries", false},
    {STANDIN_CALL_NSFItemGetTextListEntry, "NSFItemGetTextListEntry", false},
    {STANDIN_CALL_NSFItemInfo, "NSFItemInfo", true},
    {STANDIN_CALL_NSFItemGetText, "NSFItemGetText", false},
    {STANDIN_CALL_NSFItemQuery, "NSFItemQuery", false},
    {STANDIN_CALL_IDEntries, "IDEntries", false},
    {STANDIN_CALL_IDScan, "IDScan", false},
    {STANDIN_CALL_ConvertTIMEDATEToText, "ConvertTIMEDATEToText", true},
    {STANDIN_CALL_AddInLogMessageText, "AddInLogMessageText", false},
};

// Null for a call without a row, STANDIN_CALL_COUNT among them; both users below test for it
// before reading the row.
const HostCallRow *RowOf(StandinCall call) {
    for (const HostCallRow &row : kHostCalls)
        if (row.call == call) return &row;
    return nullptr;
}

}  // namespace

// The match is exact and case-sensitive. STANDIN_CALL_COUNT stands for "not found", so callers
// must test for it before using the result as a call.
StandinCall HostCallByName(const std::string &name) {
    for (const HostCallRow &row : kHostCalls)
        if (name == row.name) return row.call;
    return STANDIN_CALL_COUNT;
}

const char *HostCallName(StandinCall call) {
    const HostCallRow *row = RowOf(call);
    return row ? row->name : "?";
}

bool HostCallReturnsStatus(StandinCall call) {
    const HostCallRow *row = RowOf(call);
    // The null test comes first, so a call without a row gives false instead of reading through a
    // null pointer.
    return row && row->returnsStatus;
}

}  // namespace scenario
