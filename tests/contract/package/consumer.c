/* A C program of the Kivo task, built against the decoder's C interface alone: through
   pkg-config and a C-only CMake project against the installed package on Linux, against
   the DLL's import library with mingw-w64 on Windows. It decodes a message of each header,
   one whose path is not UTF-8 and a refused one, reads every field as its kind says (the
   texts' exact bytes, shown as \xNN where they are not printable ASCII), and prints the
   JSON form of each as well. The output is the same everywhere (consumer.c.out). */
#include <stdio.h>
#include <string.h>

#include <kivo/kivo_decode.h>

static void PrintBytes(const char *text, size_t length) {
    size_t i;
    putchar('"');
    for (i = 0; i < length; ++i) {
        const unsigned char c = (unsigned char)text[i];
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"')
            putchar(c);
        else
            printf("\\x%02x", c);
    }
    printf("\" (%u bytes)", (unsigned)length);
}

static void PrintField(const kivo_field *field) {
    size_t length = 0, k;
    const char *text;
    printf("  %s:", kivo_field_name(field));
    if (kivo_field_entry_count(field) || !(kivo_field_kind(field) == KIVO_KIND_TEXT_LIST ||
                                           kivo_field_kind(field) == KIVO_KIND_ID_LIST))
        putchar(' ');
    switch (kivo_field_kind(field)) {
        case KIVO_KIND_TEXT:
        case KIVO_KIND_SAFE_TEXT:
            text = kivo_field_text(field, &length);
            PrintBytes(text, length);
            break;
        case KIVO_KIND_TEXT_LIST:
            for (k = 0; k < kivo_field_entry_count(field); ++k) {
                text = kivo_field_entry_text(field, k, &length);
                if (k) putchar(' ');
                PrintBytes(text, length);
            }
            break;
        case KIVO_KIND_ID_LIST:
            for (k = 0; k < kivo_field_entry_count(field); ++k)
                printf(k ? " %lu" : "%lu", (unsigned long)kivo_field_entry_id(field, k));
            break;
        case KIVO_KIND_NOTE_ID:
        case KIVO_KIND_HEX32:
            printf("note %lu", (unsigned long)kivo_field_note_id(field));
            break;
        case KIVO_KIND_FLAG:
            printf("%s", kivo_field_flag(field) ? "true" : "false");
            break;
        default:
            /* int32, uint16 and hex16 values, which a long holds everywhere */
            printf("%ld", (long)kivo_field_number(field));
            break;
    }
    putchar('\n');
}

static void Decode(const char *bytes) {
    kivo_message *message = kivo_decode(bytes, strlen(bytes));
    char *error = NULL;
    char *json = kivo_decode_json(bytes, strlen(bytes), &error);
    size_t i;
    if (kivo_message_status(message) == KIVO_OK) {
        printf("%s %u %s, %u fields\n",
               kivo_message_header(message) == KIVO_HEADER_EVENT ? "event" : "hook event",
               kivo_message_code(message), kivo_message_operation(message),
               (unsigned)kivo_message_field_count(message));
        for (i = 0; i < kivo_message_field_count(message); ++i)
            PrintField(kivo_message_field(message, i));
    } else {
        printf("refused (%s): %s\n", kivo_status_name(kivo_message_status(message)),
               kivo_message_problem(message));
    }
    printf("  %s\n", json ? json : error);
    kivo_free(json);
    kivo_free(error);
    kivo_message_free(message);
}

int main(void) {
    printf("contract %s (header %s)\n", kivo_contract_version(), KIVO_CONTRACT_VERSION);
    Decode("[[event:24]];apps\\orders.nsf,1234:-2147483647,CN=Admin/O=Org");
    Decode("[[dbhookevent:501]];Reader,apps/orders.nsf,80000001,0");
    /* A path in the host's own bytes: Latin-1, not UTF-8. */
    Decode("[[event:5]];apps\\caf\xe9.nsf,2310,0,CN=Admin/O=Org");
    Decode("[[event:83]];CN=Clerk/O=Org,CN=A/O=Org**CN=B/O=Org,,7");
    Decode("[[event:2]];apps\\a,b.nsf,CN=Admin/O=Org");
    return 0;
}
