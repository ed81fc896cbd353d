// A text of one repeated character with no terminator, its last byte just before a page
// that cannot be read: whoever reads past the number of bytes it was told to read faults.
#ifndef KIVO_TESTS_GUARDEDTEXT_H
#define KIVO_TESTS_GUARDEDTEXT_H

#include <stddef.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

class GuardedText {
public:
    GuardedText(size_t length, char fill) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        readable_ = (length + page - 1) / page * page;
        size_ = readable_ + page;
        void *mapped =
            mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) return;
        base_ = static_cast<char *>(mapped);
        memset(base_, fill, readable_);
        mprotect(base_ + readable_, page, PROT_NONE);
        text_ = base_ + readable_ - length;
    }
    ~GuardedText() {
        if (base_ != nullptr) munmap(base_, size_);
    }
    GuardedText(const GuardedText &) = delete;
    GuardedText &operator=(const GuardedText &) = delete;

    // Null when the pages could not be had.
    const char *text() const { return text_; }

private:
    char *base_ = nullptr;
    const char *text_ = nullptr;
    size_t readable_ = 0;
    size_t size_ = 0;
};

#endif
