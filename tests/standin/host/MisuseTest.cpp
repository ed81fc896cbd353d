// Calls the add-ins never make are refused and recorded: in the journal, where a golden run
// shows them, and in the list a test fixture checks at its end.
#include <cstring>
#include <functional>
#include <string>

#include "HostTest.h"

namespace {

// Makes a table of calls that each break one rule of the host, and expects each to return its
// refusal value and leave one record. The record is read twice, from the misuse list and from the
// journal, and both must hold the same text. Valid calls afterwards show that the refusals left
// the queue, its handle and the ID table as they were.
class Misuse : public HostTest {
protected:
    // Replaces the base version, which fails a test that leaves misuse recorded; here recording it
    // is the purpose.
    void TearDown() override { StandinReset(); }
};

// The result is a long so that one field can hold a status, a text length or the truth value of a
// scan.
struct MisuseCase {
    const char *problem;  // what the recorded text says
    long refused;         // the result of the refused call
    std::function<long()> call;
};

TEST_F(Misuse, EachCallOutsideWhatTheAddinsPassIsRefusedAndRecorded) {
    // The queue, note, items and table are all valid, so the argument named in a row is what gets
    // its call refused.
    StandinCreateQueue("MQ$KIVO", 10);
    const DBHANDLE db = StandinAddDatabase("a.nsf", "u");
    const NOTEHANDLE note = StandinAddNote(db, 1);
    StandinSetTextItem(note, "From", "x@y");
    StandinAddTextListEntry(note, "SendTo", "a");
    const NOTEID ids[] = {7};
    const DHANDLE table = StandinAddIdTable(ids, 1);
    MQHANDLE queue = 0;
    ASSERT_EQ(MQOpen("MQ$KIVO", 0, &queue), 0);
    char buffer[400];
    const TIMEDATE time{{1, 2}};
    // Only its address matters: a pointer that is not null is what the host refuses.
    const int settings = 0;

    const MisuseCase cases[] = {
        {"MQOpen: options 1, not 0", STANDIN_ERR_MISUSE,
         [] {
             MQHANDLE q = 0;
             return long(MQOpen("MQ$KIVO", 1, &q));
         }},
        {"MQPut: priority 2, not 0", STANDIN_ERR_MISUSE,
         [&] { return long(MQPut(queue, 2, "m", 1, 0)); }},
        {"MQPut: timeout 100, not 0", STANDIN_ERR_MISUSE,
         [&] { return long(MQPut(queue, 0, "m", 1, 100)); }},
        {"MQClose: options 1, not 0", STANDIN_ERR_MISUSE, [&] { return long(MQClose(queue, 1)); }},
        {"NSFDbPathGet: an expanded-path buffer", STANDIN_ERR_MISUSE,
         [&] { return long(NSFDbPathGet(db, buffer, buffer + 256)); }},
        {"NSFDbPathGet: no canonical-path buffer", STANDIN_ERR_MISUSE,
         [&] { return long(NSFDbPathGet(db, nullptr, nullptr)); }},
        {"NSFDbUserNameGet: buffer length 255, not 256", STANDIN_ERR_MISUSE,
         [&] { return long(NSFDbUserNameGet(db, buffer, 255)); }},
        {"NSFItemGetText: buffer length 256, not 259", 0,
         [&] { return long(NSFItemGetText(note, "From", buffer, 256)); }},
        {"NSFItemGetTextListEntry: maximum length 256, not 255", 0,
         [&] { return long(NSFItemGetTextListEntry(note, "SendTo", 0, buffer, 256)); }},
        {"NSFItemQuery: item name buffer length 33, not 32", 0,
         [&] {
             // NSFItemQuery returns no status, so the refusal is seen from the length: 7 must
             // survive the call, and the row turns that into 0.
             WORD length = 7;
             NSFItemQuery(note, BLOCKID{1, 1}, buffer, 33, &length, nullptr, nullptr, nullptr,
                          nullptr);
             return long(length == 7 ? 0 : -1);
         }},
        {"ConvertTIMEDATEToText: international settings or a text format", STANDIN_ERR_MISUSE,
         [&] {
             WORD n;
             return long(ConvertTIMEDATEToText(&settings, nullptr, &time, buffer, 80, &n));
         }},
        {"ConvertTIMEDATEToText: international settings or a text format", STANDIN_ERR_MISUSE,
         [&] {
             WORD n;
             return long(ConvertTIMEDATEToText(nullptr, &settings, &time, buffer, 80, &n));
         }},
        {"ConvertTIMEDATEToText: buffer length 81, not 80", STANDIN_ERR_MISUSE,
         [&] {
             WORD n;
             return long(ConvertTIMEDATEToText(nullptr, nullptr, &time, buffer, 81, &n));
         }},
        {"IDScan: the first call of a scan with the first-call flag FALSE", FALSE,
         [&] {
             // No scan of this table has begun yet, which is what makes FALSE wrong here; the same
             // flag is accepted further down.
             DWORD id = 0;
             return long(IDScan(table, FALSE, &id));
         }},
    };
    DWORD recorded = 0;
    for (const MisuseCase &c : cases) {
        SCOPED_TRACE(c.problem);
        // Empties the journal, so the entry read after the call is the one this call made.
        while (NextOutput().kind != 0) {
        }
        EXPECT_EQ(c.call(), c.refused);
        // Exactly one more record per call, so the newest is at index recorded - 1.
        ASSERT_EQ(StandinMisuseCount(), ++recorded);
        char text[256];
        ASSERT_TRUE(StandinMisuseAt(recorded - 1, text, sizeof text));
        // Finding the problem at position 0 is a prefix test; the recorded text may go on after
        // it.
        EXPECT_EQ(std::string(text).rfind(c.problem, 0), 0u) << text;
        const Output o = NextOutput();
        EXPECT_EQ(o.kind, STANDIN_OUTPUT_MISUSE);
        EXPECT_EQ(o.text, text);
    }
    // Nothing was put, the handle is still open, and the scan can still begin properly.
    EXPECT_EQ(StandinQueueCount("MQ$KIVO"), 0u);
    EXPECT_EQ(MQClose(queue, 0), 0);
    DWORD id = 0;
    // TRUE begins the scan and gives the only id, 7. The FALSE call then continues it and reports
    // the end, which is not misuse.
    EXPECT_TRUE(IDScan(table, TRUE, &id));
    EXPECT_EQ(id, 7u);
    EXPECT_FALSE(IDScan(table, FALSE, &id));
    EXPECT_EQ(StandinMisuseCount(), recorded);

    // Taking the journal leaves the list; a reset clears it.
    StandinReset();
    // The list kept its entries while the loop emptied the journal, so it is the reset that brings
    // the count to 0.
    EXPECT_EQ(StandinMisuseCount(), 0u);
    EXPECT_FALSE(StandinMisuseAt(0, buffer, sizeof buffer));
}

}  // namespace
