// The event message builder on its own: the text it builds from each series of field
// operations, its growth, and what a failed allocation leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "AllocationControl.h"
#include "CEventParams.h"

namespace {

std::string Text(CEventParams &params) {
    const size_t length = params.getLength();
    const char *text = params.close();
    return text == nullptr ? std::string("(null)") : std::string(text, length);
}

struct BuildCase {
    const char *name;
    WORD eventId;
    std::function<void(CEventParams &)> build;
    std::string expected;
};

const std::vector<int32_t> kThree = {12, 7, 300};

const BuildCase kBuildCases[] = {
    {"NothingAppended", 69, [](CEventParams &) {}, "[[event:69]];"},
    {"HighestEventId", 65535, [](CEventParams &) {}, "[[event:65535]];"},
    {"NegativeFirstInteger", 1, [](CEventParams &p) { p.addIntParam(-1); }, "[[event:1]];-1"},
    {"IntegerExtremes", 1,
     [](CEventParams &p) {
         p.addIntParam(INT32_MIN);
         p.addIntParam(INT32_MAX);
         p.addIntParam(0);
         p.addIntParam(static_cast<int32_t>(UINT32_C(0x80000001)));
     },
     "[[event:1]];-2147483648,2147483647,0,-2147483647"},
    {"NullTextAddsNoField", 2,
     [](CEventParams &p) {
         p.addStringParam("a", false);
         p.addStringParam(nullptr, false);
         p.addStringParam(nullptr, true);
         p.addStringParam("b", false);
     },
     "[[event:2]];a,b"},
    {"NullTextFirstLeavesNextFieldFirst", 2,
     [](CEventParams &p) {
         p.addStringParam(nullptr, false);
         p.addIntParam(5);
     },
     "[[event:2]];5"},
    {"EmptyTextIsAnEmptyField", 2,
     [](CEventParams &p) {
         p.addStringParam("a", false);
         p.addStringParam("", false);
     },
     "[[event:2]];a,"},
    {"ListContinuationAsFirstField", 83, [](CEventParams &p) { p.addStringParam("x", true); },
     "[[event:83]];**x"},
    {"TextList", 83,
     [](CEventParams &p) {
         p.addStringParam("from", false);
         p.addStringParam("a", false);
         p.addStringParam("b", true);
         p.addStringParam("c", true);
         p.addIntParam(0);
     },
     "[[event:83]];from,a**b**c,0"},
    {"SeparatorsInsideTextsAreKept", 2,
     [](CEventParams &p) { p.addStringParam("a,b**c:d]]", false); }, "[[event:2]];a,b**c:d]]"},
    {"IntegerListAfterAField", 24,
     [](CEventParams &p) {
         p.addStringParam("db", false);
         p.addIntVector(kThree.data(), kThree.size(), ":");
     },
     "[[event:24]];db,12:7:300"},
    {"EmptyIntegerListAfterAField", 24,
     [](CEventParams &p) {
         p.addStringParam("db", false);
         p.addIntVector(nullptr, 0, ":");
         p.addStringParam("user", false);
     },
     "[[event:24]];db,,user"},
    {"EmptyIntegerListFirst", 24,
     [](CEventParams &p) {
         p.addIntVector(nullptr, 0, ":");
         p.addStringParam("user", false);
     },
     "[[event:24]];,user"},
    {"IntegerListNegativesAndLongSeparator", 24,
     [](CEventParams &p) {
         const int32_t values[] = {-1, INT32_MIN, 0};
         p.addIntVector(values, 3, "--");
     },
     "[[event:24]];-1---2147483648--0"},
    {"OneValueHasNoSeparator", 24,
     [](CEventParams &p) {
         const int32_t value = 1234;
         p.addIntVector(&value, 1, ":");
     },
     "[[event:24]];1234"},
    {"ClosedBuilderAppendsNothing", 2,
     [](CEventParams &p) {
         p.addStringParam("kept", false);
         p.close();
         p.addStringParam("lost", false);
         p.addStringParam("lost", true);
         p.addIntParam(1);
         p.addIntVector(kThree.data(), kThree.size(), ":");
     },
     "[[event:2]];kept"},
};

void PrintTo(const BuildCase &c, std::ostream *os) {
    *os << c.name;
}

class BuildTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildTest, BuildsTheExpectedLine) {
    CEventParams params(GetParam().eventId);
    GetParam().build(params);
    EXPECT_EQ(Text(params), GetParam().expected);
    EXPECT_FALSE(params.isIncomplete());
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildTest, ::testing::ValuesIn(kBuildCases),
                         [](const ::testing::TestParamInfo<BuildCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(CEventParamsTest, IntegerListMatchesAppendingValueByValueWithOneGrowth) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    // Up to about 60 000 bytes: as long as one message carries.
    for (size_t count : {size_t{2}, size_t{1000}, size_t{5000}}) {
        std::vector<int32_t> values(count);
        for (int32_t &v : values) v = any(random);
        // Each digit count and sign at its edges, which uniform values almost never hit.
        std::vector<int32_t> edges = {INT32_MIN, INT32_MAX, 0, -1};
        for (int64_t p = 10; p <= 1000000000; p *= 10) {
            for (int64_t v : {p - 1, p, -(p - 1), -p}) edges.push_back(static_cast<int32_t>(v));
        }
        for (size_t i = 0; i < edges.size() && i < count; ++i) values[i] = edges[i];

        std::string expected = "[[event:24]];first,";
        char number[16];
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) expected += ":";
            std::snprintf(number, sizeof number, "%d", values[i]);
            expected += number;
        }

        CEventParams params(24);
        params.addStringParam("first", false);
        AllocationCounter allocations;
        params.addIntVector(values.data(), values.size(), ":");
        const bool grows = expected.size() + 1 > CEventParams::kInlineCapacity;
        EXPECT_EQ(allocations.count(), grows ? 1u : 0u) << count << " values";
        ASSERT_LE(expected.size(), kMaxQueueMessageLength);
        EXPECT_EQ(params.getCapacity(),
                  grows ? std::min(std::max<size_t>(expected.size() + 256,
                                                    2 * CEventParams::kInlineCapacity),
                                   kMaxQueueMessageLength + 1)
                        : CEventParams::kInlineCapacity);
        EXPECT_EQ(Text(params), expected);
    }
}

// Past its own storage the text grows to the needed length plus 256 bytes, or to twice the
// block, whichever is more: a long list is copied a bounded number of times per byte. No
// block is larger than one message and its terminator.
TEST(CEventParamsTest, GrowsPastItsOwnStorageToAtLeastTwiceTheBlock) {
    AllocationCounter allocations;
    CEventParams params(2);
    EXPECT_EQ(params.getCapacity(), 1024u);
    const std::string text(1000, 'x');
    params.addStringParam(text.c_str(), false);
    EXPECT_EQ(allocations.count(), 0u);
    params.addStringParam(text.c_str(), true);  // 2014 bytes: needed + 256
    EXPECT_EQ(params.getCapacity(), 2014u + 256u);
    params.addStringParam(text.c_str(), true);  // 3016 bytes: twice the block
    EXPECT_EQ(params.getCapacity(), 2u * (2014u + 256u));
    EXPECT_EQ(allocations.count(), 2u);
    EXPECT_EQ(params.getLength(), 12u + 3000u + 4u);
    std::string expected = "[[event:2]];" + text + "**" + text + "**" + text;
    // 4540, 9080, 18160, 36320, then one message and its terminator, not 72640.
    while (expected.size() + 1002 <= kMaxQueueMessageLength) {
        params.addStringParam(text.c_str(), true);
        expected += "**" + text;
    }
    EXPECT_EQ(params.getCapacity(), kMaxQueueMessageLength + 1);
    EXPECT_EQ(allocations.count(), 6u);
    EXPECT_FALSE(params.isIncomplete());
    EXPECT_EQ(Text(params), expected);
}

// A text exactly as long as the storage it is in allows (its terminator in the storage's last
// byte) stays there; one byte more moves it to a larger block. Both edges: the builder's own
// storage, and a heap block it has grown to.
TEST(CEventParamsTest, TextThatExactlyFillsItsStorageKeepsItsTerminatorInside) {
    const std::string header = "[[event:2]];";
    for (const bool onTheHeap : {false, true}) {
        for (const int pastFull : {-1, 0, 1}) {
            SCOPED_TRACE(std::string(onTheHeap ? "heap block" : "own storage") + ", " +
                         std::to_string(pastFull) + " byte(s) past full");
            CEventParams params(2);
            std::string expected = header;
            if (onTheHeap) {
                const std::string first(CEventParams::kInlineCapacity, 'g');
                params.addStringParam(first.c_str(), false);
                expected += first;
            }
            const size_t storage = params.getCapacity();
            if (onTheHeap) {
                ASSERT_GT(storage, CEventParams::kInlineCapacity);
            } else {
                ASSERT_EQ(storage, CEventParams::kInlineCapacity);
            }
            // A list continuation adds "**" before its text, a first field nothing.
            const size_t joinLength = onTheHeap ? 2 : 0;
            const size_t fullLength = storage - 1;  // the terminator takes the last byte
            const std::string piece(fullLength + pastFull - expected.size() - joinLength, 'x');
            AllocationCounter allocations;
            params.addStringParam(piece.c_str(), onTheHeap);
            expected += (onTheHeap ? "**" : "") + piece;

            ASSERT_FALSE(params.isIncomplete());
            EXPECT_EQ(params.getLength(), fullLength + pastFull);
            EXPECT_LT(params.getLength(), params.getCapacity());
            if (pastFull <= 0) {
                EXPECT_EQ(params.getCapacity(), storage);
                EXPECT_EQ(allocations.count(), 0u);
            } else {
                EXPECT_GT(params.getCapacity(), storage);
                EXPECT_EQ(allocations.count(), 1u);
            }
            const char *text = params.close();
            EXPECT_EQ(std::string(text), expected);
            EXPECT_EQ(text[params.getLength()], '\0');
        }
    }
}

// A message that fits the builder's own storage needs no memory: no failed allocation can
// cost it a piece.
TEST(CEventParamsTest, MessageInItsOwnStorageNeedsNoMemory) {
    AllocationCounter allocations;
    KivoFailAllocationsFrom(1);
    CEventParams params(69);
    params.addStringParam(std::string(1000, 'a').c_str(), false);
    EXPECT_FALSE(params.isIncomplete());
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(Text(params), "[[event:69]];" + std::string(1000, 'a'));
}

// A piece that finds no memory is left out, and nothing after it is appended: the text stays
// as it was in the storage it had, and is known to be incomplete.
TEST(CEventParamsTest, FailedGrowthStopsTheBuilderWithItsTextAsItWas) {
    const std::string big(2000, 'x');
    char entry[256] = "entry";
    const std::vector<int32_t> many(300, -123456789);
    const std::function<void(CEventParams &)> growths[] = {
        [&](CEventParams &p) { p.addStringParam(big.c_str(), false); },
        [&](CEventParams &p) { p.addIntVector(many.data(), many.size(), ":"); },
        [&](CEventParams &p) {
            while (!p.isStopped()) p.addBufferStringParam(entry, true);
        },
        [&](CEventParams &p) {
            while (!p.isStopped()) p.addIntParam(INT32_MIN);
        },
    };
    for (const auto &grow : growths) {
        CEventParams params(2);
        params.addStringParam("a", false);
        AllocationCounter allocations;
        KivoFailAllocation(1);
        grow(params);
        EXPECT_TRUE(params.isIncomplete());
        EXPECT_TRUE(params.isStopped());
        EXPECT_EQ(params.getCapacity(), 1024u);
        EXPECT_EQ(allocations.count(), 1u);
        const size_t length = params.getLength();
        params.addStringParam("b", false);
        params.addIntParam(1);
        EXPECT_EQ(params.getLength(), length);
        const std::string text = Text(params);
        EXPECT_EQ(text.rfind("[[event:2]];a", 0), 0u);
        EXPECT_EQ(text.find(",b"), std::string::npos);
    }
}

// A text in a buffer of the add-in's own is appended as the same text anywhere else: the same
// line, storage and growth, for texts from empty to the whole buffer, as a first field, after
// a field and as a list continuation, on each side of the point where the storage stops having
// room for the whole buffer and of the storage's end, in the builder's own storage and at the
// end of one message.
TEST(CEventParamsTest, BufferTextIsAppendedAsAnyOtherText) {
    const std::string header = "[[event:2]];";
    char buffer[256];
    // The longest text the builder's own storage takes, and one message.
    const size_t storageEnds[] = {CEventParams::kInlineCapacity - 1, kMaxQueueMessageLength};
    for (const size_t textLength : {size_t{0}, size_t{15}, size_t{16}, size_t{255}}) {
        memset(buffer, 'y', sizeof buffer);
        memset(buffer, 'b', textLength);
        buffer[textLength] = '\0';
        for (const size_t storageEnd : storageEnds) {
            std::vector<size_t> lengthsBefore = {header.size()};
            for (size_t back = 0; back <= 6; ++back) {
                lengthsBefore.push_back(storageEnd - sizeof buffer - back);
                lengthsBefore.push_back(storageEnd - textLength - back);
            }
            lengthsBefore.push_back(storageEnd + 1);
            for (const size_t before : lengthsBefore) {
                for (const bool continuation : {false, true}) {
                    SCOPED_TRACE("text of " + std::to_string(textLength) + " after " +
                                 std::to_string(before) + " bytes" +
                                 (continuation ? ", a continuation" : ""));
                    CEventParams any(2);
                    CEventParams buffered(2);
                    if (before > header.size()) {
                        const std::string first(before - header.size(), 'a');
                        any.addStringParam(first.c_str(), false);
                        buffered.addStringParam(first.c_str(), false);
                    }
                    any.addStringParam(buffer, continuation);
                    buffered.addBufferStringParam(buffer, continuation);
                    EXPECT_EQ(buffered.getCapacity(), any.getCapacity());
                    EXPECT_EQ(buffered.isIncomplete(), any.isIncomplete());
                    any.addIntParam(7);
                    buffered.addIntParam(7);
                    EXPECT_EQ(Text(buffered), Text(any));
                }
            }
        }
    }
}

}  // namespace
