// Fuzz target of the message decoder, as the Kivo task uses it: any bytes go through the C
// interface (the opaque message and the JSON) and the C++ one. None may crash; the JSON
// form gives exactly one of a JSON object and an error object, and it parses; a decoded
// message has exactly its contract's fields, and written back from its fields, or from its
// JSON, it is its input again (as far as the JSON can hold it: ill-formed UTF-8 there is
// U+FFFD, and the field is named in "notUtf8"). The opaque message's accessors agree with
// the JSON, field by field, and give the C++ interface's exact bytes; past the last entry of
// any field they give nothing. The input, made into a text of only bytes that the JSON
// escapes or replaces, comes back from the JSON as such a text. Any difference aborts.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "JsonForm.h"
#include "MessageDecoder.h"
#include "MessageEncoder.h"
#include "MessageFromJson.h"
#include "Utf8.h"
#include "kivo_decode.h"

namespace {

using Json = nlohmann::ordered_json;

void Fail(const char *what, const std::string &input) {
    fprintf(stderr, "decoder: %s\n  input: %s\n", what, input.substr(0, 200).c_str());
    abort();
}

void CheckDecoded(const contract::DecodeResult &result, const Json &json,
                  const std::string &input) {
    const contract::MessageContract &contract = *result.message.contract();
    if (result.message.fieldCount() != contract.fields.size() ||
        json["fields"].size() != contract.fields.size())
        Fail("the field count is not the contract's", input);
    if (contract::EncodeMessage(contract::ValuesOf(result.message)) != input)
        Fail("written back from its fields it is not its input", input);
    contract::MessageValues fromJson;
    std::string problem;
    if (!MessageFromJson(json, fromJson, problem)) Fail(problem.c_str(), input);
    if (contract::EncodeMessage(fromJson) != AsJsonGivesIt(input))
        Fail("written back from its JSON it is not its input", input);
}

bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const contract::Utf8Step step = contract::NextUtf8(text.substr(i));
        if (!step.valid) return false;
        i += step.length;
    }
    return true;
}

// A text of the opaque message: its exact bytes, which a zero byte follows.
std::string TextOf(const char *text, size_t length, const std::string &input) {
    if (!text || text[length] != '\0') Fail("a text without its zero byte", input);
    return std::string(text, length);
}

// The opaque message's field, read through its accessors, against the C++ interface's and
// the JSON's value; whether its texts were all UTF-8.
bool CheckField(const kivo_field *field, const contract::FieldValue &value, const Json &json,
                const std::string &input) {
    bool utf8 = true;
    size_t length = 0;
    switch (kivo_field_kind(field)) {
        case KIVO_KIND_TEXT:
        case KIVO_KIND_SAFE_TEXT: {
            const std::string text = TextOf(kivo_field_text(field, &length), length, input);
            if (text != value.text || json != AsJsonGivesIt(text))
                Fail("a text is not the same in the message and in its JSON", input);
            utf8 = IsUtf8(text);
            break;
        }
        case KIVO_KIND_TEXT_LIST:
            if (kivo_field_entry_count(field) != value.entries.size() ||
                json.size() != value.entries.size())
                Fail("a text list has other entries in the message and in its JSON", input);
            for (size_t k = 0; k < value.entries.size(); ++k) {
                const std::string entry =
                    TextOf(kivo_field_entry_text(field, k, &length), length, input);
                if (entry != value.entries[k] || json[k] != AsJsonGivesIt(entry))
                    Fail("an entry is not the same in the message and in its JSON", input);
                utf8 = IsUtf8(entry) && utf8;
            }
            break;
        case KIVO_KIND_ID_LIST:
            if (kivo_field_entry_count(field) != json.size())
                Fail("an ID list has other IDs in the message and in its JSON", input);
            for (size_t k = 0; k < json.size(); ++k)
                if (kivo_field_entry_id(field, k) != json[k].get<uint32_t>())
                    Fail("an ID is not the same in the message and in its JSON", input);
            break;
        case KIVO_KIND_FLAG:
            if ((kivo_field_flag(field) != 0) != json.get<bool>())
                Fail("a flag is not the same in the message and in its JSON", input);
            break;
        case KIVO_KIND_NOTE_ID:
        case KIVO_KIND_HEX32:
            if (kivo_field_note_id(field) != json.get<uint32_t>())
                Fail("a note ID is not the same in the message and in its JSON", input);
            [[fallthrough]];
        default:
            if (kivo_field_number(field) != json.get<int64_t>())
                Fail("a number is not the same in the message and in its JSON", input);
            break;
    }
    return utf8;
}

// Both list accessors at the count of entries and one past it, for a field of any kind.
void CheckPastTheLast(const kivo_field *field, const std::string &input) {
    const size_t count = kivo_field_entry_count(field);
    for (size_t index : {count, count + 1}) {
        size_t length = 1;
        if (kivo_field_entry_text(field, index, &length) != nullptr || length != 0 ||
            kivo_field_entry_id(field, index) != 0)
            Fail("an entry past the last", input);
    }
}

// The opaque message of the input against its JSON, and against the C++ interface's result.
void CheckOpaque(const contract::DecodeResult &result, const Json &json, const std::string &input) {
    kivo_message *message = kivo_decode(input.data(), input.size());
    if (!message) Fail("no message", input);
    if ((kivo_message_status(message) == KIVO_OK) != result.ok)
        Fail("the message and the JSON disagree on decoding", input);
    if (!result.ok) {
        if (json["error"] != kivo_status_name(kivo_message_status(message)) ||
            json["problem"] != kivo_message_problem(message) ||
            kivo_message_field_count(message) != 0 ||
            kivo_message_header(message) != KIVO_HEADER_NONE)
            Fail("a refused message is not the JSON's refusal", input);
        kivo_message_free(message);
        return;
    }
    const bool event = kivo_message_header(message) == KIVO_HEADER_EVENT;
    const char *key = event ? "event" : "dbhookevent";
    if (!json.contains(key) || json[key] != kivo_message_code(message) ||
        json["operation"] != kivo_message_operation(message) ||
        kivo_message_field_count(message) != json["fields"].size())
        Fail("the message's header is not the JSON's", input);
    const contract::MessageValues values = contract::ValuesOf(result.message);
    Json notUtf8 = Json::array();
    for (size_t i = 0; i < kivo_message_field_count(message); ++i) {
        const kivo_field *field = kivo_message_field(message, i);
        const std::string name = kivo_field_name(field);
        if (!json["fields"].contains(name) ||
            kivo_message_field_named(message, name.c_str()) != field)
            Fail("a field of the message is not named as in the JSON", input);
        if (!CheckField(field, values.values[i], json["fields"][name], input))
            notUtf8.push_back(name);
        CheckPastTheLast(field, input);
    }
    if (kivo_message_field(message, kivo_message_field_count(message)) != nullptr)
        Fail("a field past the last", input);
    if (notUtf8 != (json.contains("notUtf8") ? json["notUtf8"] : Json::array()))
        Fail("notUtf8 does not name the texts that are not UTF-8", input);
    kivo_message_free(message);
}

// The input as the text of a message, each byte made one of the pieces that the JSON does
// not write as they are: a control byte, the quote and the backslash (escaped), a lone
// continuation byte (U+FFFD), U+2028 and U+2029 (escaped). Its JSON, through both
// interfaces, gives the text back as the JSON can, and holds neither line separator raw.
void CheckEscapedText(const std::string &input) {
    static const std::vector<std::string> kPieces = [] {
        std::vector<std::string> pieces;
        for (char c = 0; c < 0x20; ++c) pieces.emplace_back(1, c);
        for (const char *piece : {"\"", "\\", "\x80", "\xe2\x80\xa8", "\xe2\x80\xa9"})
            pieces.emplace_back(piece);
        return pieces;
    }();
    const std::string header = "[[event:4]];";
    std::string text;
    for (unsigned char c : input) {
        const std::string &piece = kPieces[c % kPieces.size()];
        if (header.size() + text.size() + piece.size() > 65535) break;
        text += piece;
    }
    const std::string message = header + text;
    char *decoded = kivo_decode_json(message.data(), message.size(), nullptr);
    if (!decoded) Fail("a text of escaped bytes is refused", input);
    const std::string line = decoded;
    kivo_free(decoded);
    const contract::DecodeResult result = contract::DecodeMessage(message);
    if (!result.ok || contract::JsonLine(result.message) != line)
        Fail("a text of escaped bytes has another JSON in the C++ interface", input);
    if (line.find("\xe2\x80\xa8") != std::string::npos ||
        line.find("\xe2\x80\xa9") != std::string::npos)
        Fail("a line separator written raw in the JSON", input);
    const Json json = Json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("fields") ||
        !json["fields"].contains("path") || json["fields"]["path"] != AsJsonGivesIt(text))
        Fail("a text of escaped bytes does not come back from its JSON", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string input(reinterpret_cast<const char *>(data), size);
    char *error = nullptr;
    char *text = kivo_decode_json(input.data(), input.size(), &error);
    if ((text == nullptr) == (error == nullptr))
        Fail("not exactly one of the JSON and the error", input);
    const Json json = Json::parse(text ? text : error, nullptr, false);
    kivo_free(text);
    kivo_free(error);
    if (json.is_discarded() || !json.is_object()) Fail("the JSON does not parse", input);

    const contract::DecodeResult result = contract::DecodeMessage(input);
    if (result.ok != (text != nullptr)) Fail("the C and C++ interfaces disagree", input);
    if (result.ok)
        CheckDecoded(result, json, input);
    else if (!json.contains("error") || !json.contains("problem") || !json["problem"].is_string())
        Fail("a refusal without its error and problem", input);
    CheckOpaque(result, json, input);
    CheckEscapedText(input);
    return 0;
}
