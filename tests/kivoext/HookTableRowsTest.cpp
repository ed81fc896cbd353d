// The hook table's one list of rows against the stand-in host's own list of the operations
// it reports and their arguments: an event added to the table without the host's argument
// list (or the other way round) could not be fired by the stand-in server or the fuzzer.
#include <gtest/gtest.h>

#include "HookTableEventIds.h"
#include "HostArgumentLists.h"

namespace {

TEST(HookTableRowsTest, TheStandInHostHasTheArgumentListOfEveryRowInTableOrder) {
    ASSERT_EQ(standin::kHostArgumentListCount, kHookTableRowCount);
    for (size_t i = 0; i < kHookTableRowCount; ++i) {
        EXPECT_EQ(standin::kHostArgumentLists[i].eventId, kHookTableEventIds[i]) << "row " << i;
    }
}

}  // namespace
