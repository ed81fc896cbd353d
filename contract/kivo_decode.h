/* The message decoder for C: a message of "MQ$KIVO" decoded once into named fields with the
   host's exact bytes (kivo_decode), or into the JSON object kivo-decode prints for it
   (kivo_decode_json). Links with -lkivo-contract (pkg-config kivo-contract), CMake's
   Kivo::contract_c, or on Windows kivo-contract.lib and kivo-contract.dll. */
#ifndef KIVO_KIVO_DECODE_H
#define KIVO_KIVO_DECODE_H

#include <stddef.h>
#include <stdint.h>

/* The version of the library this header belongs to, the project's version: the major,
   minor and patch numbers, and the three as one number, MAJOR * 1000000 + MINOR * 1000 +
   PATCH, which grows with every release. kivo_library_version() gives the number of the
   library a program runs with.

   Within a major version a later library serves every program built with an earlier
   header of it: functions are only added, never changed or removed; what a function does
   is only extended to what it refused before; the enums only grow, by values appended at
   their end. So a program takes a status, header or kind that it does not know (from a
   later library) as "other": a refused message of a kind it cannot name, or a field it
   reads through the kind's accessors only when it knows the kind. A new major version
   (a new SONAME, libkivo-contract.so.2) may change anything. */
#define KIVO_VERSION_MAJOR 1
#define KIVO_VERSION_MINOR 2
#define KIVO_VERSION_PATCH 0
#define KIVO_VERSION_NUMBER \
    (KIVO_VERSION_MAJOR * 1000000L + KIVO_VERSION_MINOR * 1000L + KIVO_VERSION_PATCH)

/* The version of the message contract this header describes, apart from the library's:
   which messages it reads. kivo_contract_version() gives the one of the library a program
   runs with. */
#define KIVO_CONTRACT_VERSION "1.0"

/* KIVO_API marks the functions of the library. On Windows they are imported from
   kivo-contract.dll, unless KIVO_STATIC is defined: then the program links the static
   library (CMake's Kivo::contract defines it). */
#if defined(_WIN32) && !defined(KIVO_STATIC)
#if defined(KIVO_BUILDING_LIBRARY)
/* The DLL exports what its .def file lists, at the ordinals it gives; marked dllexport, the
   functions would be exported by name first and numbered in name order by lld. */
#define KIVO_API
#else
#define KIVO_API __declspec(dllimport)
#endif
#elif defined(KIVO_BUILDING_LIBRARY) && defined(__GNUC__)
#define KIVO_API __attribute__((visibility("default")))
#else
#define KIVO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Every function is thread-safe and lets no exception out. A decoded message never changes:
   several threads may read one at once. Accessors allocate nothing; a text they return
   lives as long as its message. Every function taking a message or a field accepts NULL
   and then gives 0, NULL or an empty text. */

/* ---- Decoding into named fields -------------------------------------------------------- */

typedef struct kivo_message kivo_message; /* a decoded or refused message */
typedef struct kivo_field kivo_field;     /* one field of a decoded message */

/* How decoding went: KIVO_OK, one of the errors of docs/messages.md (in the order the
   decoder tests for them), KIVO_NO_MEMORY, or KIVO_INVALID_ARGUMENT. A later library may
   append statuses: take one this header does not name as a refusal of another kind. */
typedef enum kivo_status {
    KIVO_OK = 0,
    KIVO_UNKNOWN_HEADER = 1,    /* neither "[[event:ID]];" nor "[[dbhookevent:CODE]];" */
    KIVO_ID_OUT_OF_RANGE = 2,   /* an event id over 65535 */
    KIVO_TOO_LONG = 3,          /* longer than its add-in can send */
    KIVO_UNKNOWN_EVENT = 4,     /* a header whose id or code has no contract */
    KIVO_WRONG_FIELD_COUNT = 5, /* too few fields, or too many for its texts to hold */
    KIVO_BAD_VALUE = 6,         /* a number, flag or ID list not in its form */
    KIVO_AMBIGUOUS = 7,         /* the extra commas could belong to several texts */
    KIVO_NO_MEMORY = 8,         /* kivo_decode ran out of memory (the message is NULL) */
    KIVO_INVALID_ARGUMENT = 9   /* the bytes were NULL with a length other than 0 */
} kivo_status;

/* Which add-in's header a decoded message has (a later library may append one). */
typedef enum kivo_header {
    KIVO_HEADER_NONE = 0,  /* a refused message */
    KIVO_HEADER_EVENT = 1, /* "[[event:ID]];", the extension-manager add-in */
    KIVO_HEADER_HOOK = 2   /* "[[dbhookevent:CODE]];", the database-hook add-in */
} kivo_header;

/* A field's kind, as docs/messages.md names it; it says which accessor gives its value. A
   later library may append kinds: a field of a kind this header does not name is skipped,
   or read as its JSON. */
typedef enum kivo_kind {
    KIVO_KIND_NONE = 0,      /* no field (NULL) */
    KIVO_KIND_INT32 = 1,     /* kivo_field_number: -2147483648 to 2147483647 */
    KIVO_KIND_UINT16 = 2,    /* kivo_field_number: 0 to 65535 */
    KIVO_KIND_NOTE_ID = 3,   /* kivo_field_note_id (and kivo_field_number) */
    KIVO_KIND_TEXT = 4,      /* kivo_field_text */
    KIVO_KIND_SAFE_TEXT = 5, /* kivo_field_text; empty when the host passed none */
    KIVO_KIND_FLAG = 6,      /* kivo_field_flag */
    KIVO_KIND_TEXT_LIST = 7, /* kivo_field_entry_count, kivo_field_entry_text */
    KIVO_KIND_ID_LIST = 8,   /* kivo_field_entry_count, kivo_field_entry_id */
    KIVO_KIND_HEX32 = 9,     /* a hook event's note ID: kivo_field_note_id (and _number) */
    KIVO_KIND_HEX16 = 10     /* a hook event's flags: kivo_field_number, 0 to 65535 */
} kivo_kind;

/* Decodes one message: `length` bytes at `bytes`, without a line end; they may hold any
   value, zero included, and `bytes` may be NULL when `length` is 0. The message keeps a
   copy of what it needs, so the bytes may go once this returns. Returns a message that is
   decoded or refused (kivo_message_status says which; KIVO_INVALID_ARGUMENT for NULL
   bytes with a length other than 0), or NULL when memory runs out. Free it once with
   kivo_message_free. */
KIVO_API kivo_message *kivo_decode(const char *bytes, size_t length);

/* Frees a message of kivo_decode and everything read from it; NULL does nothing. */
KIVO_API void kivo_message_free(kivo_message *message);

/* KIVO_OK for a decoded message, the error of a refused one, KIVO_NO_MEMORY for NULL. */
KIVO_API kivo_status kivo_message_status(const kivo_message *message);

/* Why a refused message was refused, in words (zero-terminated UTF-8); "" when it was
   decoded, and for NULL. */
KIVO_API const char *kivo_message_problem(const kivo_message *message);

/* A kivo_status in the few words kivo-decode and the JSON name it: "ok", "unknown header",
   "ambiguous", ..., "no memory", "invalid argument"; "" for a value that is no status (an
   int, so that any value may be given). A static text. */
KIVO_API const char *kivo_status_name(int status);

/* The header of a decoded message; KIVO_HEADER_NONE when refused. */
KIVO_API kivo_header kivo_message_header(const kivo_message *message);

/* The event id (KIVO_HEADER_EVENT) or the hook event code, 500 or 501 (KIVO_HEADER_HOOK);
   0 when refused. */
KIVO_API unsigned kivo_message_code(const kivo_message *message);

/* The host operation the message reports ("NSFDbDeleteNotes"; for a hook event the
   add-in's callback, "kivoNoteOpen"); "" when refused. A static text. */
KIVO_API const char *kivo_message_operation(const kivo_message *message);

/* The number of fields of a decoded message, as its contract has them; 0 when refused. */
KIVO_API size_t kivo_message_field_count(const kivo_message *message);

/* The field at `index` (0 is the first, in the message's order); NULL past the last. */
KIVO_API const kivo_field *kivo_message_field(const kivo_message *message, size_t index);

/* The field named `name` ("path", "noteIds"), as docs/messages.md names it; NULL when the
   message has none of that name (or `name` is NULL). */
KIVO_API const kivo_field *kivo_message_field_named(const kivo_message *message, const char *name);

/* The field's name (a static text); "" for NULL. */
KIVO_API const char *kivo_field_name(const kivo_field *field);

/* The field's kind; KIVO_KIND_NONE for NULL. */
KIVO_API kivo_kind kivo_field_kind(const kivo_field *field);

/* The exact bytes of a text or safe text, as the host gave them (not necessarily UTF-8),
   with their number in *length (`length` may be NULL). A zero byte follows them, not
   counted. Another kind or NULL gives NULL and a length of 0. */
KIVO_API const char *kivo_field_text(const kivo_field *field, size_t *length);

/* The value of an integer field: of the kinds int32, uint16 and hex16 as written, of a note
   ID (note ID, hex32) the unsigned 32-bit ID. A flag gives 1 or 0; other kinds 0. */
KIVO_API int64_t kivo_field_number(const kivo_field *field);

/* The unsigned 32-bit note ID of a note-ID field (KIVO_KIND_NOTE_ID or KIVO_KIND_HEX32):
   the same note gives the same number in every message. Other kinds give 0. */
KIVO_API uint32_t kivo_field_note_id(const kivo_field *field);

/* 1 for a flag that is true, 0 for one that is false and for other kinds. */
KIVO_API int kivo_field_flag(const kivo_field *field);

/* The number of entries of a text list or of IDs of an ID list; 0 for other kinds. */
KIVO_API size_t kivo_field_entry_count(const kivo_field *field);

/* Entry `index` of a text list: its exact bytes, their number in *length (`length` may be
   NULL), a zero byte after them. NULL and a length of 0 past the last or for other kinds. */
KIVO_API const char *kivo_field_entry_text(const kivo_field *field, size_t index, size_t *length);

/* ID `index` of an ID list, the unsigned 32-bit note ID; 0 past the last or for other kinds. */
KIVO_API uint32_t kivo_field_entry_id(const kivo_field *field, size_t index);

/* ---- Decoding into JSON ---------------------------------------------------------------- */

/* One message's bytes (as for kivo_decode) to the JSON object kivo-decode prints for it
   (without "line" and "file"): {"event":ID,"operation":...,"fields":{...}}, "dbhookevent"
   in place of "event" for the database-hook add-in's. Returns NULL with *error set to
   {"error":...,"problem":...} when the message is refused. Both are zero-terminated UTF-8:
   a text that is not UTF-8 has each ill-formed part as U+FFFD, and the object then names
   such fields in "notUtf8":[...], so their strings are known not to be the host's bytes.
   NULL bytes with a length other than 0 are refused with {"error":"invalid argument",...}.
   `error` may be NULL when the reason is not wanted; *error is set to NULL on success.
   When memory runs out it returns NULL and sets *error to NULL. Free both with kivo_free. */
KIVO_API char *kivo_decode_json(const char *bytes, size_t length, char **error);

/* Frees a text of kivo_decode_json; NULL does nothing. */
KIVO_API void kivo_free(void *text);

/* The version of the contract the library reads ("1.0"), a static text. */
KIVO_API const char *kivo_contract_version(void);

/* The library's version as one number, KIVO_VERSION_NUMBER of the header it was built with
   (1002000 for 1.2.0): a program built with a header of the same major version and a
   number not above it may use every function of its header. */
KIVO_API long kivo_library_version(void);

#ifdef __cplusplus
}
#endif

#endif
