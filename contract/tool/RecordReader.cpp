// Reads an input as records, a large block at a time.
#include "RecordReader.h"

#include <errno.h>
#include <string.h>

#include <algorithm>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace contract {

namespace {

constexpr size_t kBlockSize = 1 << 20;

// What the descriptor has, up to `size` bytes: 0 at the end, -1 on an error (errno).
long ReadSome(int descriptor, char *into, size_t size) {
    for (;;) {
#if defined(_WIN32)
        const long read = _read(descriptor, into, static_cast<unsigned>(size));
#else
        const long read = ::read(descriptor, into, size);
#endif
        if (read >= 0 || errno != EINTR) return read;
    }
}

}  // namespace

RecordReader::RecordReader(FILE *file, char separator, std::function<void()> beforeRead)
    : descriptor_(fileno(file)),
      separator_(separator),
      beforeRead_(std::move(beforeRead)),
      buffer_(kBlockSize) {}

bool RecordReader::next(std::string_view &record, bool &overlong) {
    overlong = false;
    size_t searched = start_;
    for (;;) {
        const char *found = static_cast<const char *>(
            memchr(buffer_.data() + searched, separator_, end_ - searched));
        if (found) {
            size_t length = static_cast<size_t>(found - (buffer_.data() + start_));
            if (separator_ == '\n' && length > 0 && buffer_[start_ + length - 1] == '\r') --length;
            record =
                overlong ? std::string_view() : std::string_view(buffer_.data() + start_, length);
            start_ = static_cast<size_t>(found - buffer_.data()) + 1;
            return true;
        }
        if (atEnd_) {
            if ((start_ == end_ && !overlong) || readError_) return false;
            record = overlong ? std::string_view()
                              : std::string_view(buffer_.data() + start_, end_ - start_);
            start_ = end_;
            return true;
        }
        if (end_ - start_ > kLongestRecord) {
            // Not a message: what is left of it is read past, not kept.
            overlong = true;
            start_ = end_;
        }
        const size_t unread = end_ - start_;
        fill();
        searched = unread;
    }
}

// Moves the unread bytes to the front, makes room (a record may be longer than a block)
// and reads what the file has.
void RecordReader::fill() {
    const size_t unread = end_ - start_;
    memmove(buffer_.data(), buffer_.data() + start_, unread);
    start_ = 0;
    end_ = unread;
    if (buffer_.size() - end_ < kBlockSize / 2) buffer_.resize(buffer_.size() * 2);
    if (beforeRead_) beforeRead_();
    const long read =
        ReadSome(descriptor_, buffer_.data() + end_, std::min(buffer_.size() - end_, kBlockSize));
    if (read > 0) {
        end_ += static_cast<size_t>(read);
        return;
    }
    atEnd_ = true;
    if (read < 0) readError_ = errno ? errno : EIO;
}

}  // namespace contract
