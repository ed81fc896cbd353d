// ID tables: their count and their scan, and the controls that build them.
#include "CallContract.h"
#include "HostModel.h"
#include "StandinExport.h"

using namespace standin;

// Builds ID tables in the shared model and plays them back as a count and a scan that gives one id
// at a time. StandinAddIdTable copies the ids and returns the handle by which the other functions
// find the table; for an unknown handle the host calls give 0 or FALSE. The scan position is kept
// in the table and not by the caller, so two scans of the same table would move each other's
// position.
STANDIN_API DHANDLE StandinAddIdTable(const NOTEID *ids, DWORD count) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    const DHANDLE h = m.newHandle(HandleKind::IdTable);
    IdTable &table = m.idTables[h];
    if (ids != nullptr) table.ids.assign(ids, ids + count);
    return h;
}

STANDIN_API void StandinSetIdTableReportedCount(DHANDLE hTable, DWORD reportedCount) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    auto it = m.idTables.find(hTable);
    if (it == m.idTables.end()) return;
    it->second.hasReportedCount = true;
    it->second.reportedCount = reportedCount;
}

STANDIN_API DWORD IDEntries(DHANDLE hTable) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.calls.enter(STANDIN_CALL_IDEntries);
    auto it = m.idTables.find(hTable);
    if (it == m.idTables.end()) return 0;
    const IdTable &table = it->second;
    // The set count affects only this answer: with three ids and a reported count of 10 this
    // returns 10, while IDScan still ends after three.
    return table.hasReportedCount ? table.reportedCount : static_cast<DWORD>(table.ids.size());
}

STANDIN_API BOOL IDScan(DHANDLE hTable, BOOL first, DWORD *retId) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.calls.enter(STANDIN_CALL_IDScan);
    auto it = m.idTables.find(hTable);
    if (it == m.idTables.end()) return FALSE;
    IdTable &table = it->second;
    if (first) {
        table.scanStarted = true;
        table.scanPosition = 0;
    } else if (!table.scanStarted) {
        RecordMisuse(m, "IDScan", "the first call of a scan with the first-call flag FALSE");
        return FALSE;
    }
    // An empty table ends on its first call. At the end the position stays put, so further calls
    // keep returning FALSE until one with the first-call flag set starts again.
    if (table.scanPosition >= table.ids.size()) return FALSE;
    const NOTEID id = table.ids[table.scanPosition++];
    if (retId != nullptr) *retId = id;
    return TRUE;
}
