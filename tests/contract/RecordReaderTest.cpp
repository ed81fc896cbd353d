// kivo-decode's reading of its input as records: lines with a CR before the LF removed,
// NUL-separated texts taken exactly, a last record without a separator, and a record far
// longer than any message passed over.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "RecordReader.h"

namespace {

// The records of `input`; an overlong one shows as "(overlong)".
std::vector<std::string> Records(const std::string &input, char separator) {
    FILE *file = tmpfile();
    EXPECT_NE(file, nullptr);
    if (!file) return {};
    fwrite(input.data(), 1, input.size(), file);
    rewind(file);
    std::vector<std::string> records;
    int reads = 0;
    contract::RecordReader reader(file, separator, [&reads] { ++reads; });
    std::string_view record;
    bool overlong = false;
    while (reader.next(record, overlong))
        records.push_back(overlong ? "(overlong)" : std::string(record));
    EXPECT_EQ(reader.readError(), 0);
    EXPECT_GT(reads, 0);
    fclose(file);
    return records;
}

using Records_ = std::vector<std::string>;

TEST(RecordReader, Lines) {
    EXPECT_EQ(Records("a\r\nb\n\nc\r\r\nd\r", '\n'), (Records_{"a", "b", "", "c\r", "d\r"}));
    EXPECT_EQ(Records("", '\n'), Records_{});
    EXPECT_EQ(Records("\n", '\n'), Records_{""});
}

TEST(RecordReader, NulSeparatedTextsAreExact) {
    const std::string input("a\nb\r\n\0\0c\r", 9);
    EXPECT_EQ(Records(input, '\0'), (Records_{"a\nb\r\n", "", "c\r"}));
}

TEST(RecordReader, RecordsLongerThanARead) {
    const std::string line(700000, 'x');  // the second one begins in the first read
    EXPECT_EQ(Records(line + "\n" + line, '\n'), (Records_{line, line}));
}

TEST(RecordReader, FarTooLongRecordIsPassedOver) {
    const std::string huge(contract::RecordReader::kLongestRecord * 3, 'x');
    EXPECT_EQ(Records("a\n" + huge + "\nb\n" + huge, '\n'),
              (Records_{"a", "(overlong)", "b", "(overlong)"}));
}

}  // namespace
