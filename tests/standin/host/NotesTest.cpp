// Notes, items, ID tables and time texts as the add-ins read them.
#include <cstring>
#include <string>
#include <vector>

#include "HostTest.h"

namespace {

// Plants databases, notes, items, tables and time texts with the Standin functions, then reads
// them back through the calls an add-in makes. Most tests walk a local table of cases, setting a
// lookup that succeeds beside near misses such as another handle, name or block. Where a call may
// leave its output alone or must clear it, the variable first gets a marker value, so an untouched
// output can be told from a written zero.
class Notes : public HostTest {};

TEST_F(Notes, NoteInfoGivesItsDatabaseAndIdOrNothing) {
    const DBHANDLE db = StandinAddDatabase("a.nsf", "u");
    const NOTEHANDLE note = StandinAddNote(db, 0x80000001u);
    // Database 0 and ID 0 still give a real note handle, so its zeros are written answers; handle
    // 0 in the cases below leaves the marker in place.
    const NOTEHANDLE bare = StandinAddNote(0, 0);
    struct Case {
        NOTEHANDLE note;
        WORD member;
        DWORD expected;  // 0xDEADBEEF: nothing written
    };
    const Case cases[] = {
        {note, NOTE_INFO_DB, db},       {note, NOTE_INFO_ID, 0x80000001u},
        {bare, NOTE_INFO_DB, 0},        {bare, NOTE_INFO_ID, 0},
        {note, 7, 0xDEADBEEF},          {0, NOTE_INFO_DB, 0xDEADBEEF},
        {db, NOTE_INFO_ID, 0xDEADBEEF},  // a database handle is no note
    };
    for (const Case &c : cases) {
        // Set again for each case, or the answer to the case before could pass for this one's.
        DWORD value = 0xDEADBEEF;
        NSFNoteGetInfo(c.note, c.member, &value);
        EXPECT_EQ(value, c.expected) << "note " << c.note << " member " << c.member;
    }
}

TEST_F(Notes, TextListsAndTextItems) {
    const NOTEHANDLE note = StandinAddNote(StandinAddDatabase("a.nsf", "u"), 1);
    StandinSetTextList(note, "SendTo");
    // The list was made as "SendTo"; entries added under "sendto" must land in it.
    for (const char *e : {"a", "b", "c"}) StandinAddTextListEntry(note, "sendto", e);
    StandinSetTextList(note, "Empty");
    StandinSetTextItem(note, "Subject", "hello");

    EXPECT_EQ(NSFItemGetTextListEntries(note, "SENDTO"), 3);
    EXPECT_EQ(NSFItemGetTextListEntries(note, "Empty"), 0);
    EXPECT_EQ(NSFItemGetTextListEntries(note, "Subject"), 0);  // not a list
    EXPECT_EQ(NSFItemGetTextListEntries(note, "Missing"), 0);
    EXPECT_EQ(NSFItemGetTextListEntries(0, "SendTo"), 0);
    std::string entries;
    char entry[255];
    for (WORD i = 0; i < 3; ++i) {
        const WORD n = NSFItemGetTextListEntry(note, "SendTo", i, entry, sizeof entry);
        // The separator keeps entry boundaries visible: an empty middle entry would give "a;;c;".
        // The returned length cuts the entry, so no terminator is relied on.
        entries += std::string(entry, n) + ";";
    }
    EXPECT_EQ(entries, "a;b;c;");

    // Setting a text item replaces a list of that name, whatever its case.
    StandinSetTextItem(note, "SENDTO", "plain");
    EXPECT_EQ(NSFItemGetTextListEntries(note, "SendTo"), 0);
    char text[259];
    // The returned 5 is the length of "plain" without its terminator.
    EXPECT_EQ(NSFItemGetText(note, "sendto", text, sizeof text), 5);
    EXPECT_STREQ(text, "plain");
}

TEST_F(Notes, ItemInfoMatchesTheGivenNameLengthWithoutCase) {
    const NOTEHANDLE note = StandinAddNote(StandinAddDatabase("a.nsf", "u"), 1);
    StandinSetTextItem(note, "From", "sender@example.com");
    struct Case {
        const char *name;
        WORD length;
        STATUS expected;
    };
    // Length 3 finds nothing although "Fro" begins "From", so the whole item name must match the
    // given bytes, not just start with them.
    const Case cases[] = {
        {"From", 4, 0},
        {"fROM", 4, 0},
        {"FromXYZ", 4, 0},  // only the first four bytes count
        {"Fro", 3, STANDIN_ERR_ITEM_NOT_FOUND},
        {"Sender", 6, STANDIN_ERR_ITEM_NOT_FOUND},
    };
    for (const Case &c : cases) {
        // All four output pointers may be null; the status alone then tells whether the item
        // exists.
        EXPECT_EQ(NSFItemInfo(note, c.name, c.length, nullptr, nullptr, nullptr, nullptr),
                  c.expected)
            << c.name << "/" << c.length;
    }
    EXPECT_EQ(NSFItemInfo(0, "From", 4, nullptr, nullptr, nullptr, nullptr),
              STANDIN_ERR_BAD_HANDLE);
}

TEST_F(Notes, ItemQueryNamesTheItemAtABlock) {
    const NOTEHANDLE note = StandinAddNote(StandinAddDatabase("a.nsf", "u"), 1);
    StandinSetItemAtBlock(note, 0x10, 2, "$FILE");
    struct Case {
        NOTEHANDLE note;
        BLOCKID block;
        std::string name;
    };
    // Note, pool and block number must all match: each miss here changes just one of the three.
    const Case cases[] = {
        {note, {0x10, 2}, "$FILE"},
        {note, {0x10, 3}, ""},
        {note, {0x11, 2}, ""},
        {0, {0x10, 2}, ""},
    };
    for (const Case &c : cases) {
        char name[32];
        // No name here is 999 bytes long, so a miss must set the length to 0 for the comparison
        // with "" to hold.
        WORD length = 999;
        NSFItemQuery(c.note, c.block, name, sizeof name, &length, nullptr, nullptr, nullptr,
                     nullptr);
        EXPECT_EQ(std::string(name, length), c.name) << c.block.pool << "/" << c.block.block;
    }
}

TEST_F(Notes, IdTablesScanInOrderAndMayReportAnotherCount) {
    const NOTEID ids[] = {0x1234, 0x1238, 0x80002010u};
    const DHANDLE table = StandinAddIdTable(ids, 3);
    const DHANDLE empty = StandinAddIdTable(nullptr, 0);
    // Passes TRUE on the first call and FALSE after it, and stores an ID only once IDScan has
    // returned true, so an empty table or handle 0 yields an empty vector.
    const auto scan = [](DHANDLE t) {
        std::vector<NOTEID> out;
        DWORD id = 0;
        for (BOOL first = TRUE; IDScan(t, first, &id); first = FALSE) out.push_back(id);
        return out;
    };
    EXPECT_EQ(IDEntries(table), 3u);
    EXPECT_EQ(scan(table), std::vector<NOTEID>(ids, ids + 3));
    EXPECT_EQ(scan(table), std::vector<NOTEID>(ids, ids + 3));  // a first call starts again
    EXPECT_EQ(IDEntries(empty), 0u);
    EXPECT_TRUE(scan(empty).empty());
    EXPECT_EQ(IDEntries(0), 0u);
    EXPECT_TRUE(scan(0).empty());

    // The reported count is set apart from the stored IDs: the table now claims 1 but still scans
    // 3, and the empty one claims 5 but scans none. Code that sizes or ends its loop by IDEntries
    // would go wrong on both.
    StandinSetIdTableReportedCount(table, 1);
    EXPECT_EQ(IDEntries(table), 1u);
    EXPECT_EQ(scan(table).size(), 3u);
    StandinSetIdTableReportedCount(empty, 5);
    EXPECT_EQ(IDEntries(empty), 5u);
    EXPECT_TRUE(scan(empty).empty());
}

TEST_F(Notes, TimeTextIsTheSetTextOrTheDefaultForm) {
    StandinSetTimeText(0x00000001, 0x00000002, "31.12.2024 23:59:59");
    struct Case {
        DWORD w0, w1;
        std::string text;
    };
    // Without a set text, the result is "TD:" and both words as eight upper-case hex digits, first
    // word first. The pair 2, 1 shows that order matters: it does not find the text set for 1, 2.
    const Case cases[] = {
        {1, 2, "31.12.2024 23:59:59"},
        {2, 1, "TD:00000002:00000001"},
        {0xFFFFFFFF, 0xABCDEF01, "TD:FFFFFFFF:ABCDEF01"},
    };
    for (const Case &c : cases) {
        TIMEDATE t{{c.w0, c.w1}};
        char text[80];
        WORD length = 0;
        ASSERT_EQ(ConvertTIMEDATEToText(nullptr, nullptr, &t, text, sizeof text, &length), 0);
        EXPECT_EQ(std::string(text, length), c.text);
    }
}

}  // namespace
