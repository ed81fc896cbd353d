// The JSON and the common functions of the C interface (kivo_decode.h): no exception leaves
// them; texts they return are malloc'ed by the library and freed by it (kivo_free), never by
// the caller's C runtime.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <string_view>

#include "JsonWriter.h"
#include "MessageDecoder.h"
#include "MessageReading.h"
#include "OpaqueMessage.h"
#include "kivo_decode.h"

namespace {

constexpr bool SameText(const char *a, const char *b) {
    return *a == *b && (*a == '\0' || SameText(a + 1, b + 1));
}
static_assert(SameText(KIVO_CONTRACT_VERSION, contract::kContractVersion),
              "kivo_decode.h names the contract version of MessageContract.h");

// Room enough for the JSON of most messages beside twice their length (a decoded message is
// at most 65535 bytes long): their names and quotes, and texts with a few escapes.
constexpr size_t kTypicalJson = 256;

}  // namespace

extern "C" char *kivo_decode_json(const char *message, size_t length, char **error) {
    if (error) *error = nullptr;
    try {
        contract::MessageReading reading;
        if (!message && length != 0) {
            reading.error = contract::DecodeErrorKind::UnknownHeader;
            reading.problem = "the message is NULL";
        } else {
            contract::ReadMessage(message ? std::string_view(message, length) : "", reading);
        }
        // The JSON is written straight into the block the caller frees. The library keeps
        // no state per thread: a thread's end must run nothing of it, since a program may
        // have unloaded it by then (FreeLibrary).
        contract::JsonWriter out(kTypicalJson + (reading.ok ? 2 * length : 0));
        contract::WriteReadingJson(reading, "", out);
        char *json = out.release();
        if (reading.ok || !json) return json;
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

extern "C" const char *kivo_status_name(int status) {
    if (status == KIVO_OK) return "ok";
    if (status == KIVO_NO_MEMORY) return "no memory";
    if (status >= KIVO_UNKNOWN_HEADER && status <= KIVO_AMBIGUOUS)
        return contract::DecodeErrorName(contract::ErrorOf(static_cast<kivo_status>(status)));
    return "";
}
