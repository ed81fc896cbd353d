/* A program with the MSVC ABI, as a Kivo task built with MSVC links the DLL: compiled by
   clang for x86_64-pc-windows-msvc and linked by lld-link /nodefaultlib against
   kivo-contract.lib and KERNEL32.dll's import library. It has no C runtime of its own, so
   it declares the three KERNEL32 functions it needs and formats its output itself; and
   memory the DLL returns is freed by the DLL. It calls every function of kivo_decode.h: a
   message of each header, one whose path is not UTF-8 (its exact bytes), lists, a flag, a
   refused message, the JSON forms, and what a message does not have. It prints what it
   reads (msvc-abi-program.out) and exits with the number of checks that failed. */
#include <kivo/kivo_decode.h>

typedef void *HANDLE;
__declspec(dllimport) HANDLE __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(HANDLE file, const void *bytes, unsigned long size,
                                              unsigned long *written, void *overlapped);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int status);

static unsigned gFailures;

static size_t Length(const char *text) {
    size_t length = 0;
    while (text[length]) ++length;
    return length;
}

static int Same(const char *a, size_t aLength, const char *b) {
    size_t i;
    if (aLength != Length(b)) return 0;
    for (i = 0; i < aLength; ++i)
        if (a[i] != b[i]) return 0;
    return 1;
}

static void Write(const char *bytes, size_t length) {
    unsigned long written = 0;
    WriteFile(GetStdHandle((unsigned long)-11), bytes, (unsigned long)length, &written, 0);
}

static void Print(const char *text) {
    Write(text, Length(text));
}

static void PrintNumber(int64_t value) {
    char digits[24];
    int at = (int)sizeof digits;
    uint64_t magnitude = value < 0 ? (uint64_t)0 - (uint64_t)value : (uint64_t)value;
    do {
        digits[--at] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) digits[--at] = '-';
    Write(digits + at, sizeof digits - (size_t)at);
}

/* The bytes in double quotes, \xNN for what is not printable ASCII. */
static void PrintBytes(const char *bytes, size_t length) {
    static const char kHex[] = "0123456789abcdef";
    size_t i;
    Print("\"");
    for (i = 0; i < length; ++i) {
        const unsigned char c = (unsigned char)bytes[i];
        char escaped[4];
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            Write(bytes + i, 1);
            continue;
        }
        escaped[0] = '\\';
        escaped[1] = 'x';
        escaped[2] = kHex[c >> 4];
        escaped[3] = kHex[c & 15];
        Write(escaped, 4);
    }
    Print("\"");
}

static void Check(int ok, const char *what) {
    if (ok) return;
    ++gFailures;
    Print("FAIL: ");
    Print(what);
    Print("\n");
}

static void PrintField(const kivo_field *field) {
    size_t length = 0, k;
    const char *text;
    Print("  ");
    Print(kivo_field_name(field));
    Print(" (kind ");
    PrintNumber(kivo_field_kind(field));
    Print("):");
    switch (kivo_field_kind(field)) {
        case KIVO_KIND_TEXT:
        case KIVO_KIND_SAFE_TEXT:
            text = kivo_field_text(field, &length);
            Print(" ");
            PrintBytes(text, length);
            Check(text[length] == '\0', "a zero byte after the text");
            break;
        case KIVO_KIND_TEXT_LIST:
            for (k = 0; k < kivo_field_entry_count(field); ++k) {
                text = kivo_field_entry_text(field, k, &length);
                Print(" ");
                PrintBytes(text, length);
            }
            break;
        case KIVO_KIND_ID_LIST:
            for (k = 0; k < kivo_field_entry_count(field); ++k) {
                Print(" ");
                PrintNumber(kivo_field_entry_id(field, k));
            }
            break;
        case KIVO_KIND_NOTE_ID:
        case KIVO_KIND_HEX32:
            Print(" note ");
            PrintNumber(kivo_field_note_id(field));
            break;
        case KIVO_KIND_FLAG:
            Print(kivo_field_flag(field) ? " true" : " false");
            break;
        default:
            Print(" ");
            PrintNumber(kivo_field_number(field));
            break;
    }
    Print("\n");
}

static void Decode(const char *bytes) {
    kivo_message *message = kivo_decode(bytes, Length(bytes));
    char *error = 0;
    char *json = kivo_decode_json(bytes, Length(bytes), &error);
    size_t i;
    if (kivo_message_status(message) == KIVO_OK) {
        Print(kivo_message_header(message) == KIVO_HEADER_EVENT ? "event " : "hook event ");
        PrintNumber(kivo_message_code(message));
        Print(" ");
        Print(kivo_message_operation(message));
        Print("\n");
        for (i = 0; i < kivo_message_field_count(message); ++i) {
            const kivo_field *field = kivo_message_field(message, i);
            PrintField(field);
            Check(kivo_message_field_named(message, kivo_field_name(field)) == field,
                  "a field found by its name");
        }
        Check(kivo_message_field(message, i) == 0, "no field past the last");
        Check(json != 0 && error == 0, "the JSON of a decoded message");
    } else {
        Print("refused, ");
        Print(kivo_status_name(kivo_message_status(message)));
        Print(": ");
        Print(kivo_message_problem(message));
        Print("\n");
        Check(kivo_message_header(message) == KIVO_HEADER_NONE && kivo_message_code(message) == 0 &&
                  kivo_message_field_count(message) == 0 && kivo_message_operation(message)[0] == 0,
              "a refused message has no header, code, operation or field");
        Check(json == 0 && error != 0, "the error object of a refused message");
    }
    Print("  ");
    Print(json ? json : error);
    Print("\n");
    kivo_free(json);
    kivo_free(error);
    kivo_message_free(message);
}

/* What a message does not have gives nothing. */
static void AskForWhatIsNotThere(void) {
    kivo_message *message = kivo_decode("[[event:24]];p,1:2,u", 20);
    const kivo_field *path = kivo_message_field_named(message, "path");
    const kivo_field *ids = kivo_message_field_named(message, "noteIds");
    size_t length = 7;
    Check(kivo_message_field_named(message, "noteId") == 0, "no field of another name");
    Check(kivo_field_text(ids, &length) == 0 && length == 0, "no text of an ID list");
    Check(kivo_field_entry_text(ids, 0, &length) == 0 && length == 0, "no text entry of IDs");
    Check(kivo_field_entry_id(ids, 2) == 0 && kivo_field_entry_id(path, 0) == 0,
          "no ID past the last, none of a text");
    Check(kivo_field_number(path) == 0 && kivo_field_note_id(path) == 0 &&
              kivo_field_flag(path) == 0 && kivo_field_entry_count(path) == 0,
          "no number, note ID, flag or entries of a text");
    Check(kivo_message_status(0) == KIVO_NO_MEMORY && kivo_field_kind(0) == KIVO_KIND_NONE &&
              kivo_field_name(0)[0] == 0 && kivo_message_field(0, 0) == 0,
          "NULL gives nothing");
    kivo_message_free(message);
    kivo_message_free(0);
    kivo_free(0);
    Check(kivo_decode_json("garbage", 7, 0) == 0, "a refusal without a place for its error");
}

void mainCRTStartup(void) {
    const char *version = kivo_contract_version();
    Print("contract ");
    Print(version);
    Print("\n");
    Check(Same(version, Length(version), KIVO_CONTRACT_VERSION), "the header's contract version");
    Check(kivo_library_version() == KIVO_VERSION_NUMBER, "the header's library version");
    Decode("[[event:24]];apps\\orders.nsf,1234:-2147483647,CN=Admin/O=Org");
    Decode("[[dbhookevent:501]];Reader,apps/orders.nsf,80000001,8000");
    /* A path in the host's own bytes, not UTF-8 (Latin-1 "é"). */
    Decode("[[event:5]];apps\\caf\xe9.nsf,2310,65535,CN=Admin/O=Org");
    Decode("[[event:83]];CN=Clerk/O=Org,CN=A/O=Org**CN=B/O=Org,,7");
    Decode("[[event:3]];p,1,true");
    Decode("[[event:2]];apps\\a,b.nsf,CN=Admin/O=Org");
    AskForWhatIsNotThere();
    Print(gFailures ? "failed\n" : "all checks passed\n");
    ExitProcess(gFailures);
}
