// Notes and their items: note information, text items, text lists and item queries, and
// the controls that build them.
#include <algorithm>
#include <cstring>
#include <limits>

#include "CallContract.h"
#include "HostModel.h"
#include "StandinExport.h"
#include "StrictBuffer.h"

using namespace standin;

namespace {

// Data types the stand-in reports for its items.
constexpr WORD kTypeText = 0x0500;
constexpr WORD kTypeTextList = 0x0501;
// What a text list reads as through NSFItemGetText: its entries joined by this.
constexpr char kListJoin[] = "; ";

constexpr WORD kMaxWord = std::numeric_limits<WORD>::max();

// Caps instead of wrapping: 65537 becomes 65535, where a bare cast would give 1.
WORD ClampToWord(size_t n) {
    return static_cast<WORD>(std::min<size_t>(n, kMaxWord));
}

// The pointer leads into the map's own storage. Adding other notes does not move it, but clearing
// the model ends it, so it must not be used after the caller's lock is released.
Note *FindNote(Model &m, NOTEHANDLE hNote) {
    auto it = m.notes.find(hNote);
    return it == m.notes.end() ? nullptr : &it->second;
}

// Finds the item without regard to case, or appends an empty text item; an item that is found
// keeps its first spelling. A null name counts as the empty name. The reference points into
// note.items, where a later push_back may move the elements, so finish with it before adding
// another item.
Item &ItemForWriting(Note &note, const char *itemName) {
    const std::string name = itemName != nullptr ? itemName : "";
    if (Item *item = FindItem(note, name)) return *item;
    note.items.push_back(Item{name, false, {}, {}});
    return note.items.back();
}

// Gives null for an unknown note, a null name, a missing item and an item that holds plain text,
// so the list calls treat all of these alike.
const Item *FindListItem(Model &m, NOTEHANDLE hNote, const char *itemName) {
    Note *note = FindNote(m, hNote);
    if (note == nullptr || itemName == nullptr) return nullptr;
    const Item *item = FindItem(*note, itemName);
    return item != nullptr && item->isList ? item : nullptr;
}

// The separator goes between entries only: "a", "b" and "c" read as "a; b; c", and a list without
// entries reads as an empty string.
std::string ItemText(const Item &item) {
    if (!item.isList) return item.text;
    std::string joined;
    for (size_t i = 0; i < item.entries.size(); ++i) {
        if (i != 0) joined += kListJoin;
        joined += item.entries[i];
    }
    return joined;
}

// Adds up the entries without separators, so it differs from the length of ItemText: "a" and "bc"
// give 3 here, while the joined text "a; bc" has 5 characters.
size_t ItemValueLength(const Item &item) {
    if (!item.isList) return item.text.size();
    size_t n = 0;
    for (const std::string &e : item.entries) n += e.size();
    return n;
}

// A value block id of its own for each item of a note, for hosts' outputs that name one.
BLOCKID ValueBlock(NOTEHANDLE hNote, size_t itemIndex) {
    BLOCKID b;
    b.pool = hNote;
    // Counting from 1 keeps item 0 apart from the {0, 0} block that NSFItemQuery gives when it
    // finds no item.
    b.block = static_cast<WORD>(itemIndex + 1);
    return b;
}

}  // namespace

STANDIN_API NOTEHANDLE StandinAddNote(DBHANDLE hDb, NOTEID noteId) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    const NOTEHANDLE h = m.newHandle(HandleKind::Note);
    Note &note = m.notes[h];
    // Stored as given, without a check that such a database exists; NSFNoteGetInfo hands the same
    // value back.
    note.hDb = hDb;
    note.noteId = noteId;
    return h;
}

STANDIN_API void StandinSetTextItem(NOTEHANDLE hNote, const char *itemName, const char *text) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    Note *note = FindNote(m, hNote);
    if (note == nullptr) return;
    Item &item = ItemForWriting(*note, itemName);
    // A list of the same name becomes a text item here. It is changed in place, so its position,
    // and with it the block id from ValueBlock, stays the same.
    item.isList = false;
    item.entries.clear();
    item.text = text != nullptr ? text : "";
}

STANDIN_API void StandinSetTextList(NOTEHANDLE hNote, const char *itemName) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    Note *note = FindNote(m, hNote);
    if (note == nullptr) return;
    Item &item = ItemForWriting(*note, itemName);
    // Starts the list afresh, so entries from an earlier list are dropped. StandinAddTextListEntry
    // alone would append to them.
    item.isList = true;
    item.text.clear();
    item.entries.clear();
}

STANDIN_API void StandinAddTextListEntry(NOTEHANDLE hNote, const char *itemName,
                                         const char *entry) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    Note *note = FindNote(m, hNote);
    if (note == nullptr) return;
    Item &item = ItemForWriting(*note, itemName);
    // Turning a text item into a list discards its text; the old text does not become the first
    // entry. A missing item has just been created as text, so it passes through here too.
    if (!item.isList) {
        item.isList = true;
        item.text.clear();
    }
    item.entries.push_back(entry != nullptr ? entry : "");
}

STANDIN_API void StandinSetItemAtBlock(NOTEHANDLE hNote, DWORD pool, WORD block,
                                       const char *itemName) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    Note *note = FindNote(m, hNote);
    if (note == nullptr) return;
    // Only the name is stored, and the item need not exist yet, because NSFItemQuery looks it up
    // at the time of the query. Naming the same block again replaces the earlier name.
    note->namesByBlock[{pool, block}] = itemName != nullptr ? itemName : "";
}

STANDIN_API void NSFNoteGetInfo(NOTEHANDLE hNote, WORD member, void *retValue) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    // With no status to return, the result of enter is dropped here, unlike in NSFItemInfo, which
    // returns it to the caller.
    m.calls.enter(STANDIN_CALL_NSFNoteGetInfo);
    Note *note = FindNote(m, hNote);
    if (note == nullptr || retValue == nullptr) return;
    DWORD value;
    if (member == NOTE_INFO_DB) {
        value = note->hDb;
    } else if (member == NOTE_INFO_ID) {
        value = note->noteId;
    } else {
        // A member other than these two leaves the caller's memory as it was.
        return;
    }
    // Copies a whole DWORD for either member, so the caller needs room for one. Copying bytes also
    // makes no demand on the alignment of retValue.
    std::memcpy(retValue, &value, sizeof value);
}

STANDIN_API WORD NSFItemGetTextListEntries(NOTEHANDLE hNote, const char *itemName) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.calls.enter(STANDIN_CALL_NSFItemGetTextListEntries);
    const Item *item = FindListItem(m, hNote, itemName);
    // 0 can mean an empty list or no list at all; the caller cannot tell which from this value.
    return item != nullptr ? ClampToWord(item->entries.size()) : 0;
}

STANDIN_API WORD NSFItemGetTextListEntry(NOTEHANDLE hNote, const char *itemName, WORD entryIndex,
                                         char *retBuffer, WORD maxLength) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.calls.enter(STANDIN_CALL_NSFItemGetTextListEntry);
    if (Misused(m, "NSFItemGetTextListEntry", "maximum length", maxLength,
                kTextListEntryMaxLength)) {
        return 0;
    }
    const Item *item = FindListItem(m, hNote, itemName);
    // A named empty string makes both arms of the conditional below lvalues of the same type, so
    // entry refers to the stored text. A temporary in its place would force a copy of the entry.
    static const std::string kNoEntry;
    // Entry indexes start at 0. An index past the end, like a missing list, selects the empty
    // string and still goes through the write below.
    const std::string &entry =
        item != nullptr && entryIndex < item->entries.size() ? item->entries[entryIndex] : kNoEntry;
    return m.reported(WriteUnterminated(retBuffer, maxLength, entry));
}

STANDIN_API STATUS NSFItemInfo(NOTEHANDLE hNote, const char *itemName, WORD nameLength,
                               BLOCKID *retItem, WORD *retDataType, BLOCKID *retValue,
                               DWORD *retValueLength) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    if (STATUS fault = m.calls.enter(STANDIN_CALL_NSFItemInfo)) return fault;
    Note *note = FindNote(m, hNote);
    if (note == nullptr) return STANDIN_ERR_BAD_HANDLE;
    if (itemName == nullptr) return STANDIN_ERR_ITEM_NOT_FOUND;
    // Takes exactly nameLength bytes, so the name needs no terminator. A zero byte within that
    // length becomes part of the name and keeps it from matching an ordinary one.
    const std::string name(itemName, nameLength);
    for (size_t i = 0; i < note->items.size(); ++i) {
        const Item &item = note->items[i];
        if (!SameItemName(item.name, name)) continue;
        if (retItem != nullptr) {
            // The block id the test named for this item, if any, so NSFItemQuery finds it.
            BLOCKID b = ValueBlock(hNote, i);
            // The map is ordered by pool and then block, so the lowest one wins: an item named at
            // {1, 9} and {2, 3} gives {1, 9}. An item that was not named keeps the id made from
            // its position.
            for (const auto &named : note->namesByBlock) {
                if (SameItemName(named.second, item.name)) {
                    b.pool = named.first.first;
                    b.block = named.first.second;
                    break;
                }
            }
            *retItem = b;
        }
        if (retDataType != nullptr) *retDataType = item.isList ? kTypeTextList : kTypeText;
        // Made from the item's position even when retItem was replaced by a named block, so the
        // two ids can differ.
        if (retValue != nullptr) *retValue = ValueBlock(hNote, i);
        if (retValueLength != nullptr) *retValueLength = static_cast<DWORD>(ItemValueLength(item));
        return NOERROR;
    }
    return STANDIN_ERR_ITEM_NOT_FOUND;
}

STANDIN_API WORD NSFItemGetText(NOTEHANDLE hNote, const char *itemName, char *retBuffer,
                                WORD bufferLength) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.calls.enter(STANDIN_CALL_NSFItemGetText);
    if (Misused(m, "NSFItemGetText", "buffer length", bufferLength, kItemTextBufferLength))
        return 0;
    const Item *item = nullptr;
    Note *note = FindNote(m, hNote);
    if (note != nullptr && itemName != nullptr) item = FindItem(*note, itemName);
    // A text item is written from where it is held, so a long one costs no copy.
    if (item != nullptr && !item->isList) {
        return m.reported(WriteTerminated(retBuffer, bufferLength, item->text));
    }
    // Lists have to be joined into a new string. A missing note or item also comes this way with
    // an empty string, so WriteTerminated is still called.
    const std::string text = item != nullptr ? ItemText(*item) : std::string();
    return m.reported(WriteTerminated(retBuffer, bufferLength, text));
}

STANDIN_API void NSFItemQuery(NOTEHANDLE hNote, BLOCKID item, char *retItemName,
                              WORD itemNameBufferLength, WORD *retItemNameLength,
                              WORD *retItemFlags, WORD *retDataType, BLOCKID *retValue,
                              DWORD *retValueLength) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.calls.enter(STANDIN_CALL_NSFItemQuery);
    if (Misused(m, "NSFItemQuery", "item name buffer length", itemNameBufferLength,
                kItemNameBufferLength)) {
        return;
    }
    std::string name;
    const Item *named = nullptr;
    size_t namedIndex = 0;
    if (Note *note = FindNote(m, hNote)) {
        // Looks only among the blocks set by StandinSetItemAtBlock. An id that ValueBlock made
        // from a position is not found here unless it was also named.
        auto it = note->namesByBlock.find({item.pool, item.block});
        if (it != note->namesByBlock.end()) name = it->second;
        // An empty name stands for an unknown block and stops the search at once, so it cannot
        // match an item whose own name is empty.
        for (size_t i = 0; i < note->items.size() && !name.empty(); ++i) {
            if (SameItemName(note->items[i].name, name)) {
                named = &note->items[i];
                namedIndex = i;
                break;
            }
        }
    }
    // The name is written even if the note has no such item. The caller then sees a name together
    // with data type 0, value block {0, 0} and value length 0.
    WriteUnterminated(retItemName, itemNameBufferLength, name);
    // Derived from the full name and not from what the buffer could hold, so it may exceed the
    // buffer length.
    if (retItemNameLength != nullptr) *retItemNameLength = m.reported(name.size());
    if (retItemFlags != nullptr) *retItemFlags = 0;
    if (retDataType != nullptr)
        *retDataType = named == nullptr ? 0 : named->isList ? kTypeTextList : kTypeText;
    if (retValue != nullptr)
        *retValue = named == nullptr ? BLOCKID{0, 0} : ValueBlock(hNote, namedIndex);
    if (retValueLength != nullptr)
        *retValueLength = named == nullptr ? 0 : static_cast<DWORD>(ItemValueLength(*named));
}
