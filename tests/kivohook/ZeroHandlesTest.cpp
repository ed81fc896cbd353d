// Zero handles never reach the host: a note open or update with a zero note or database
// handle returns before it asks for the path. The stand-in fails a path lookup of handle 0
// too, so only the host's call counts tell a refusal from a call the real host would get.
#include <map>
#include <string>

#include "DbHookTest.h"
#include "HostCallCounts.h"

namespace {

enum class Hook { Open, Update };

struct ZeroHandleCase {
    const char *name;
    Hook hook;
    bool zeroDatabase;
    bool zeroNote;
    std::map<StandinCall, DWORD> calls;  // every host call the notification makes
};

void PrintTo(const ZeroHandleCase &c, std::ostream *os) {
    *os << c.name;
}

const std::map<StandinCall, DWORD> kNoCall = {};
// Both handles given: the path, then the delivery.
const std::map<StandinCall, DWORD> kSent = {{STANDIN_CALL_NSFDbPathGet, 1},
                                            {STANDIN_CALL_MQOpen, 1},
                                            {STANDIN_CALL_MQPut, 1},
                                            {STANDIN_CALL_MQClose, 1}};

const ZeroHandleCase kCases[] = {
    {"OpenZeroDatabase", Hook::Open, true, false, kNoCall},
    {"OpenZeroNote", Hook::Open, false, true, kNoCall},
    {"OpenBothZero", Hook::Open, true, true, kNoCall},
    {"OpenBothGiven", Hook::Open, false, false, kSent},
    {"UpdateZeroDatabase", Hook::Update, true, false, kNoCall},
    {"UpdateZeroNote", Hook::Update, false, true, kNoCall},
    {"UpdateBothZero", Hook::Update, true, true, kNoCall},
    {"UpdateBothGiven", Hook::Update, false, false, kSent},
};

class ZeroHandlesTest : public DbHookTest, public ::testing::WithParamInterface<ZeroHandleCase> {};

TEST_P(ZeroHandlesTest, NeverReachTheHost) {
    install();
    const ZeroHandleCase &c = GetParam();
    const DBHANDLE db = StandinAddDatabase("apps/orders.nsf", "CN=Owner/O=Org");
    const NOTEHANDLE note = StandinAddNote(db, 0x8f6);
    const DBHANDLE hDb = c.zeroDatabase ? 0 : db;
    const NOTEHANDLE hNote = c.zeroNote ? 0 : note;

    const HostCallCounts before;
    WORD flags = 3;
    const STATUS status = c.hook == Hook::Open
                              ? StandinCallNoteOpen("Reader", hDb, 0x8f6, hNote, flags)
                              : StandinCallNoteUpdate("Reader", hDb, 0x8f6, hNote, &flags);
    EXPECT_EQ(status, NOERROR);
    EXPECT_EQ(HostCallCounts().since(before), c.calls);
    EXPECT_EQ(TakeHostJournal().messages.size(), c.calls.empty() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Notifications, ZeroHandlesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ZeroHandleCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
