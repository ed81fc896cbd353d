// The events that report one database, their first argument (1, 2, 7, 59, 144): its path and
// its user, or nothing when the handle is 0 or a lookup fails.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "EmBridgeTest.h"

namespace {

// Crosses five event ids with one table of databases. Each test starts the add-in, calls the row's
// arrange for a handle, fires the event and compares the whole queue with one expected message or
// with none. The arranging waits for the test body because the fixture's SetUp resets the host
// first.
struct DatabaseCase {
    const char *name;
    // Makes the database the event names; returns its handle.
    DBHANDLE (*arrange)();
    bool sent;
    std::string fields;
};

// Both strings stand before kCases because its last row joins them during initialisation, which
// runs in order of definition within a file.
const std::string kLongPath(255, 'p');
const std::string kLongUser(255, 'u');

DBHANDLE Orders() {
    return StandinAddDatabase("apps\\orders.nsf", "CN=Admin/O=Org");
}

const DatabaseCase kCases[] = {
    {"Found", Orders, true, "apps\\orders.nsf,CN=Admin/O=Org"},
    {"ZeroHandle",
     [] {
         // A database exists all the same, so the empty queue is due to the zero handle and not to
         // an empty host.
         Orders();
         return DBHANDLE{0};
     },
     false, ""},
    {"UnknownHandle", [] { return Orders() + 1000; }, false, ""},
    {"PathFails",
     [] {
         DBHANDLE db = Orders();
         StandinSetDatabaseFailures(db, 0x0200, 0);
         return db;
     },
     false, ""},
    {"UserFails",
     [] {
         DBHANDLE db = Orders();
         // Here the path lookup is left working: a path without its user must not go out as half a
         // message.
         StandinSetDatabaseFailures(db, 0, 0x0201);
         return db;
     },
     false, ""},
    {"CommaInPathIsSentUnchanged", [] { return StandinAddDatabase("a,b]];**:c.nsf", "CN=A/O=B"); },
     true, "a,b]];**:c.nsf,CN=A/O=B"},
    {"NoUserGivesAnEmptyLastField", [] { return StandinAddDatabase("mail\\x.nsf", nullptr); }, true,
     "mail\\x.nsf,"},
    {"LongestPathAndUser", [] { return StandinAddDatabase(kLongPath.c_str(), kLongUser.c_str()); },
     true, kLongPath + "," + kLongUser},
};

void PrintTo(const DatabaseCase &c, std::ostream *os) {
    *os << c.name;
}

class DatabaseEventsTest
    : public EmBridgeTest,
      public ::testing::WithParamInterface<std::tuple<unsigned, DatabaseCase>> {};

TEST_P(DatabaseEventsTest, SendsPathThenUserOfTheFirstArgument) {
    start();
    const unsigned eventId = std::get<0>(GetParam());
    const DatabaseCase &c = std::get<1>(GetParam());
    const DBHANDLE db = c.arrange();

    // Arguments after the first are not read; passing some shows they change nothing.
    EXPECT_EQ(FireEvent(nullptr, eventId, 0, db, 7u, "ignored"), 725);

    std::vector<std::string> expected;
    // With sent false the vector stays empty, so the comparison also catches a message too many.
    if (c.sent) expected.push_back(EventMessage(eventId, c.fields));
    EXPECT_EQ(TakeMessages(), expected);
    if (db == 0) {
        // Handle 0 has to be turned away before the host is asked for a path, not after a failed
        // lookup.
        EXPECT_EQ(StandinCallCount(STANDIN_CALL_NSFDbPathGet), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, DatabaseEventsTest,
    ::testing::Combine(::testing::Values(1u, 2u, 7u, 59u, 144u), ::testing::ValuesIn(kCases)),
    [](const ::testing::TestParamInfo<std::tuple<unsigned, DatabaseCase>> &info) {
        // GoogleTest needs unique names made of letters, digits and underscores, such as
        // Event59_PathFails.
        return "Event" + std::to_string(std::get<0>(info.param)) + "_" +
               std::get<1>(info.param).name;
    });

}  // namespace
