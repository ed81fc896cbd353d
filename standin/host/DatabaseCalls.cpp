// Databases: their paths and user names, and the controls that create them.
#include <cstring>

#include "CallContract.h"
#include "HostModel.h"
#include "StandinExport.h"
#include "StrictBuffer.h"

using namespace standin;

namespace {

// What NSFDbPathGet writes into each buffer it is given: a terminated path of at most
// MAXPATH_CANONICAL characters.
constexpr size_t kPathBufferSize = MAXPATH_CANONICAL + 1;

}  // namespace

STANDIN_API DBHANDLE StandinAddDatabase(const char *canonicalPath, const char *userName) {
    // Refusing longer paths here lets NSFDbPathGet rely on every stored path fitting its buffer:
    // 255 characters and the terminator make 256. The 0 returned is no handle.
    if (canonicalPath == nullptr || std::strlen(canonicalPath) > MAXPATH_CANONICAL) return 0;
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    const DBHANDLE h = m.newHandle(HandleKind::Database);
    Database &db = m.databases[h];
    db.path = canonicalPath;
    db.userName = userName != nullptr ? userName : "";
    return h;
}

// These statuses belong to one database and stay until set again, unlike a fault aimed at a single
// numbered call. Passing 0 lets that call succeed again; an unknown handle changes nothing.
STANDIN_API void StandinSetDatabaseFailures(DBHANDLE hDb, STATUS pathStatus, STATUS userStatus) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    auto it = m.databases.find(hDb);
    if (it == m.databases.end()) return;
    it->second.pathStatus = pathStatus;
    it->second.userStatus = userStatus;
}

STANDIN_API STATUS NSFDbPathGet(DBHANDLE hDb, char *retCanonicalPath, char *retExpandedPath) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    // Runs before the arguments are checked, so a refused call is counted as well, and an injected
    // fault returns before any misuse is recorded.
    if (STATUS fault = m.calls.enter(STANDIN_CALL_NSFDbPathGet)) return fault;
    if (retCanonicalPath == nullptr) {
        RecordMisuse(m, "NSFDbPathGet", "no canonical-path buffer");
        return STANDIN_ERR_MISUSE;
    }
    if (retExpandedPath != nullptr) {
        RecordMisuse(m, "NSFDbPathGet", "an expanded-path buffer, where the add-ins pass none");
        return STANDIN_ERR_MISUSE;
    }
    auto it = m.databases.find(hDb);
    if (it == m.databases.end()) return STANDIN_ERR_BAD_HANDLE;
    // Comes after the handle test, since the status is kept in the database's own entry. On this
    // and every earlier return the caller's buffer is left unwritten.
    if (it->second.pathStatus != 0) return it->second.pathStatus;
    WriteTerminated(retCanonicalPath, kPathBufferSize, it->second.path);
    return NOERROR;
}

STANDIN_API STATUS NSFDbUserNameGet(DBHANDLE hDb, char *retUserName, WORD bufferLength) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    if (STATUS fault = m.calls.enter(STANDIN_CALL_NSFDbUserNameGet)) return fault;
    // Only the exact length 256 passes; a larger buffer is refused just like a smaller one, before
    // the handle is looked up.
    if (Misused(m, "NSFDbUserNameGet", "buffer length", bufferLength, kUserNameBufferLength)) {
        return STANDIN_ERR_MISUSE;
    }
    auto it = m.databases.find(hDb);
    if (it == m.databases.end()) return STANDIN_ERR_BAD_HANDLE;
    if (it->second.userStatus != 0) return it->second.userStatus;
    WriteTerminated(retUserName, bufferLength, it->second.userName);
    return NOERROR;
}
