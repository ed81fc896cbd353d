// A decoded message as one line of JSON:
//   {"event":24,"operation":"NSFDbDeleteNotes","fields":{"path":"apps\\orders.nsf",...}}
// ("dbhookevent" in place of "event" for a hook event), and a refused one as
//   {"error":"ambiguous","problem":"..."}
// Integers, note IDs and hexadecimal ones too, are JSON numbers, flags are booleans, text
// lists arrays of strings and ID lists arrays of numbers. Texts are the message's bytes:
// well-formed UTF-8 is kept as it is and each maximal subpart of an ill-formed sequence
// becomes one U+FFFD, so the output is always valid JSON; such a field is then named in
// "notUtf8":[...] after "fields". Besides JSON's own escapes, the C1 controls (U+0080 to
// U+009F), the bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069) and U+2028 and U+2029 are written as \uNNNN: nothing raw acts on a terminal.
#ifndef KIVO_CONTRACT_JSONFORM_H
#define KIVO_CONTRACT_JSONFORM_H

#include <string>
#include <string_view>

#include "DecodedMessage.h"

namespace contract {

// The key of the member that names the texts whose JSON strings are not the host's bytes:
// the fields whose text, or some entry of whose text list, was not well-formed UTF-8. It
// follows "fields" and is left out when every text was UTF-8.
constexpr char kNotUtf8Key[] = "notUtf8";

// The object of a decoded message, as kivo_decode_json writes it; of a reading that is not
// ok, its refusal.
std::string JsonLine(const MessageReading &reading);
std::string JsonLine(const DecodedMessage &message);

// Appends the object of a decoded or refused message to `out`. `leading` is put first
// inside the braces: members already in JSON, each followed by a comma ("\"line\":3,"),
// or nothing.
void AppendJson(const DecodeResult &result, std::string_view leading, std::string &out);

// Appends `text` as a JSON string, in double quotes.
void AppendJsonString(std::string_view text, std::string &out);

}  // namespace contract

#endif
