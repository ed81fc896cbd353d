// Console output compiled in from common/, as the stand-in host's console receives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleOut.h"
#include "HostJournal.h"
#include "standin.h"

class ConsoleOutTest : public ::testing::Test {
protected:
    void SetUp() override { StandinReset(); }
};

TEST_F(ConsoleOutTest, WritesOneFormattedLine) {
    ConsoleOut("[Quorlan:] %s %d", "kivo", -3);
    // A "%" in an argument reaches the console as it is, never as the host's format.
    ConsoleOut("%s", "100% done %s");
    EXPECT_EQ(TakeHostJournal().console,
              (std::vector<std::string>{"[Quorlan:] kivo -3", "100% done %s"}));
}

TEST_F(ConsoleOutTest, DebugOutPrefixesTheLine) {
    DebugOut("%s", "abc");
    EXPECT_EQ(TakeHostJournal().console, std::vector<std::string>{"[DEBUG]  abc"});
}

TEST_F(ConsoleOutTest, ALongLineIsCutAt255Characters) {
    const std::string text(300, 'c');
    ConsoleOut("%s", text.c_str());
    DebugOut("%s", text.c_str());
    EXPECT_EQ(
        TakeHostJournal().console,
        (std::vector<std::string>{std::string(255, 'c'), "[DEBUG]  " + std::string(255, 'c')}));
}
