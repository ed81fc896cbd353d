// Every text the add-in reads from the host ends inside its own buffer, whatever length
// the host reports: for texts that fill their buffers, a host that overstates what it
// wrote changes nothing that is sent (and under AddressSanitizer, nothing is read or
// written past a buffer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmBridgeTest.h"

namespace {

class HostLengthsTest : public EmBridgeTest, public ::testing::WithParamInterface<WORD> {
protected:
    void SetUp() override {
        EmBridgeTest::SetUp();
        start();
        db_ = StandinAddDatabase("apps\\orders.nsf", "CN=Admin/O=Org");
        backup_ = StandinAddDatabase("backup.nsf", "CN=Backup");
        note_ = StandinAddNote(db_, 2310);
        StandinSetTimeText(1, 2, std::string(90, 't').c_str());
        StandinSetItemAtBlock(note_, 7, 3, std::string(40, 'n').c_str());
        StandinSetTextItem(note_, "From", std::string(300, 'f').c_str());
        StandinAddTextListEntry(note_, "SendTo", std::string(300, 's').c_str());
        StandinAddTextListEntry(note_, "SendTo", std::string(256, 'b').c_str());
        StandinSetTextList(note_, "CopyTo");
    }
    DBHANDLE db_ = 0, backup_ = 0;
    NOTEHANDLE note_ = 0;
};

TEST_P(HostLengthsTest, TextsAreCutToTheirBuffers) {
    StandinOverstateLengths(GetParam());
    EXPECT_EQ(FireEvent(nullptr, 136, 0, db_, backup_, 1u, 2u, 0u), 725);
    EXPECT_EQ(FireEvent(nullptr, 130, 0, note_, 7u, 3u), 725);
    EXPECT_EQ(FireEvent(nullptr, 83, 0, note_, 0u, 1u), 725);
    const std::string user = "CN=Admin/O=Org";
    EXPECT_EQ(
        TakeMessages(),
        (std::vector<std::string>{
            EventMessage(136, "apps\\orders.nsf,backup.nsf," + std::string(80, 't') + ",0," + user),
            EventMessage(130, "apps\\orders.nsf,2310," + std::string(32, 'n') + "," + user),
            EventMessage(83, std::string(258, 'f') + "," + std::string(255, 's') + "**" +
                                 std::string(255, 'b') + ",,1"),
        }));
}

// As the host promises, then overstated by one byte, by a whole buffer, and as far as a
// WORD goes.
INSTANTIATE_TEST_SUITE_P(Overstated, HostLengthsTest, ::testing::Values(0, 1, 300, 0xFFFF));

}  // namespace
