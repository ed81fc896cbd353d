// The one-snprintf baselines: the host calls the add-in makes, then the whole line formatted
// with one snprintf into a stack buffer (one per entry for list fields), then MQOpen,
// MQPut, MQClose. Called directly, without the host's notification frame.
#include "SnprintfBaselines.h"

#include <stdarg.h>
#include <stdio.h>

#include <vector>

#include "HostSide.h"

namespace bench {

namespace {

struct Database {
    char path[256];
    char user[256];
};

// The test for 0 comes first, so no host call is made with a null handle, which NoteInfo can
// return to Baseline47.
bool LookUp(DBHANDLE db, Database &d) {
    return db != 0 && NSFDbPathGet(db, d.path, nullptr) == NOERROR &&
           NSFDbUserNameGet(db, d.user, sizeof d.user) == NOERROR;
}

DWORD NoteInfo(NOTEHANDLE note, WORD member) {
    DWORD value = 0;
    NSFNoteGetInfo(note, member, &value);
    return value;
}

void DeliverFormatted(const char *line, int length) {
    // A negative length is a formatting error and nothing is sent. Otherwise it is the length the
    // whole line needed, which can be more than was stored.
    if (length >= 0) Deliver(line, static_cast<size_t>(length));
}

// A line of many snprintf pieces in one stack buffer large enough for any deliverable
// message; past its end the pieces are still formatted and counted, so an over-long line
// costs what it would and is then dropped.
struct LongLine {
    char text[65536 + 1024];
    // Counts the characters the whole line needs, so it can pass the size of `text`.
    int length = 0;

    // The format is argument 2 for the attribute because the implicit `this` is argument 1.
    __attribute__((format(printf, 2, 3))) void add(const char *format, ...) {
        // Limits the write position to the buffer's end, where vsnprintf gets size 0, stores
        // nothing and still returns the piece's length. With 66560 bytes and length 66550, a
        // 20-character piece stores 9 characters and a terminator, and length becomes 66570; the
        // next piece stores nothing.
        const size_t used =
            static_cast<size_t>(length) < sizeof text ? static_cast<size_t>(length) : sizeof text;
        va_list args;
        va_start(args, format);
        const int n = vsnprintf(text + used, sizeof text - used, format, args);
        va_end(args);
        if (n > 0) length += n;
    }
    void deliver() const { DeliverFormatted(text, length); }
};

// Unlike ReadList in the limits, this reads every entry even after the line has grown too long.
void AddList(const char *item, LongLine &line) {
    const WORD n = NSFItemGetTextListEntries(kNote, item);
    char entry[256];
    for (WORD i = 0; i < n; ++i) {
        WORD got = NSFItemGetTextListEntry(kNote, item, i, entry, 255);
        // "%s" needs a terminator, so one is put after the bytes reported. The limit of 255 keeps
        // it in the entry's last byte at worst.
        entry[got > 255 ? 255 : got] = '\0';
        line.add(i == 0 ? "%s" : "**%s", entry);
    }
}

}  // namespace

STATUS Baseline2(const LoadedAddins &) {
    Database d;
    if (!LookUp(kDatabase, d)) return 725;
    char line[1024];
    DeliverFormatted(line, snprintf(line, sizeof line, "[[event:%u]];%s,%s", 2u, d.path, d.user));
    return 725;
}

STATUS Baseline5(const LoadedAddins &) {
    Database d;
    if (!LookUp(kDatabase, d)) return 725;
    char line[1024];
    DeliverFormatted(
        line, snprintf(line, sizeof line, "[[event:%u]];%s,%d,%d,%s", 5u, d.path, 2310, 4, d.user));
    return 725;
}

STATUS Baseline47(const LoadedAddins &) {
    const DBHANDLE db = NoteInfo(kNote, NOTE_INFO_DB);
    const NOTEID id = NoteInfo(kNote, NOTE_INFO_ID);
    Database d;
    if (!LookUp(db, d)) return 725;
    char line[1024];
    // The ID is written as a signed number, so one with its top bit set comes out negative:
    // 0x80000000 gives -2147483648.
    DeliverFormatted(line, snprintf(line, sizeof line, "[[event:%u]];%s,%d,%d,%s", 47u, d.path,
                                    static_cast<int>(id), 4, d.user));
    return 725;
}

STATUS Baseline136(const LoadedAddins &) {
    Database d;
    char second[256];
    if (!LookUp(kDatabase, d) || NSFDbPathGet(kSecondDatabase, second, nullptr) != NOERROR)
        return 725;
    const TIMEDATE time{{1, 2}};
    // One byte more than the 80 offered to the conversion, so that a text of full length still has
    // room for its terminator.
    char text[81];
    WORD length = 0;
    if (ConvertTIMEDATEToText(nullptr, nullptr, &time, text, 80, &length) != NOERROR) return 725;
    text[length > 80 ? 80 : length] = '\0';
    // Enough for the longest line: 14 for "[[event:136]];", three texts of up to 255, 80 for the
    // time, four commas and one digit make 864, plus the terminator.
    char line[1024];
    DeliverFormatted(line, snprintf(line, sizeof line, "[[event:%u]];%s,%s,%s,%d,%s", 136u, d.path,
                                    second, text, 7, d.user));
    return 725;
}

STATUS Baseline13(const LoadedAddins &) {
    Database d;
    if (!LookUp(kDatabase, d)) return 725;
    char line[1024];
    DeliverFormatted(line, snprintf(line, sizeof line, "[[event:%u]];%s,%s,%d,%d,%d,%s", 13u,
                                    d.path, "invoice", 0, 50, static_cast<int>(kFound), d.user));
    return 725;
}

STATUS Baseline83(const LoadedAddins &) {
    if (NSFItemInfo(kNote, "From", 4, nullptr, nullptr, nullptr, nullptr) != NOERROR) return 725;
    char sender[259];
    NSFItemGetText(kNote, "From", sender, sizeof sender);
    LongLine line;
    line.add("[[event:%u]];%s,", 83u, sender);
    // An empty list adds nothing, but the commas around it stay, so the fields keep their
    // positions: "a**b" and no CopyTo give ",a**b,,0" after the sender.
    AddList("SendTo", line);
    line.add(",");
    AddList("CopyTo", line);
    line.add(",%d", 0);
    line.deliver();
    return 725;
}

STATUS Baseline24(const LoadedAddins &) {
    Database d;
    if (!LookUp(kDatabase, d)) return 725;
    const DWORD n = IDEntries(kTable);
    // Sized once from the table's count, so the scan stores by index without growing the vector.
    // All IDs are collected before any is formatted.
    std::vector<DWORD> ids(n);
    DWORD id = 0;
    for (DWORD i = 0; i < n && IDScan(kTable, i == 0, &id); ++i) ids[i] = id;
    LongLine line;
    line.add("[[event:%u]];%s,", 24u, d.path);
    for (DWORD i = 0; i < n; ++i) line.add(i == 0 ? "%d" : ":%d", static_cast<int>(ids[i]));
    line.add(",%s", d.user);
    line.deliver();
    return 725;
}

STATUS BaselineNoteOpen(const LoadedAddins &) {
    char path[256];
    if (NSFDbPathGet(kDatabase, path, nullptr) != NOERROR) return 0;
    char line[256];
    const int n = snprintf(line, sizeof line, "[[dbhookevent:%d]];%s,%s,%x,%x", 501, "Reader", path,
                           0x8f6u, 0u);
    // Only a complete line goes out: 255 characters just fit with the terminator, while 256 would
    // have been cut.
    if (n > 0 && n < static_cast<int>(sizeof line)) DeliverFormatted(line, n);
    return 0;
}

}  // namespace bench
