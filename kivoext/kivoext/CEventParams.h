// The event message builder: "[[event:ID]];" followed by comma-separated fields. The text
// starts in storage inside the builder, which holds every message short of long texts and
// lists; a longer one moves to a heap block that the builder alone allocates and releases.
#ifndef KIVO_KIVOEXT_CEVENTPARAMS_H
#define KIVO_KIVOEXT_CEVENTPARAMS_H

#include <stddef.h>
#include <stdint.h>

#include "notesapi.h"

class CEventParams {
public:
    // Bytes of text, terminator included, the builder holds without allocating.
    static constexpr size_t kInlineCapacity = 1024;

    explicit CEventParams(WORD eventId);
    ~CEventParams();
    CEventParams(const CEventParams &) = delete;
    CEventParams &operator=(const CEventParams &) = delete;

    // Field operations: each appends one field (a text-list continuation joins the previous
    // one with "**"); on a closed builder they do nothing.
    void addIntParam(int32_t value);
    void addStringParam(const char *text, bool listContinuation);
    void addIntVector(const int32_t *values, size_t count, const char *separator);

    // Ends the building and hands out the text, terminated.
    const char *close();
    // Bytes of text without the terminator.
    size_t getLength() const { return length_; }
    size_t getCapacity() const { return capacity_; }
    // Some append could not get memory: the text lacks a piece and must not be sent.
    bool hasFailed() const { return failed_; }

private:
    void internal_add(const char *text);
    void appendBytes(const char *bytes, size_t count);
    // Makes room for `length` bytes of text and a terminator. A heap block grows to at least
    // twice its size, so a long list is copied a bounded number of times per byte.
    bool reserve(size_t length);

    WORD eventId_;
    char *text_;
    size_t capacity_;
    size_t length_ = 0;
    bool closed_ = false;
    bool hasFields_ = false;
    bool failed_ = false;
    char inline_[kInlineCapacity];
};

#endif
