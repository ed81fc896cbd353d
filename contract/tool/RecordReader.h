// Reads an input as records: lines (a CR before the LF removed, as captures made on
// Windows have it) or, with a NUL separator, texts separated by zero bytes.
#ifndef KIVO_CONTRACT_TOOL_RECORDREADER_H
#define KIVO_CONTRACT_TOOL_RECORDREADER_H

#include <stdio.h>

#include <string_view>
#include <vector>

namespace contract {

class RecordReader {
public:
    // `separator` is '\n' for lines or '\0'.
    RecordReader(FILE *file, char separator);

    // The next record without its separator, valid until the next call; false at the end
    // of the input or when reading failed (readError() tells). The last record need not
    // end with a separator.
    bool next(std::string_view &record);

    // The errno of a failed read, or 0.
    int readError() const { return readError_; }

private:
    void fill();

    FILE *file_;
    char separator_;
    std::vector<char> buffer_;
    size_t start_ = 0;  // the unread bytes are [start_, end_)
    size_t end_ = 0;
    bool atEnd_ = false;
    int readError_ = 0;
};

}  // namespace contract

#endif
