// Reads an input as records: lines (a CR before the LF removed, as captures made on
// Windows have it) or, with a NUL separator, texts separated by zero bytes. It reads what
// the file has, a large block at most, so records from a pipe come as they arrive.
#ifndef KIVO_CONTRACT_TOOL_RECORDREADER_H
#define KIVO_CONTRACT_TOOL_RECORDREADER_H

#include <stdio.h>

#include <functional>
#include <string_view>
#include <vector>

namespace contract {

class RecordReader {
public:
    static constexpr size_t kLongestRecord = 1 << 20;

    // `separator` is '\n' for lines or '\0'. `beforeRead` runs before each read of the
    // file, which may wait for input (a pipe from a live capture): the caller's moment to
    // pass on what it made of the records so far.
    RecordReader(FILE *file, char separator, std::function<void()> beforeRead);

    // The next record without its separator, valid until the next call; false at the end
    // of the input or when reading failed (readError() tells). The last record need not
    // end with a separator. A record over kLongestRecord bytes, far longer than any
    // message, is passed over without being kept: `overlong` is set and `record` is empty.
    bool next(std::string_view &record, bool &overlong);

    // The errno of a failed read, or 0.
    int readError() const { return readError_; }

private:
    void fill();

    int descriptor_;
    char separator_;
    std::function<void()> beforeRead_;
    std::vector<char> buffer_;
    size_t start_ = 0;  // the unread bytes are [start_, end_)
    size_t end_ = 0;
    bool atEnd_ = false;
    int readError_ = 0;
};

}  // namespace contract

#endif
