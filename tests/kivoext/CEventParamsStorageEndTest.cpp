// The event message builder where its storage ends, in memory that held other bytes before:
// the terminator each way of growing leaves, and an integer field at every distance from the
// end of the builder's own storage and from the one-message limit.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AllocationControl.h"
#include "CEventParams.h"
#include "MessageLimit.h"

namespace {

// What these tests rely on of the builder, named once.
// Bytes, terminator included, of the builder's own storage, before it needs a heap block.
constexpr size_t kOwnStorage = CEventParams::kInlineCapacity;
// The longest text a builder keeps.
constexpr size_t kOneMessage = kMaxQueueMessageLength;

const std::string kHeader = "[[event:2]];";

// What the memory under a builder held before: no zero, and no byte a test appends.
constexpr unsigned char kStale = 0xA5;
// Bytes watched past the builder's object. Its own storage ends the object today, so a write
// past the storage lands there; wherever the storage lies, a text with no room for its
// terminator also fails the length check of ExpectClosedText.
constexpr size_t kGuardBytes = 64;

static_assert(alignof(CEventParams) <= alignof(std::max_align_t),
              "a block from new[] is aligned for a builder");

// A builder made in memory full of stale bytes, with guard bytes past its object; every heap
// block it grows into comes from the add-in's allocator full of stale bytes too.
class StaleBuilder {
public:
    StaleBuilder() : memory_(new unsigned char[sizeof(CEventParams) + kGuardBytes]) {
        memset(memory_.get(), kStale, sizeof(CEventParams) + kGuardBytes);
        KivoFillAllocations(kStale);
        builder_ = new (memory_.get()) CEventParams(2);
    }
    ~StaleBuilder() {
        builder_->~CEventParams();
        KivoFillAllocations(-1);
    }
    StaleBuilder(const StaleBuilder &) = delete;
    StaleBuilder &operator=(const StaleBuilder &) = delete;

    CEventParams &operator*() { return *builder_; }
    CEventParams *operator->() { return builder_; }

    // Bytes past the object that the builder wrote: none, or its storage was overrun.
    size_t guardBytesWritten() const {
        size_t written = 0;
        for (size_t i = 0; i < kGuardBytes; ++i) {
            if (memory_[sizeof(CEventParams) + i] != kStale) ++written;
        }
        return written;
    }

private:
    std::unique_ptr<unsigned char[]> memory_;
    CEventParams *builder_;
};

// Where two texts of up to 64 KB first differ, and what follows there: short enough to read.
std::string FirstDifference(const std::string &actual, const std::string &expected) {
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return "lengths " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at " + std::to_string(at) + ": \"" + actual.substr(at, 20) +
           "\" where \"" + expected.substr(at, 20) + "\" was expected";
}

// The text as close() hands it out, and its terminator at its length.
void ExpectClosedText(CEventParams &params, const std::string &expected) {
    const size_t length = params.getLength();
    EXPECT_LE(length + 1, params.getCapacity()) << "the terminator fits the storage";
    const char *text = params.close();
    ASSERT_NE(text, nullptr);
    const std::string actual(text, length);
    EXPECT_TRUE(actual == expected) << FirstDifference(actual, expected);
    EXPECT_EQ(text[length], '\0') << "no terminator after the text";
}

// A buffer of the add-in's kind: the text, its terminator, and stale bytes after it.
template <size_t N>
void FillBuffer(char (&buffer)[N], size_t length, char c) {
    memset(buffer, 'y', N);
    memset(buffer, c, length);
    buffer[length] = '\0';
}

// Appends a first field that brings the text to `length` bytes.
std::string FillTo(CEventParams &params, size_t length) {
    const std::string filler(length - kHeader.size(), 'f');
    params.addStringParam(filler.c_str(), false);
    return kHeader + filler;
}

struct GrowthCase {
    const char *name;
    // The field operations; returns the text they make.
    std::function<std::string(CEventParams &)> build;
};

void PrintTo(const GrowthCase &c, std::ostream *os) {
    *os << c.name;
}

const GrowthCase kGrowthCases[] = {
    {"OwnStorage",
     [](CEventParams &p) {
         p.addStringParam("apps\\orders.nsf", false);
         p.addIntParam(-1);
         return kHeader + "apps\\orders.nsf,-1";
     }},
    {"OwnStorageExactlyFull", [](CEventParams &p) { return FillTo(p, kOwnStorage - 1); }},
    {"GrownByAText",
     [](CEventParams &p) {
         const std::string text(2000, 'x');
         p.addStringParam(text.c_str(), false);
         return kHeader + text;
     }},
    {"GrownByABufferText",
     [](CEventParams &p) {
         std::string expected = FillTo(p, kOwnStorage - 100);
         char buffer[256];
         FillBuffer(buffer, 200, 'b');
         p.addBufferStringParam(buffer, true);
         return expected + "**" + std::string(200, 'b');
     }},
    {"GrownByAnInteger",
     [](CEventParams &p) {
         std::string expected = FillTo(p, kOwnStorage - 6);
         p.addIntParam(INT32_MIN);
         return expected + ",-2147483648";
     }},
    {"GrownByAnIntegerList",
     [](CEventParams &p) {
         const std::vector<int32_t> values(500, -123);
         p.addStringParam("db", false);
         p.addIntVector(values.data(), values.size(), ":");
         std::string expected = kHeader + "db,-123";
         for (size_t i = 1; i < values.size(); ++i) expected += ":-123";
         return expected;
     }},
    {"GrownTwice",
     [](CEventParams &p) {
         const std::string first(1500, 'x');
         const std::string second(5000, 'z');
         p.addStringParam(first.c_str(), false);
         p.addStringParam(second.c_str(), true);
         return kHeader + first + "**" + second;
     }},
    {"OneMessageExactlyFull", [](CEventParams &p) { return FillTo(p, kOneMessage); }},
    {"OneMessageStoppedAtTheLimit",
     [](CEventParams &p) {
         std::string expected = FillTo(p, kOneMessage - 5);
         const std::vector<int32_t> values = {1, 2, 3};  // ",1:2:3", one byte too many
         p.addIntVector(values.data(), values.size(), ":");
         EXPECT_TRUE(p.isIncomplete());
         return expected;
     }},
    // A list's separator is measured whole however long: one that fills the message exactly
    // is written whole, one longer than the message leaves the list out.
    {"OneMessageFilledByAListSeparator",
     [](CEventParams &p) {
         const int32_t values[] = {1, 2};
         const std::string separator(kOneMessage - kHeader.size() - 2, ':');
         p.addIntVector(values, 2, separator.c_str());
         EXPECT_FALSE(p.isIncomplete());
         return kHeader + "1" + separator + "2";
     }},
    {"ListSeparatorPastOneMessageLeftOut",
     [](CEventParams &p) {
         const int32_t values[] = {1, 2};
         const std::string separator(kOneMessage + 100, ':');
         p.addIntVector(values, 2, separator.c_str());
         EXPECT_TRUE(p.isIncomplete());
         return kHeader;
     }},
};

class TerminatorTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(TerminatorTest, EndsTheTextInMemoryThatHeldOtherBytes) {
    StaleBuilder params;
    const std::string expected = GetParam().build(*params);
    ExpectClosedText(*params, expected);
    EXPECT_EQ(params.guardBytesWritten(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Storage, TerminatorTest, ::testing::ValuesIn(kGrowthCases),
                         [](const ::testing::TestParamInfo<GrowthCase> &info) {
                             return std::string(info.param.name);
                         });

// Where the text meets an end: the end of the builder's own storage, which it grows past, or
// the one-message limit, which it stops at.
struct StorageEnd {
    const char *name;
    size_t longestText;  // the longest text the storage or the extent takes
    bool stopsThere;
};

void PrintTo(const StorageEnd &c, std::ostream *os) {
    *os << c.name;
}

class IntegerNearTheEndTest : public ::testing::TestWithParam<StorageEnd> {};

// An integer field (the longest there is, and a short one) placed 0 to 14 bytes before the
// end, so that it fits with room to spare, exactly, or by one byte too few.
TEST_P(IntegerNearTheEndTest, FitsOrMovesOnWithoutWritingPastTheStorage) {
    const StorageEnd &end = GetParam();
    struct Value {
        int32_t value;
        const char *field;
    };
    const Value values[] = {{INT32_MIN, ",-2147483648"}, {7, ",7"}};
    for (const Value &v : values) {
        for (size_t distance = 0; distance <= 14; ++distance) {
            SCOPED_TRACE(std::string(v.field) + " " + std::to_string(distance) +
                         " bytes before the end");
            StaleBuilder params;
            const std::string before = FillTo(*params, end.longestText - distance);
            ASSERT_EQ(params->getLength(), end.longestText - distance);
            params->addIntParam(v.value);

            const bool fits = strlen(v.field) <= distance;
            const bool appended = fits || !end.stopsThere;
            EXPECT_EQ(params->isIncomplete(), !appended);
            ExpectClosedText(*params, appended ? before + v.field : before);
            EXPECT_EQ(params.guardBytesWritten(), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, IntegerNearTheEndTest,
                         ::testing::Values(StorageEnd{"OwnStorage", kOwnStorage - 1, false},
                                           StorageEnd{"OneMessageLimit", kOneMessage, true}),
                         [](const ::testing::TestParamInfo<StorageEnd> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
