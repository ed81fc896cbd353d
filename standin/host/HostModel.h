// The in-memory server behind the stand-in host: one process-wide object guarded by one
// mutex. Host calls lock it for their whole body; nothing calls into an add-in with it held.
#ifndef KIVO_STANDIN_HOSTMODEL_H
#define KIVO_STANDIN_HOSTMODEL_H

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "CallFaults.h"
#include "standin.h"

namespace standin {

struct Database {
    std::string path;
    std::string userName;
    STATUS pathStatus = 0;
    STATUS userStatus = 0;
};

struct Item {
    std::string name;
    bool isList = false;
    std::string text;
    std::vector<std::string> entries;
};

struct Note {
    DBHANDLE hDb = 0;
    NOTEID noteId = 0;
    std::vector<Item> items;
    std::map<std::pair<DWORD, WORD>, std::string> namesByBlock;
};

struct IdTable {
    std::vector<NOTEID> ids;
    bool hasReportedCount = false;
    DWORD reportedCount = 0;
    size_t scanPosition = 0;
    // A scan begins with the first-call flag TRUE; until then FALSE is a misuse.
    bool scanStarted = false;
};

struct Queue {
    std::string name;
    DWORD capacity = 0;
    std::deque<std::string> messages;
};

struct Registration {
    WORD eventId;
    DWORD flags;
    EMHANDLER handler;
    WORD recursionId;
    HEMREGISTRATION handle;
};

struct JournalEntry {
    int kind;
    std::string queueName;
    std::string text;
};

// Every kind of handle has its own range, so a handle of one kind passed as another is
// unknown rather than silently valid.
enum class HandleKind : DWORD {
    Database = 0x01000000,
    Note = 0x02000000,
    IdTable = 0x03000000,
    Queue = 0x04000000,
    Registration = 0x05000000,
};

struct Model {
    std::mutex mutex;
    CallFaults calls;
    std::map<DBHANDLE, Database> databases;
    std::map<NOTEHANDLE, Note> notes;
    std::map<DHANDLE, IdTable> idTables;
    std::map<std::pair<DWORD, DWORD>, std::string> timeTexts;
    std::map<std::string, std::shared_ptr<Queue>> queues;
    std::map<MQHANDLE, std::shared_ptr<Queue>> openQueues;
    std::vector<Registration> registrations;
    std::vector<HEMREGISTRATION> deregistrations;
    std::deque<JournalEntry> journal;
    std::vector<std::string> misuses;
    // Added to every length a call reports; see StandinOverstateLengths.
    WORD overstatedBy = 0;

    // A length as the host reports it, with the overstatement if one is set.
    WORD reported(size_t length) const;

    // A fresh handle of the kind. Handles are never reused while the process lives (short
    // of wrapping within a range), so a handle from before a reset stays unknown.
    DWORD newHandle(HandleKind kind);
    void clear();

private:
    std::map<HandleKind, DWORD> lastHandle_;
};

// The process-wide model; never destroyed, so calls on late threads stay safe at exit.
Model &TheModel();

using ModelLock = std::lock_guard<std::mutex>;

// Item names compare without regard to (ASCII) case, as the host does.
bool SameItemName(const std::string &a, const std::string &b);
Item *FindItem(Note &note, const std::string &name);

}  // namespace standin

#endif
