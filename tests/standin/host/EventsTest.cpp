// The Extension Manager (registration, deregistration, firing an event with its
// arguments) and the database hook vector.
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "HostTest.h"

// The host's vector type, as a driver declares it; the host calls the callbacks through
// pointers of exactly these types (a sanitizer checks the match).
typedef struct dbhookvec dbhookvec;

namespace {

// Registers handlers and fills hook slots with functions that record what they receive, then has
// the host call them and compares the records. Event handlers write to gSeen and gOrder, driver
// callbacks to gHookCalls; these outlive a test, so a test that reads them clears them first. The
// functions return different statuses, which lets an assertion tell whose result the host passed
// back. Event arguments travel as a variadic list, so the firing call and the reading handler must
// agree on their order and types.
class Events : public HostTest {};

// What the handlers saw, read from their records the way an extractor does.
struct Seen {
    WORD eid, type;
    STATUS status;
    int small;
    unsigned handle;
    // Only the pointer is kept, so the text must outlive the record; the tests pass string
    // literals or null.
    const char *text;
    unsigned time0, time1;
    const void *pointer;
    int pool, block;
};
std::vector<Seen> gSeen;
std::vector<std::string> gOrder;

// Reads eight arguments whatever the event carries, so a firing that reaches this handler must
// supply all eight, in this order.
STATUS ReadingHandler(EMRECORD *r) {
    va_list ap;
    // Reading from a copy leaves the record's own list at its first argument.
    va_copy(ap, r->Ap);
    Seen s{};
    s.eid = r->EId;
    s.type = r->NotificationType;
    s.status = r->Status;
    // An unsigned argument may be read as int only while its value fits both types, as 0x1FFFF
    // does. The next one, 0x80000001, does not fit an int and is read as unsigned.
    s.small = va_arg(ap, int);
    s.handle = va_arg(ap, unsigned);
    s.text = va_arg(ap, const char *);
    s.time0 = va_arg(ap, unsigned);
    s.time1 = va_arg(ap, unsigned);
    s.pointer = va_arg(ap, const void *);
    s.pool = va_arg(ap, int);
    s.block = va_arg(ap, int);
    va_end(ap);
    gSeen.push_back(s);
    gOrder.push_back("reader");
    return 725;
}

// Usable only while exactly three registrations exist, as in the firing test; with another number
// its own check fails.
STATUS SecondHandler(EMRECORD *) {
    gOrder.push_back("second");
    // Runs without the host's lock held: calling the host from here must not deadlock.
    EXPECT_EQ(StandinRegistrationCount(), 3u);
    return 0x4242;
}

STATUS OtherHandler(EMRECORD *) {
    gOrder.push_back("other");
    return 1;
}

TEST_F(Events, FireEventPassesMixedWidthArgumentsToEachHandlerInOrder) {
    gSeen.clear();
    gOrder.clear();
    HEMREGISTRATION h1 = 0, h2 = 0, h3 = 0;
    ASSERT_EQ(EMRegister(136, EM_REG_AFTER, ReadingHandler, STANDIN_RECURSION_ID, &h1), 0);
    // Registered between the two handlers of event 136, so the count of 2 and the recorded order
    // show that handlers are picked by event id.
    ASSERT_EQ(EMRegister(137, EM_REG_AFTER, OtherHandler, STANDIN_RECURSION_ID, &h2), 0);
    ASSERT_EQ(EMRegister(136, EM_REG_AFTER, SecondHandler, STANDIN_RECURSION_ID, &h3), 0);

    const int pair[2] = {1, 2};
    DWORD called = 99;
    // 0x1FFFF needs more than 16 bits, so a cut to WORD would show up as 0xFFFF in the record.
    const STATUS result = StandinFireEvent(&called, 136, 0, 0x1FFFFu, 0x80000001u, "apps\\a.nsf",
                                           0xAABBCCDDu, 0x11223344u, pair, 0x10u, 3u);
    EXPECT_EQ(called, 2u);
    EXPECT_EQ(result, 0x4242);  // the last handler's status
    EXPECT_EQ(gOrder, (std::vector<std::string>{"reader", "second"}));
    ASSERT_EQ(gSeen.size(), 1u);
    const Seen &s = gSeen[0];
    EXPECT_EQ(s.eid, 136);
    EXPECT_EQ(s.type, 2);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.small, 0x1FFFF);
    EXPECT_EQ(s.handle, 0x80000001u);
    EXPECT_STREQ(s.text, "apps\\a.nsf");
    EXPECT_EQ(s.time0, 0xAABBCCDDu);
    EXPECT_EQ(s.time1, 0x11223344u);
    EXPECT_EQ(s.pointer, pair);
    EXPECT_EQ(s.pool, 0x10);
    EXPECT_EQ(s.block, 3);

    // The status reaches the record; an event nobody registered calls nobody.
    gSeen.clear();
    // The zeros and nulls are needed because ReadingHandler still reads eight arguments. The first
    // null shows that the count of called handlers is optional.
    StandinFireEvent(nullptr, 136, 0x0203, 0u, 0u, nullptr, 0u, 0u, nullptr, 0u, 0u);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].status, 0x0203);
    EXPECT_EQ(StandinFireEvent(&called, 999, 0), 0);
    EXPECT_EQ(called, 0u);
}

TEST_F(Events, RegistrationsAndDeregistrationsAreRecorded) {
    WORD recursion = 0;
    ASSERT_EQ(EMCreateRecursionID(&recursion), 0);
    EXPECT_EQ(recursion, STANDIN_RECURSION_ID);

    // The third registration from here fails, which is the one for event 3. The handles kept below
    // therefore belong to events 1, 2 and 4, and handles[2] is that of event 4.
    StandinFailCall(STANDIN_CALL_EMRegister, 3, 0x0999);
    std::vector<HEMREGISTRATION> handles;
    for (WORD eid : {1, 2, 3, 4}) {
        HEMREGISTRATION h = 0;
        const STATUS s = EMRegister(eid, EM_REG_AFTER, ReadingHandler, recursion, &h);
        EXPECT_EQ(s, eid == 3 ? 0x0999 : 0) << eid;
        if (s == 0) handles.push_back(h);
    }
    ASSERT_EQ(StandinRegistrationCount(), 3u);
    const WORD expectedIds[] = {1, 2, 4};
    for (DWORD i = 0; i < 3; ++i) {
        WORD eid = 0, rid = 0;
        DWORD flags = 0;
        EMHANDLER handler = nullptr;
        HEMREGISTRATION handle = 0;
        ASSERT_TRUE(StandinRegistrationAt(i, &eid, &flags, &handler, &rid, &handle));
        EXPECT_EQ(eid, expectedIds[i]);
        EXPECT_EQ(flags, EM_REG_AFTER);
        EXPECT_EQ(handler, &ReadingHandler);
        EXPECT_EQ(rid, STANDIN_RECURSION_ID);
        EXPECT_EQ(handle, handles[i]);
        EXPECT_NE(handle, 0u);
    }
    // An index equal to the count is refused, and null outputs are accepted with it.
    EXPECT_FALSE(StandinRegistrationAt(3, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_NE(handles[0], handles[1]);

    // The injected failure leaves the registration in place, so the second attempt succeeds and
    // the third finds the handle gone.
    StandinFailCall(STANDIN_CALL_EMDeregister, 1, 0x0998);
    EXPECT_EQ(EMDeregister(handles[1]), 0x0998);
    EXPECT_EQ(EMDeregister(handles[1]), 0);
    EXPECT_EQ(EMDeregister(handles[1]), STANDIN_ERR_BAD_HANDLE);
    EXPECT_EQ(EMDeregister(0), STANDIN_ERR_BAD_HANDLE);
    EXPECT_EQ(EMDeregister(handles[0]), 0);
    EXPECT_EQ(StandinRegistrationCount(), 1u);
    // Only the two successful calls are logged, in the order they were made; the injected failure
    // and the bad handles leave no entry.
    ASSERT_EQ(StandinDeregistrationCount(), 2u);
    EXPECT_EQ(StandinDeregistrationAt(0), handles[1]);
    EXPECT_EQ(StandinDeregistrationAt(1), handles[0]);
    EXPECT_EQ(StandinDeregistrationAt(2), 0u);
}

// A driver's callbacks, recording what the host passed them.
struct HookCall {
    std::string what;
    dbhookvec *vector;
    std::string user;
    void *groups;
    DBHANDLE db;
    NOTEID id;
    NOTEHANDLE note;
    // Wider than the WORD the host passes, so 0xFFFFFFFF can stand for a null flags pointer
    // without matching a real value such as 0xFFFF.
    unsigned flags;
};
std::vector<HookCall> gHookCalls;

STATUS DriverNoteOpen(dbhookvec *vec, const char *user, void *groups, DBHANDLE db, NOTEID id,
                      NOTEHANDLE note, WORD flags) {
    gHookCalls.push_back({"open", vec, user, groups, db, id, note, flags});
    return 0x11;
}
STATUS DriverNoteUpdate(dbhookvec *vec, const char *user, void *groups, DBHANDLE db, NOTEID id,
                        NOTEHANDLE note, WORD *flags) {
    gHookCalls.push_back({"update", vec, user, groups, db, id, note, flags ? *flags : 0xFFFFFFFFu});
    return 0x12;
}
STATUS DriverTerm(dbhookvec *vec) {
    gHookCalls.push_back({"term", vec, "", nullptr, 0, 0, 0, 0});
    return 0x13;
}
STATUS DriverStamp(dbhookvec *vec, const char *, void *, DWORD, DWORD, const char *, WORD, void *,
                   WORD) {
    gHookCalls.push_back({"stamp", vec, "", nullptr, 0, 0, 0, 0});
    return 0x14;
}

TEST_F(Events, HookVectorCallsOnlyMembersTheDriverFilled) {
    gHookCalls.clear();
    // This is the host's live vector, not a copy: slots written through it take effect in the
    // calls below, and it shows the restored sentinels after the reset.
    void **vec = StandinHookVector();
    for (int i = 0; i < STANDIN_HOOK_VECTOR_MEMBERS; ++i) {
        EXPECT_EQ(vec[i], StandinHookSentinel(i));
        // Comparing with each earlier slot proves the sentinels distinct, so a slot still holding
        // its own can be recognised as unfilled.
        for (int j = 0; j < i; ++j) EXPECT_NE(StandinHookSentinel(i), StandinHookSentinel(j));
    }
    // With the sentinels still in place the host calls nothing and returns 0.
    EXPECT_EQ(StandinCallNoteOpen("u", 1, 2, 3, 4), 0);
    EXPECT_EQ(StandinCallTerm(), 0);
    EXPECT_TRUE(gHookCalls.empty());

    // The slot number decides which call reaches a callback: 2 is term, 3 note open, 4 note update
    // and 5 stamp.
    vec[2] = reinterpret_cast<void *>(&DriverTerm);
    vec[3] = reinterpret_cast<void *>(&DriverNoteOpen);
    vec[4] = reinterpret_cast<void *>(&DriverNoteUpdate);
    vec[5] = reinterpret_cast<void *>(&DriverStamp);
    WORD updateFlags = 0x8000;
    EXPECT_EQ(StandinCallNoteOpen("Reader", 0x01000001, 0x8f6, 0x02000001, 0xFFFF), 0x11);
    // Update takes its flags by pointer where open takes them by value, so it is called once with
    // a value and once with null.
    EXPECT_EQ(StandinCallNoteUpdate("Writer", 5, 6, 7, &updateFlags), 0x12);
    EXPECT_EQ(StandinCallNoteUpdate("Writer", 5, 6, 7, nullptr), 0x12);
    EXPECT_EQ(StandinCallTerm(), 0x13);
    EXPECT_EQ(StandinCallDbStampNotes(), 0x14);
    ASSERT_EQ(gHookCalls.size(), 5u);
    const HookCall &open = gHookCalls[0];
    EXPECT_EQ(static_cast<void *>(open.vector), static_cast<void *>(vec));
    EXPECT_EQ(open.user, "Reader");
    EXPECT_EQ(open.groups, nullptr);
    EXPECT_EQ(open.db, 0x01000001u);
    EXPECT_EQ(open.id, 0x8f6u);
    EXPECT_EQ(open.note, 0x02000001u);
    EXPECT_EQ(open.flags, 0xFFFFu);
    EXPECT_EQ(gHookCalls[1].flags, 0x8000u);
    EXPECT_EQ(gHookCalls[2].flags, 0xFFFFFFFFu);
    EXPECT_EQ(gHookCalls[3].what, "term");
    EXPECT_EQ(gHookCalls[4].what, "stamp");

    StandinReset();
    for (int i = 0; i < STANDIN_HOOK_VECTOR_MEMBERS; ++i) EXPECT_EQ(vec[i], StandinHookSentinel(i));
    EXPECT_EQ(StandinHookSentinel(STANDIN_HOOK_VECTOR_MEMBERS), nullptr);
}

}  // namespace
