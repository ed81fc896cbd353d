/* Decodes every message of the sample corpus (docs/sample-messages.txt) through the C
   interface, as a C program of the Kivo task would, and compares what it gets with the
   line after the message.
     sample_messages_check FILE */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kivo_decode.h"

/* The caller frees the result, which has no NUL at its end: only *size tells where it stops. An
   empty file gives a buffer with size 0, not NULL. */
static char *ReadAll(const char *name, size_t *size) {
    FILE *file = fopen(name, "rb");
    char *text = NULL;
    size_t capacity = 0, read;
    *size = 0;
    if (!file) return NULL;
    do {
        if (*size == capacity) {
            /* Capacity goes 0, 65536, 196608, 458752, so fread below is never asked for zero bytes
               and a return of 0 ends the reading. */
            char *larger = realloc(text, capacity = capacity * 2 + 65536);
            if (!larger) break;
            text = larger;
        }
        read = fread(text + *size, 1, capacity - *size, file);
        *size += read;
    } while (read > 0);
    fclose(file);
    return text;
}

/* The next line of [*at, end) without its line end. */
static const char *NextLine(const char **at, const char *end, size_t *length) {
    const char *line = *at, *newline;
    if (line >= end) return NULL;
    newline = memchr(line, '\n', (size_t)(end - line));
    if (!newline) newline = end;
    *length = (size_t)(newline - line);
    *at = newline + 1;
    return line;
}

int main(int argc, char **argv) {
    size_t size = 0, length = 0, expectedLength = 0;
    unsigned messages = 0, failures = 0;
    const char *at, *end, *line, *expected;
    char *text;
    if (argc != 2) {
        fprintf(stderr, "usage: sample_messages_check FILE\n");
        return 2;
    }
    text = ReadAll(argv[1], &size);
    if (!text) {
        fprintf(stderr, "%s cannot be read\n", argv[1]);
        return 2;
    }
    at = text;
    end = text + size;
    while ((line = NextLine(&at, end, &length)) != NULL) {
        char *error = NULL, *json;
        const char *got;
        /* Blank and # lines are skipped only where a message may begin; the line right after a
           message is taken as its expected result, whatever it holds. */
        if (length == 0 || line[0] == '#') continue;
        expected = NextLine(&at, end, &expectedLength);
        if (!expected) {
            fprintf(stderr, "the last message has no line after it\n");
            return 1;
        }
        json = kivo_decode_json(line, length, &error);
        /* The expected line is thus either the JSON or the error text of a refused message. */
        got = json ? json : error;
        ++messages;
        /* Comparing lengths first keeps memcmp inside both texts, as expected is not
           NUL-terminated. */
        if (!got || strlen(got) != expectedLength || memcmp(got, expected, expectedLength) != 0) {
            ++failures;
            fprintf(stderr, "%.*s\n  expected: %.*s\n  got:      %s\n",
                    length > 200 ? 200 : (int)length, line, (int)expectedLength, expected,
                    got ? got : "(nothing)");
        }
        kivo_free(json);
        kivo_free(error);
    }
    free(text);
    printf("%u sample messages, %u of them decoded otherwise\n", messages, failures);
    /* A file without any message fails too, so an empty corpus cannot pass. */
    return failures == 0 && messages > 0 ? 0 : 1;
}
