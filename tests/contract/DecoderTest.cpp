// The decoder on lines the add-ins could send and on lines they could not: what it reads
// from texts that hold commas, when it calls a line ambiguous, and its errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ExpectedFields.h"
#include "MessageDecoder.h"
#include "MessageReading.h"
#include "kivo_decode.h"

namespace {

using contract::DecodeErrorKind;

// The name becomes the end of the test's name, so it must be unique in its list and made of
// letters, digits or underscores. The line is a std::string because one case holds a zero byte.
// The expected fields stand in message order: Fields is a vector, and comparing two of them
// compares position by position.
struct DecodedCase {
    const char *name;
    std::string line;
    Fields expected;
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter of a
// failing case. Without it the struct would be printed as raw bytes.
void PrintTo(const DecodedCase &c, std::ostream *os) {
    *os << c.line;
}

// The int64_t parameter selects the variant's integer alternative and is wide enough for unsigned
// 32-bit values: 0xffffffff stays 4294967295 and does not turn into -1.
std::pair<std::string, Value> I(const char *name, int64_t value) {
    return {name, value};
}
// The std::string is built explicitly, since under the first C++17 rules a bare pointer handed to
// Value could become its bool alternative. The text ends at its first zero byte, so a value that
// holds one must be given as a std::string, as the kBytes case does.
std::pair<std::string, Value> T(const char *name, const char *text) {
    return {name, std::string(text)};
}

// Both TEST_P bodies of this fixture run for every case in the list below, also the one defined
// after the list, so a new case is checked for its copies and moves as well.
class DecodesTest : public ::testing::TestWithParam<DecodedCase> {};

// Through both interfaces: the C++ one and the C interface's message.
TEST_P(DecodesTest, IntoTheseFields) {
    const std::string &line = GetParam().line;
    const contract::DecodeResult result = contract::DecodeMessage(line);
    // A refusal ends the test here with the decoder's own words, before its fields are compared.
    ASSERT_TRUE(result.ok) << result.problem;
    // Names, order and variant alternatives must all agree: a flag that came out as the integer 1
    // would not equal true.
    EXPECT_EQ(FieldsOf(result.message), GetParam().expected);

    // The size is passed along because the bytes may include a zero, which would end a C string
    // too early.
    kivo_message *message = kivo_decode(line.data(), line.size());
    // This check must not be an ASSERT: that would return at once and skip the kivo_message_free
    // below.
    EXPECT_EQ(kivo_message_status(message), KIVO_OK) << kivo_message_problem(message);
    EXPECT_EQ(FieldsOf(message), GetParam().expected);
    kivo_message_free(message);
}

// The explicit length of 4 keeps the zero byte and the comma after it; without it the string would
// end after \xff.
const std::string kBytes("\x01\xff\x00,", 4);

// Fills a message up to its limit. The header "[[event:4]];" has 12 bytes, and 12 + 65523 = 65535.
// For the hook event, 20 header bytes, 229 sevens and the 6 bytes of ",p,1,0" make 255.
std::string Sevens(size_t count) {
    return std::string(count, '7');
}

// In CommasInPathAndUserAroundNumbers six pieces must fill four fields. Only 2310 and 0 are
// numbers standing side by side, so the two pieces before them form the path and the two after
// them the user. In OtherIntegersKeepTheirSign the note ID -16 is read as 4294967296 - 16 =
// 0xfffffff0, while -1 and -2147483648 in the other integer fields stay negative.
INSTANTIATE_TEST_SUITE_P(
    Lines, DecodesTest,
    ::testing::Values(
        DecodedCase{"HeaderAlone", "[[event:69]];", {}},
        DecodedCase{
            "Flag", "[[event:3]];p,1,true", {T("path", "p"), I("dbClass", 1), {"force", true}}},
        DecodedCase{"EmptyTexts", "[[event:2]];,", {T("path", ""), T("user", "")}},
        DecodedCase{"EmptyListsAndLargest16BitValue",
                    "[[event:83]];CN=Clerk/O=Org,,,65535",
                    {T("sender", "CN=Clerk/O=Org"),
                     {"sendTo", std::vector<std::string>{}},
                     {"copyTo", std::vector<std::string>{}},
                     I("flags", 65535)}},
        DecodedCase{"EmptyIdListAndSmallestInt",
                    "[[event:24]];p,,u",
                    {T("path", "p"), {"noteIds", std::vector<uint32_t>{}}, T("user", "u")}},
        DecodedCase{"NoteIdsWithTheTopBitSetAreUnsigned",
                    "[[event:24]];p,-2147483648:0:2147483647:-1,u",
                    {T("path", "p"),
                     {"noteIds", std::vector<uint32_t>{0x80000000u, 0, 2147483647, 0xffffffffu}},
                     T("user", "u")}},
        DecodedCase{"OtherIntegersKeepTheirSign",
                    "[[event:64]];p,-16,-1,-2147483648,u",
                    {T("path", "p"), I("noteId", 0xfffffff0), I("openFlags", -1),
                     I("options", -2147483647 - 1), T("user", "u")}},
        DecodedCase{
            "HexNoteIdAndFlags",
            "[[dbhookevent:500]];,a.nsf,ffffffff,ffff",
            {T("user", ""), T("path", "a.nsf"), I("noteId", 0xffffffff), I("flags", 0xffff)}},
        // One text: it takes every comma, the other fields are counted from both ends.
        DecodedCase{"OnlyTextTakesEveryComma", "[[event:4]];a,b,,c.nsf", {T("path", "a,b,,c.nsf")}},
        DecodedCase{"OnlyTextFirst",
                    "[[event:63]];apps\\a,b.nsf,8",
                    {T("path", "apps\\a,b.nsf"), I("options", 8)}},
        DecodedCase{"OnlyTextInTheMiddle", "[[event:227]];-5", {I("argument1", -5)}},
        DecodedCase{"BytesAsTheyCame", "[[event:4]];" + kBytes, {{"path", kBytes}}},
        // The longest messages the add-ins send.
        DecodedCase{"EventOf65535Bytes", "[[event:4]];" + Sevens(65523), {{"path", Sevens(65523)}}},
        DecodedCase{"HookEventOf255Bytes",
                    "[[dbhookevent:501]];" + Sevens(229) + ",p,1,0",
                    {{"user", Sevens(229)}, T("path", "p"), I("noteId", 1), I("flags", 0)}},
        // Several texts, but the fields between them settle where the commas belong.
        DecodedCase{"CommasInPathAndUserAroundNumbers",
                    "[[event:5]];apps\\a,b.nsf,2310,0,CN=Doe, John/O=Org",
                    {T("path", "apps\\a,b.nsf"), I("noteId", 2310), I("openFlags", 0),
                     T("user", "CN=Doe, John/O=Org")}},
        DecodedCase{"CommaBeforeAnIdList",
                    "[[event:24]];a,b,1:2,u",
                    {T("path", "a,b"), {"noteIds", std::vector<uint32_t>{1, 2}}, T("user", "u")}},
        DecodedCase{"TextListJointsAndCommas",
                    "[[event:83]];CN=Clerk/O=Org,a**b,c,7",
                    {T("sender", "CN=Clerk/O=Org"),
                     {"sendTo", std::vector<std::string>{"a", "b"}},
                     {"copyTo", std::vector<std::string>{"c"}},
                     I("flags", 7)}}),
    [](const ::testing::TestParamInfo<DecodedCase> &info) { return info.param.name; });

// A decoded message reads its own copy of the bytes, wherever it is copied or moved to: a
// short message's bytes lie inside the std::string, so even a move puts them elsewhere.
// Each copy outlives the message it came from, so that a view left on the old bytes would
// read freed memory (which ASan reports) or bytes outside the copy's own.
TEST_P(DecodesTest, CopiedAndMovedMessagesReadTheirOwnBytes) {
    // Uses EXPECT throughout, so that one bad field does not hide the others; `how` tells which of
    // the four copies failed.
    const auto expectOwnBytes = [&](const contract::DecodedMessage &message, const char *how) {
        EXPECT_EQ(FieldsOf(message), GetParam().expected) << how;
        const std::string_view bytes = message.bytes();
        EXPECT_EQ(bytes, GetParam().line) << how;
        // Asks for the text of every field whatever its kind, as numbers and lists are also read
        // from the message's bytes.
        for (size_t i = 0; i < message.fieldCount(); ++i) {
            const std::string_view text = message.text(i);
            // Equal content does not prove ownership, as an old buffer could still hold the same
            // characters, so the addresses are compared. The end may equal the end of the bytes,
            // which is where the last field stops.
            EXPECT_TRUE(text.data() >= bytes.data() &&
                        text.data() + text.size() <= bytes.data() + bytes.size())
                << how << ": field " << i << " reads outside the message's bytes";
        }
    };
    // The message is put on the heap so that reset() can end its life at a chosen point.
    // EXPECT_TRUE is used because a failing ASSERT returns no value, which does not compile in a
    // lambda that returns one.
    const auto decoded = [&] {
        contract::DecodeResult result = contract::DecodeMessage(GetParam().line);
        EXPECT_TRUE(result.ok) << result.problem;
        return std::make_unique<contract::DecodedMessage>(std::move(result.message));
    };
    std::unique_ptr<contract::DecodedMessage> original = decoded();
    const contract::DecodedMessage copied(*original);
    // Constructed empty and assigned in a separate statement: an initializer with = would call the
    // copy constructor again and leave the assignment operator untested.
    contract::DecodedMessage copyAssigned;
    copyAssigned = *original;
    // Must come before the checks: while the original lives, views into its bytes would still read
    // correctly.
    original.reset();
    expectOwnBytes(copied, "copied");
    expectOwnBytes(copyAssigned, "copy-assigned");

    original = decoded();
    const contract::DecodedMessage moved(std::move(*original));
    original.reset();
    expectOwnBytes(moved, "moved");

    original = decoded();
    // The target already holds another message, so the assignment has to replace its bytes,
    // contract and fields together; anything left of "other" would show in the comparison.
    contract::DecodedMessage moveAssigned = contract::DecodeMessage("[[event:4]];other").message;
    moveAssigned = std::move(*original);
    original.reset();
    expectOwnBytes(moveAssigned, "move-assigned");
}

// The error gives the kind of refusal, and `names` must occur somewhere in the problem, so a case
// fails when the right kind is reported for the wrong field.
struct RefusedCase {
    const char *name;
    std::string line;
    DecodeErrorKind error;
    // A part of the problem's words that names what is wrong.
    std::string names;
};

void PrintTo(const RefusedCase &c, std::ostream *os) {
    *os << c.line;
}

class RefusesTest : public ::testing::TestWithParam<RefusedCase> {};

// Through both interfaces, which give the same error in the same words.
TEST_P(RefusesTest, WithThisError) {
    const std::string &line = GetParam().line;
    const contract::DecodeResult result = contract::DecodeMessage(line);
    ASSERT_FALSE(result.ok);
    // Comparing names shows words in place of enum numbers on failure, and the std::string makes
    // it a comparison of characters, not of addresses.
    EXPECT_EQ(contract::DecodeErrorName(result.error),
              std::string(contract::DecodeErrorName(GetParam().error)));
    EXPECT_NE(result.problem.find(GetParam().names), std::string::npos) << result.problem;

    kivo_message *message = kivo_decode(line.data(), line.size());
    // Ties the two interfaces together: the C status must have the same name as the C++ error.
    EXPECT_EQ(kivo_status_name(kivo_message_status(message)),
              std::string(contract::DecodeErrorName(GetParam().error)));
    EXPECT_EQ(kivo_message_problem(message), result.problem);
    // A refused message is still an object that can be asked for its status, problem and field
    // count, and it has to be freed like a decoded one.
    EXPECT_EQ(kivo_message_field_count(message), 0u);
    kivo_message_free(message);
}

// The header and a text that makes the message `length` bytes long.
std::string OfLength(const std::string &header, size_t length) {
    // The length must not be less than the header's size, or the unsigned subtraction wraps to a
    // huge count. For 256 bytes after the 26 of "[[dbhookevent:501]];u,p,1," it adds 230 sevens.
    return header + std::string(length - header.size(), '7');
}

// A mail whose three texts are full of commas, as long as a message can be.
std::string LongMail() {
    // From 13 header bytes, steps of two end at 65531, and the final 0 makes 65532, just under the
    // 65535 limit. The line then has 32759 commas where four fields need three.
    std::string line = "[[event:83]];";
    while (line.size() < 65530) line += "x,";
    // The last "x," leaves a comma before this 0, so the flags are settled and only the three
    // texts remain open.
    return line + "0";
}

// NumbersThatFitTwoWays has five pieces for four fields: "a,7,1,2,u" reads as path "a", 7, 1, user
// "2,u" or as path "a,7", 1, 2, user "u". Several cases lie one step past a limit that the decoded
// cases reach, such as 65536 against 65535. The comma in "1 field," keeps the singular from
// matching "1 fields".
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusesTest,
    ::testing::Values(
        RefusedCase{"Empty", "", DecodeErrorKind::UnknownHeader, "[[event:ID]];"},
        RefusedCase{"NoHeaderEnd", "[[event:2]]a,b", DecodeErrorKind::UnknownHeader, "begin"},
        RefusedCase{"OtherHeader", "[[evt:2]];a,b", DecodeErrorKind::UnknownHeader, "begin"},
        RefusedCase{"SignedId", "[[event:-2]];a,b", DecodeErrorKind::UnknownHeader, "begin"},
        RefusedCase{"IdWithLeadingZero", "[[event:02]];a,b", DecodeErrorKind::UnknownHeader,
                    "begin"},
        RefusedCase{"IdBeyond16Bits", "[[event:65536]];a,b", DecodeErrorKind::IdOutOfRange,
                    "event id 65536"},
        RefusedCase{"IdOfManyDigits", "[[event:99999999999999999999]];",
                    DecodeErrorKind::IdOutOfRange, "over 65535"},
        RefusedCase{"EventOverItsLimit", OfLength("[[event:4]];", 65536), DecodeErrorKind::TooLong,
                    "at most 65535 bytes, this one has 65536"},
        RefusedCase{"HookEventOverItsLimit", OfLength("[[dbhookevent:501]];u,p,1,", 256),
                    DecodeErrorKind::TooLong, "at most 255 bytes, this one has 256"},
        RefusedCase{"UnknownEventId", "[[event:9]];a,b", DecodeErrorKind::UnknownEvent, "event 9"},
        RefusedCase{"UnknownHookCode", "[[dbhookevent:502]];u,p,1,0", DecodeErrorKind::UnknownEvent,
                    "hook event 502"},
        RefusedCase{"TextAfterFieldlessHeader", "[[event:69]];x", DecodeErrorKind::WrongFieldCount,
                    "no fields"},
        RefusedCase{"TooFewFields", "[[event:2]];apps\\orders.nsf",
                    DecodeErrorKind::WrongFieldCount, "2 fields"},
        RefusedCase{"TooManyWithoutText", "[[event:227]];1,2", DecodeErrorKind::WrongFieldCount,
                    "1 field,"},
        RefusedCase{"NotANumber", "[[event:5]];p,12a,0,u", DecodeErrorKind::BadValue, "noteId"},
        RefusedCase{"LeadingZero", "[[event:5]];p,007,0,u", DecodeErrorKind::BadValue, "noteId"},
        RefusedCase{"MinusZero", "[[event:5]];p,-0,0,u", DecodeErrorKind::BadValue, "noteId"},
        RefusedCase{"PlusSign", "[[event:5]];p,+1,0,u", DecodeErrorKind::BadValue, "noteId"},
        RefusedCase{"Beyond32Bits", "[[event:5]];p,2147483648,0,u", DecodeErrorKind::BadValue,
                    "noteId"},
        RefusedCase{"Negative16Bit", "[[event:5]];p,1,-1,u", DecodeErrorKind::BadValue,
                    "openFlags"},
        RefusedCase{"Beyond16Bits", "[[event:5]];p,1,65536,u", DecodeErrorKind::BadValue,
                    "openFlags"},
        RefusedCase{"NotAFlag", "[[event:3]];p,1,yes", DecodeErrorKind::BadValue, "force"},
        RefusedCase{"EmptyIdInList", "[[event:24]];p,1::2,u", DecodeErrorKind::BadValue, "noteIds"},
        RefusedCase{"UpperCaseHex", "[[dbhookevent:501]];u,p,8F6,0", DecodeErrorKind::BadValue,
                    "noteId"},
        RefusedCase{"HexPrefix", "[[dbhookevent:501]];u,p,0x8f6,0", DecodeErrorKind::BadValue,
                    "noteId"},
        RefusedCase{"HexBeyond32Bits", "[[dbhookevent:501]];u,p,100000000,0",
                    DecodeErrorKind::BadValue, "noteId"},
        RefusedCase{"HexFlagsBeyond16Bits", "[[dbhookevent:500]];u,p,1,10000",
                    DecodeErrorKind::BadValue, "flags"},
        // Extra commas that more than one text could hold.
        RefusedCase{"PathAndUserSideBySide", "[[event:2]];apps\\a,b.nsf,CN=Admin/O=Org",
                    DecodeErrorKind::Ambiguous, "path and user"},
        RefusedCase{"HookUserWithComma", "[[dbhookevent:501]];Doe, John,apps/orders.nsf,8f6,0",
                    DecodeErrorKind::Ambiguous, "user and path"},
        RefusedCase{"NumbersThatFitTwoWays", "[[event:5]];a,7,1,2,u", DecodeErrorKind::Ambiguous,
                    "path and user"},
        RefusedCase{"IdListThatFitsTwoWays", "[[event:24]];a,1,2,u", DecodeErrorKind::Ambiguous,
                    "path and user"},
        RefusedCase{"MailTexts", "[[event:83]];CN=A,B/O=Org,x**y,,0", DecodeErrorKind::Ambiguous,
                    "sender, sendTo and copyTo"},
        RefusedCase{"LongestMail", LongMail(), DecodeErrorKind::Ambiguous,
                    "sender, sendTo and copyTo"}),
    [](const ::testing::TestParamInfo<RefusedCase> &info) { return info.param.name; });

// The reference shows each message's example decoded: every example must decode as its own
// message, and every field must have a name of its own (JSON objects are keyed by them).
// No message has more fields than the decoder's reading holds.
TEST(ContractTable, ExamplesDecodeAndFieldNamesAreUnique) {
    // The loop variable must stay a reference, because its address is compared below; a copy would
    // never match.
    for (const contract::MessageContract &c : contract::AllContracts()) {
        const contract::DecodeResult result = contract::DecodeMessage(c.example);
        // Comparing addresses shows that the example was decoded by this very table entry, so an
        // example written with another event's ID fails here.
        EXPECT_TRUE(result.ok && result.message.contract() == &c)
            << c.example << ": " << result.problem;
        for (size_t i = 0; i < c.fields.size(); ++i)
            for (size_t j = i + 1; j < c.fields.size(); ++j)
                EXPECT_NE(c.fields[i].name, c.fields[j].name) << "event " << c.code;
        EXPECT_LE(c.fields.size(), contract::kMostFields) << "event " << c.code;
    }
}

// The note 0x80000001, as each add-in writes its ID, is one number wherever it appears.
TEST(NoteIds, OneNumberPerNote) {
    // The same 32 bits in three spellings: 4294967296 - 2147483647 = 2147483649, which is 80000001
    // in hex. The ID list is included because its entries are held as uint32_t, not as int64_t.
    const std::pair<std::string, const char *> kMessages[] = {
        {"[[event:6]];p,-2147483647,u", "noteId"},
        {"[[event:124]];p,-2147483647,-2147483647,u", "secondNoteId"},
        {"[[event:24]];p,-2147483647,u", "noteIds"},
        {"[[dbhookevent:501]];u,p,80000001,0", "noteId"},
    };
    for (const auto &[line, name] : kMessages) {
        const contract::DecodeResult result = contract::DecodeMessage(line);
        ASSERT_TRUE(result.ok) << line << ": " << result.problem;
        for (const auto &[fieldName, value] : FieldsOf(result.message)) {
            if (fieldName != name) continue;
            // Both branches are wrapped in Value, as a vector and an integer have no common type
            // for the conditional. The alternative matters too: a list of one ID does not equal
            // the plain number.
            const Value expected = fieldName == "noteIds"
                                       ? Value(std::vector<uint32_t>{2147483649u})
                                       : Value(int64_t{2147483649});
            EXPECT_EQ(value, expected) << line;
        }
    }
}

}  // namespace
