// The JSON functions of the C interface (kivo_decode.h): no exception leaves them; the texts
// they return are malloc'ed by the library and freed by it (kivo_free), never by the
// caller's C runtime.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <string_view>

#include "JsonWriter.h"
#include "MessageReading.h"
#include "OpaqueMessage.h"
#include "kivo_decode.h"

namespace {

// Room enough for the JSON of most messages beside twice their length (a decoded message is
// at most 65535 bytes long): their names and quotes, and texts with a few escapes.
constexpr size_t kTypicalJson = 256;

}  // namespace

extern "C" char *kivo_decode_json(const char *bytes, size_t length, char **error) {
    if (error) *error = nullptr;
    try {
        contract::MessageReading reading;
        const bool nullBytes = contract::NullBytes(bytes, length);
        if (!nullBytes)
            contract::ReadMessage(std::string_view(bytes ? bytes : "", length), reading);
        // The JSON is written straight into the block the caller frees. The library keeps
        // no state per thread: a thread's end must run nothing of it, since a program may
        // have unloaded it by then (FreeLibrary).
        contract::JsonWriter out(kTypicalJson + (reading.ok ? 2 * length : 0));
        if (nullBytes)
            contract::WriteRefusalJson(kivo_status_name(KIVO_INVALID_ARGUMENT),
                                       contract::kNullBytesProblem, out);
        else
            contract::WriteJson(reading, "", out);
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
