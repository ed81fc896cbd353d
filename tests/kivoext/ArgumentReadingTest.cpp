// The layer every extractor reads through, against the stand-in host: argument kinds read
// from a copy of the record's list, the database and note lookups, and the field kinds.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "AllocationControl.h"
#include "ArgumentReader.h"
#include "EventFields.h"
#include "EventRecord.h"
#include "HostLookups.h"
#include "NoHostMisuse.h"
#include "standin.h"

namespace {

std::string Fields(CEventParams &params) {
    const std::string header = "[[event:1]];";
    const size_t length = params.getLength();
    const std::string text(params.close(), length);
    EXPECT_EQ(text.rfind(header, 0), 0u);
    return text.substr(header.size());
}

class ArgumentReadingTest : public ::testing::Test {
protected:
    void SetUp() override { StandinReset(); }
    void TearDown() override {
        ExpectNoHostMisuse();
        StandinReset();
    }
};

TEST_F(ArgumentReadingTest, KindsKeepTheBitsTheyDefine) {
    int pointed = 0;
    WithRecord(
        [&](EMRECORD *record) {
            ArgumentReader args(record);
            CEventParams params(1);
            AddIntegerField(params, args.value16());  // bit 16 and bit 0
            AddIntegerField(params, args.value16());  // low 16 bits all set
            AddIntegerField(params, args.value32());  // top bit set
            AddIntegerField(params, args.databaseHandle());
            args.skip();
            AddFlagField(params, args.flagValue());
            AddFlagField(params, args.flagValue());
            AddSafeTextField(params, args.text());
            AddSafeTextField(params, args.text());
            EXPECT_EQ(args.pointer(), &pointed);
            args.skipPointer();
            AddIntegerField(params, args.noteHandle());
            EXPECT_EQ(Fields(params), "1,65535,-1,42,true,false,,text,7");
        },
        1, 0, 0x10001u, 0xFFFFFFFFu, 0xFFFFFFFFu, 42u, 99u, 0x80000000u, 0u,
        static_cast<const char *>(nullptr), "text", static_cast<void *>(&pointed),
        static_cast<void *>(&pointed), 7u);
}

// Kinds made of two positions take them in the host's order on every compiler.
TEST_F(ArgumentReadingTest, TwoPositionKindsReadTheirFirstPositionFirst) {
    WithRecord(
        [](EMRECORD *record) {
            ArgumentReader args(record);
            const TIMEDATE time = args.timeDate();
            EXPECT_EQ(time.Innards[0], 0x11111111u);
            EXPECT_EQ(time.Innards[1], 0x22222222u);
            const BLOCKID item = args.itemBlockId();
            EXPECT_EQ(item.pool, 0x80000007u);
            EXPECT_EQ(item.block, 3u);  // bits above 15 dropped
            args.skip();
            EXPECT_EQ(args.value32(), 44u);
        },
        1, 0, 0x11111111u, 0x22222222u, 0x80000007u, 0x10003u, 33u, 44u);
}

TEST_F(ArgumentReadingTest, ReadersWorkOnTheirOwnCopyOfTheList) {
    WithRecord(
        [](EMRECORD *record) {
            {
                ArgumentReader first(record);
                EXPECT_EQ(first.value32(), 11u);
                EXPECT_EQ(first.value32(), 22u);
            }
            ArgumentReader second(record);
            EXPECT_EQ(second.value32(), 11u);
            EXPECT_EQ(va_arg(record->Ap, unsigned), 11u);
        },
        1, 0, 11u, 22u);
}

TEST_F(ArgumentReadingTest, DatabaseLookupsTestHandlesAndStatuses) {
    const DBHANDLE db = StandinAddDatabase("apps\\orders.nsf", "CN=Admin/O=Org");
    const DBHANDLE noUser = StandinAddDatabase("a.nsf", "CN=A");
    StandinSetDatabaseFailures(noUser, 0, 0x0300);
    const DBHANDLE noPath = StandinAddDatabase("b.nsf", "CN=B");
    StandinSetDatabaseFailures(noPath, 0x0301, 0);

    LookedUpDatabase found;
    ASSERT_TRUE(LookUpDatabase(db, found));
    EXPECT_STREQ(found.path, "apps\\orders.nsf");
    EXPECT_STREQ(found.user, "CN=Admin/O=Org");

    LookedUpDatabase other;
    EXPECT_FALSE(LookUpDatabase(0, other));
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFDbPathGet), 1u);  // a zero handle asks nothing
    EXPECT_FALSE(LookUpPathAndUser(0, other));                   // this one passes it on
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFDbPathGet), 2u);
    EXPECT_FALSE(LookUpDatabase(noUser, other));
    EXPECT_FALSE(LookUpDatabase(noPath, other));
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFDbUserNameGet), 2u);  // none after a failed path

    DatabasePath second;
    EXPECT_FALSE(LookUpSecondPath(0, second));
    EXPECT_FALSE(LookUpSecondPath(noPath, second));
    ASSERT_TRUE(LookUpSecondPath(noUser, second));
    EXPECT_STREQ(second.path, "a.nsf");
    ASSERT_TRUE(LookUpOptionalSecondPath(0, second));
    EXPECT_STREQ(second.path, "");
    EXPECT_FALSE(LookUpOptionalSecondPath(noPath, second));
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFDbUserNameGet), 2u);  // second paths ask no user
}

TEST_F(ArgumentReadingTest, NoteLookupsGiveZeroForWhatTheHostDoesNotFill) {
    const DBHANDLE db = StandinAddDatabase("a.nsf", "CN=A");
    const NOTEHANDLE note = StandinAddNote(db, 0x80000010u);
    EXPECT_EQ(NoteDatabase(note), db);
    EXPECT_EQ(NoteId(note), 0x80000010u);
    EXPECT_EQ(NoteDatabase(note + 1000), 0u);
    EXPECT_EQ(NoteId(0), 0u);

    CEventParams params(1);
    AddIntegerField(params, NoteId(note));
    EXPECT_EQ(Fields(params), "-2147483632");
}

TEST_F(ArgumentReadingTest, TextListIsOneFieldOfEntriesEachCutToItsBuffer) {
    const NOTEHANDLE note = StandinAddNote(StandinAddDatabase("a.nsf", "CN=A"), 1);
    StandinAddTextListEntry(note, "SendTo", "a");
    StandinAddTextListEntry(note, "SendTo", "b,c");
    StandinAddTextListEntry(note, "SendTo", std::string(300, 'x').c_str());
    StandinSetTextList(note, "CopyTo");
    StandinAddTextListEntry(note, "Single", "only");

    CEventParams params(1);
    AddTextListField(params, note, "SendTo");
    AddTextListField(params, note, "CopyTo");
    AddTextListField(params, note, "Missing");
    AddTextListField(params, note, "Single");
    EXPECT_EQ(Fields(params), "a**b,c**" + std::string(255, 'x') + ",,,only");
}

// A list of `count` zeros.
bool MakeZeroList(IntList &list, size_t count) {
    if (!list.allocate(count)) return false;
    list.zeroFrom(0);
    return true;
}

TEST_F(ArgumentReadingTest, IdListIsSignedDecimalsJoinedByColons) {
    IntList ids;
    ASSERT_TRUE(MakeZeroList(ids, 4));
    ids.set(0, 1234);
    ids.set(1, static_cast<int32_t>(0xFFFFFFFEu));
    ids.set(3, 2010);
    ids.set(4, 99);  // past the end: ignored
    IntList none;
    ASSERT_TRUE(MakeZeroList(none, 0));

    CEventParams params(1);
    AddTextField(params, "path");
    AddIdListField(params, ids);
    AddIdListField(params, none);
    AddTextField(params, "user");
    EXPECT_EQ(Fields(params), "path,1234:-2:0:2010,,user");
}

TEST_F(ArgumentReadingTest, NoteIdsFillAListSizedFromTheReportedCount) {
    const NOTEID ids[] = {11, 12, 13};
    const DHANDLE table = StandinAddIdTable(ids, 3);
    StandinSetIdTableReportedCount(table, 2);
    IntList list;
    ASSERT_TRUE(LookUpNoteIds(table, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.data()[1], 12);
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_IDScan), 2u);  // the surplus is not asked for

    // More IDs than any deliverable message could hold: refused before any memory or scan.
    StandinSetIdTableReportedCount(table, 32769);
    AllocationCounter allocations;
    EXPECT_FALSE(LookUpNoteIds(table, list));
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(StandinCallCount(STANDIN_CALL_IDScan), 2u);
    StandinSetIdTableReportedCount(table, 32768);
    ASSERT_TRUE(LookUpNoteIds(table, list));
    EXPECT_EQ(list.size(), 32768u);
    EXPECT_EQ(list.data()[3], 0);
}

TEST_F(ArgumentReadingTest, PointedValuesAreReadWhereverTheHostKeepsThem) {
    unsigned char bytes[1 + 4 * sizeof(DWORD)] = {};
    const DWORD words[4] = {1, 0xFFFFFFFFu, 3, 0x80000000u};
    memcpy(bytes + 1, words, sizeof words);  // not aligned for a DWORD
    CEventParams params(1);
    AddUnidWords(params, bytes + 1);
    AddPairFields(params, nullptr);
    AddPointedValue(params, bytes + 1);
    EXPECT_EQ(Fields(params), "1,-1,3,-2147483648,0,0,1");
}

TEST_F(ArgumentReadingTest, IdListWithoutMemoryIsEmptyAndSaysSo) {
    IntList ids;
    AllocationCounter allocations;
    KivoFailAllocation(1);
    EXPECT_FALSE(ids.allocate(3));
    EXPECT_EQ(ids.size(), 0u);
}

}  // namespace
