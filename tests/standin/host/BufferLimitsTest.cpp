// Every host output that fills a caller buffer writes exactly its permitted size: the data,
// a terminator where the call gives one, and the scribble byte over the rest, never more.
#include <cstring>
#include <functional>
#include <string>

#include "HostTest.h"

namespace {

// Lets the host write into an arena larger than the size it is told, then checks the bytes on both
// sides of the limit. The table test fills the arena with kUntouched before each call, so a byte
// shows whether the host filled it with kScribble or left it alone. The other tests cover null
// outputs and lengths reported larger than the data. Each test builds its own database and note,
// because the fixture empties the host around it.
constexpr unsigned char kScribble = 0xA5;
constexpr unsigned char kUntouched = 0x11;
// Larger than the biggest permitted size, 259, and than the 300-character text, so even an uncut
// copy of that text lands in bytes the test checks instead of past the array.
constexpr size_t kArena = 400;

// The permitted size includes the terminator where there is one: 259 bytes hold 258 characters of
// item text and a zero, while the 255 bytes of a list entry are all text.
struct BufferCase {
    const char *name;
    size_t permitted;      // bytes the call may write
    std::string expected;  // the data it writes first
    bool terminated;       // a zero follows the data
    long reported;         // the length the call reports (-1: none, the status was 0)
    // Calls the host into the buffer; returns the length it reported, -1 for none, -2 on failure.
    std::function<long(char *)> call;
};

class BufferLimits : public HostTest {};

TEST_F(BufferLimits, FillsExactlyThePermittedSize) {
    const std::string longPath(MAXPATH_CANONICAL, 'p');
    // Longer than the limit of each row that uses it, so those rows must cut it: the user name to
    // 255 characters, the item text to 258, the list entry to 255 and the time text to 80.
    const std::string longText(300, 't');
    const DBHANDLE db = StandinAddDatabase("apps\\orders.nsf", "CN=Admin/O=Org");
    const DBHANDLE longDb = StandinAddDatabase(longPath.c_str(), longText.c_str());
    const NOTEHANDLE note = StandinAddNote(db, 1);
    StandinSetTextItem(note, "From", longText.c_str());
    StandinSetTextList(note, "SendTo");
    // The list ends up with entries 0 and 1, which makes index 2 the first one past the end.
    StandinAddTextListEntry(note, "SendTo", "alice");
    StandinAddTextListEntry(note, "SendTo", longText.c_str());
    // The query row finds this item by the same pool and block, 7 and 3. Its name has 39
    // characters against a limit of 32.
    StandinSetItemAtBlock(note, 7, 3, "$FILE_with_a_rather_long_item_name_here");
    // Time texts are looked up by the two numbers of the TIMEDATE, so the rows below must repeat
    // 1, 2 and 3, 4.
    StandinSetTimeText(1, 2, "01/02/2024 10:11:12 AM");
    StandinSetTimeText(3, 4, longText.c_str());

    const BufferCase cases[] = {
        {"path", 256, "apps\\orders.nsf", true, -1,
         [&](char *b) { return NSFDbPathGet(db, b, nullptr) == 0 ? -1L : -2L; }},
        {"longest path", 256, longPath, true, -1,
         [&](char *b) { return NSFDbPathGet(longDb, b, nullptr) == 0 ? -1L : -2L; }},
        {"user name", 256, "CN=Admin/O=Org", true, -1,
         [&](char *b) { return NSFDbUserNameGet(db, b, 256) == 0 ? -1L : -2L; }},
        {"user name cut", 256, longText.substr(0, 255), true, -1,
         [&](char *b) { return NSFDbUserNameGet(longDb, b, 256) == 0 ? -1L : -2L; }},
        {"item text cut", 259, longText.substr(0, 258), true, 258,
         [&](char *b) { return long(NSFItemGetText(note, "from", b, 259)); }},
        {"missing item text", 259, "", true, 0,
         [&](char *b) { return long(NSFItemGetText(note, "Subject", b, 259)); }},
        {"list entry", 255, "alice", false, 5,
         [&](char *b) { return long(NSFItemGetTextListEntry(note, "SendTo", 0, b, 255)); }},
        {"list entry cut", 255, longText.substr(0, 255), false, 255,
         [&](char *b) { return long(NSFItemGetTextListEntry(note, "SendTo", 1, b, 255)); }},
        {"list entry past the end", 255, "", false, 0,
         [&](char *b) { return long(NSFItemGetTextListEntry(note, "SendTo", 2, b, 255)); }},
        {"item name cut", 32, "$FILE_with_a_rather_long_item_na", false, 39,
         [&](char *b) {
             WORD length = 0;
             // The reported length is that of the full name, 39, although only 32 bytes are
             // written, so it can exceed what the buffer holds.
             NSFItemQuery(note, BLOCKID{7, 3}, b, 32, &length, nullptr, nullptr, nullptr, nullptr);
             return long(length);
         }},
        {"time text", 80, "01/02/2024 10:11:12 AM", false, 22,
         [&](char *b) {
             TIMEDATE t{{1, 2}};
             WORD length = 0;
             return ConvertTIMEDATEToText(nullptr, nullptr, &t, b, 80, &length) == 0 ? long(length)
                                                                                     : -2L;
         }},
        {"time text cut", 80, longText.substr(0, 80), false, 80,
         [&](char *b) {
             TIMEDATE t{{3, 4}};
             WORD length = 0;
             return ConvertTIMEDATEToText(nullptr, nullptr, &t, b, 80, &length) == 0 ? long(length)
                                                                                     : -2L;
         }},
    };
    for (const BufferCase &c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char arena[kArena];
        std::memset(arena, kUntouched, sizeof arena);
        char *buffer = reinterpret_cast<char *>(arena);
        // A call that fails gives -2, which no row expects, so a bad status stops here as a
        // mismatch.
        EXPECT_EQ(c.call(buffer), c.reported);
        ASSERT_EQ(std::string(buffer, c.expected.size()), c.expected);
        // One index walks the whole arena. For the row "path" the data takes bytes 0 to 14, the
        // zero is byte 15, the scribble runs from 16 to 255 and the untouched part from 256 to
        // 399.
        size_t at = c.expected.size();
        if (c.terminated) {
            EXPECT_EQ(arena[at], 0);
            ++at;
        }
        for (; at < c.permitted; ++at) ASSERT_EQ(arena[at], kScribble) << "at " << at;
        for (; at < kArena; ++at)
            ASSERT_EQ(arena[at], kUntouched) << "written past the size at " << at;
    }
}

TEST_F(BufferLimits, NullOutputsAreNotWritten) {
    const NOTEHANDLE note = StandinAddNote(StandinAddDatabase("a.nsf", "u"), 1);
    StandinSetTextItem(note, "From", "x@y");
    StandinSetItemAtBlock(note, 1, 2, "From");
    // A write through one of these null pointers would crash the test, so returning with status 0
    // is the check.
    EXPECT_EQ(NSFItemInfo(note, "From", 4, nullptr, nullptr, nullptr, nullptr), 0);
    NSFItemQuery(note, BLOCKID{1, 2}, nullptr, 32, nullptr, nullptr, nullptr, nullptr, nullptr);

    BLOCKID item{0, 0};
    WORD type = 0;
    DWORD valueLength = 0;
    // Item names match whatever their case: "FROM" finds the item set as "From", whose value "x@y"
    // has length 3.
    ASSERT_EQ(NSFItemInfo(note, "FROM", 4, &item, &type, nullptr, &valueLength), 0);
    EXPECT_EQ(item.pool, 1u);
    EXPECT_EQ(item.block, 2u);
    EXPECT_NE(type, 0);
    EXPECT_EQ(valueLength, 3u);
}

}  // namespace

namespace {

TEST_F(BufferLimits, OverstatedLengthsAreReportedButNeverWritten) {
    const NOTEHANDLE note = StandinAddNote(StandinAddDatabase("a.nsf", "u"), 1);
    // No StandinSetTextList call comes first: adding an entry creates the list, as the lengths
    // read below show.
    StandinAddTextListEntry(note, "SendTo", "alice");
    StandinSetTextItem(note, "From", "x@y");
    StandinSetItemAtBlock(note, 1, 2, "att1");
    // Adds 5 to each reported length: "alice" gives 10, "x@y" gives 8 and "att1" gives 9.
    StandinOverstateLengths(5);
    char buffer[300];
    EXPECT_EQ(NSFItemGetTextListEntry(note, "SendTo", 0, buffer, 255), 10);
    EXPECT_EQ(NSFItemGetText(note, "From", buffer, 259), 8);
    WORD length = 0;
    NSFItemQuery(note, BLOCKID{1, 2}, buffer, 32, &length, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(length, 9);
    const TIMEDATE t{{1, 2}};
    ASSERT_EQ(ConvertTIMEDATEToText(nullptr, nullptr, &t, buffer, 80, &length), 0);
    EXPECT_EQ(length, 25);  // "TD:00000001:00000002" and 5
    // The sum stops at the largest WORD: 5 + 0xFFFF would wrap to 4, but 0xFFFF is reported.
    StandinOverstateLengths(0xFFFF);
    EXPECT_EQ(NSFItemGetTextListEntry(note, "SendTo", 0, buffer, 255), 0xFFFF);
    StandinOverstateLengths(0);
    EXPECT_EQ(NSFItemGetTextListEntry(note, "SendTo", 0, buffer, 255), 5);
}

}  // namespace
