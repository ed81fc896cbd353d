// The C interface of the decoder (kivo_decode.h): no exception leaves it; texts it returns
// are malloc'ed copies.
#include <stdlib.h>
#include <string.h>

#include <new>
#include <string>

#include "JsonForm.h"
#include "MessageDecoder.h"
#include "kivo_decode.h"

namespace {

// The text as a zero-terminated copy the caller frees; null when there is no memory.
char *Copy(const char *text, size_t length) {
    char *copy = static_cast<char *>(malloc(length + 1));
    if (!copy) return nullptr;
    memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

}  // namespace

extern "C" char *kivo_decode_json(const char *message, size_t length, char **error) {
    if (error) *error = nullptr;
    try {
        const std::string_view bytes = message ? std::string_view(message, length) : "";
        contract::DecodeResult result;
        if (!message && length != 0) {
            result.error = contract::DecodeErrorKind::UnknownHeader;
            result.problem = "the message is NULL";
        } else {
            result = contract::DecodeMessage(bytes);
        }
        // Each thread writes its JSON into a buffer of its own that it keeps: a message
        // then costs no allocation but the copy it returns.
        thread_local std::string buffer;
        const size_t length = contract::WriteJson(result, "", buffer, 0);
        char *json = Copy(buffer.data(), length);
        if (result.ok) return json;
        if (error)
            *error = json;
        else
            free(json);
        return nullptr;
    } catch (...) {
        // Out of memory: the caller sees NULL without a reason.
        return nullptr;
    }
}

extern "C" void kivo_free(void *text) {
    free(text);
}

extern "C" const char *kivo_contract_version(void) {
    return contract::kContractVersion;
}
