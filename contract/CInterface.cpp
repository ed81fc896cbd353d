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

char *Copy(const std::string &text) {
    char *copy = static_cast<char *>(malloc(text.size() + 1));
    if (copy) memcpy(copy, text.c_str(), text.size() + 1);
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
        std::string json;
        contract::AppendJson(result, "", json);
        if (result.ok) return Copy(json);
        if (error) *error = Copy(json);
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
