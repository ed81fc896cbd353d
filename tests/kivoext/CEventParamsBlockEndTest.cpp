// The builder's in-place writes at the end of a heap block, which is exactly as large as its
// capacity, so AddressSanitizer reports any byte written past it: every kind of field, with
// each separator, at every room from none to more than a whole buffer, against the line the
// rules give.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "AllocationControl.h"
#include "CEventParams.h"

namespace {

struct FieldCase {
    const char *name;
    std::function<void(CEventParams &)> add;
    // What the field adds to a line that already has fields.
    std::string expected;
};

char gPathBuffer[256] = "apps\\orders.nsf";
char gItemBuffer[33] = "$FILE";
char gFullBuffer[16] = "fifteen bytes!!";

const FieldCase kFields[] = {
    {"Integer", [](CEventParams &p) { p.addIntParam(-2147483647 - 1); }, ",-2147483648"},
    {"Text", [](CEventParams &p) { p.addStringParam("abc", false); }, ",abc"},
    {"EmptyText", [](CEventParams &p) { p.addStringParam("", false); }, ","},
    {"Continuation", [](CEventParams &p) { p.addStringParam("abc", true); }, "**abc"},
    {"PathBuffer", [](CEventParams &p) { p.addBufferStringParam(gPathBuffer); },
     ",apps\\orders.nsf"},
    {"ItemBufferContinued", [](CEventParams &p) { p.addBufferStringParam(gItemBuffer, true); },
     "**$FILE"},
    {"FullSmallBuffer", [](CEventParams &p) { p.addBufferStringParam(gFullBuffer); },
     ",fifteen bytes!!"},
    {"IntegerList",
     [](CEventParams &p) {
         const int32_t ids[] = {1234, -1, 7};
         p.addIntVector(ids, 3, ":");
     },
     ",1234:-1:7"},
};

class BlockEndTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BlockEndTest, EveryRoomBeforeTheEndOfAHeapBlock) {
    const std::string header = "[[event:2]];";
    // Past the builder's own storage: a heap block of twice its size.
    const std::string first(CEventParams::kInlineCapacity + 100, 'f');
    const size_t blockSize = 2 * CEventParams::kInlineCapacity;
    for (size_t room = 0; room <= 300; ++room) {
        SCOPED_TRACE("room of " + std::to_string(room));
        CEventParams params(2);
        params.addStringParam(first.c_str(), false);
        ASSERT_EQ(params.getCapacity(), blockSize);
        const std::string pad(blockSize - 1 - room - params.getLength() - 1, 'p');
        params.addStringParam(pad.c_str(), false);
        ASSERT_EQ(params.getCapacity() - 1 - params.getLength(), room);

        AllocationCounter allocations;
        GetParam().add(params);
        const std::string expected = header + first + "," + pad + GetParam().expected;
        const bool fits = GetParam().expected.size() <= room;
        EXPECT_EQ(allocations.count(), fits ? 0u : 1u);
        EXPECT_EQ(params.getCapacity() > blockSize, !fits);
        ASSERT_EQ(params.getLength(), expected.size());
        EXPECT_EQ(std::string(params.close()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, BlockEndTest, ::testing::ValuesIn(kFields),
                         [](const ::testing::TestParamInfo<FieldCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
