// The process-wide model object, its handles and its reset.
#include "HostModel.h"

namespace standin {

namespace {

// Supplies the one shared model, its handle numbers, its reset, and the search for an item by
// name. A handle joins the bits of its kind to a 24-bit index, and each kind counts its indexes
// separately. clear empties the contents but leaves those counters running. Nothing here takes the
// mutex, so code that changes or searches the model has to hold it already.
constexpr DWORD kHandleIndexMask = 0x00FFFFFF;

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

DWORD Model::newHandle(HandleKind kind) {
    DWORD &last = lastHandle_[kind];
    // From 0xFFFFFF the remainder is 0 and the next index is 1, so index 0 is not handed out and
    // the kind bits are not disturbed.
    last = (last % kHandleIndexMask) + 1;  // 1 .. 0xFFFFFF, then around again
    return static_cast<DWORD>(kind) | last;
}

void Model::clear() {
    calls.reset();
    databases.clear();
    notes.clear();
    idTables.clear();
    timeTexts.clear();
    queues.clear();
    openQueues.clear();
    registrations.clear();
    deregistrations.clear();
    journal.clear();
    droppedMessages = 0;
    misuses.clear();
    overstatedBy = 0;
}

WORD Model::reported(size_t length) const {
    const size_t n = length + overstatedBy;
    // The sum is made in size_t and then capped: 65530 overstated by 10 gives 65535, where a bare
    // cast would wrap to 4.
    return static_cast<WORD>(n > 0xFFFF ? 0xFFFF : n);
}

Model &TheModel() {
    // The language makes this initialisation happen once even if several threads arrive together,
    // so no lock is needed to reach the model and its mutex.
    static Model *model = new Model;
    return *model;
}

bool SameItemName(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

Item *FindItem(Note &note, const std::string &name) {
    for (Item &item : note.items) {
        if (SameItemName(item.name, name)) return &item;
    }
    return nullptr;
}

}  // namespace standin
