/* The message decoder for C: one message of "MQ$KIVO" to the JSON object kivo-decode
   prints for it. Thread-safe; links with -lkivo-contract (pkg-config kivo-contract). */
#ifndef KIVO_KIVO_DECODE_H
#define KIVO_KIVO_DECODE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One message's bytes (without a line end) to the JSON object kivo-decode prints for it
   (without "line"/"file"); NULL with *error set when it is refused. Free both with kivo_free. */
char *kivo_decode_json(const char *message, size_t length, char **error);
void kivo_free(void *text);
const char *kivo_contract_version(void);

/* More on kivo_decode_json:
   - a decoded message is {"event":ID,"operation":...,"fields":{...}} ("dbhookevent" for
     the database-hook add-in's), a refused one sets *error to {"error":...,"problem":...},
     the errors of docs/messages.md; both are zero-terminated UTF-8;
   - `error` may be NULL when the reason is not wanted; *error is set to NULL on success;
   - `message` may be NULL when `length` is 0; the bytes may hold any value, zero included;
   - when memory runs out it returns NULL and sets *error to NULL.
   kivo_free(NULL) does nothing. kivo_contract_version() gives the version of the contract
   the decoder reads ("1.0"), a static text. */

#ifdef __cplusplus
}
#endif

#endif
