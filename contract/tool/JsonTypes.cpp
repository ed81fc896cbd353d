// The JSON type of each field kind in a decoded message.
#include "JsonTypes.h"

#include <stdint.h>

#include "JsonForm.h"
#include "MessageDecoder.h"

namespace contract {

namespace {

// The bounds are 64-bit because no 32-bit type holds both -2147483648, the minimum of Int32, and
// 4294967295, the maximum of the unsigned kinds.
Json Integer(int64_t minimum, int64_t maximum) {
    return {{"type", "integer"}, {"minimum", minimum}, {"maximum", maximum}};
}

}  // namespace

Json KindSchema(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int32:
            return Integer(INT32_MIN, INT32_MAX);
        case FieldKind::Uint16:
        case FieldKind::Hex16:
            return Integer(0, UINT16_MAX);
        // Note IDs are unsigned here: 0x80000001 is 2147483649, not -2147483647.
        case FieldKind::NoteId:
        case FieldKind::Hex32:
            return Integer(0, UINT32_MAX);
        case FieldKind::Text:
        case FieldKind::SafeText:
            return {{"type", "string"}};
        case FieldKind::Flag:
            return {{"type", "boolean"}};
        case FieldKind::TextList:
            return {{"type", "array"}, {"items", {{"type", "string"}}}};
        case FieldKind::IdList:
            return {{"type", "array"}, {"items", Integer(0, UINT32_MAX)}};
    }
    // A kind without a case above gets the empty schema, which accepts any value.
    return Json::object();
}

Json DecodedJson(const std::string &message) {
    const DecodeResult result = DecodeMessage(message);
    std::string text;
    // The value is parsed back from the text AppendJson writes, so it has that writer's form;
    // ordered_json keeps its member order.
    AppendJson(result, "", text);
    return Json::parse(text);
}

std::string DocumentText(const Json &document) {
    // With its default error handler dump throws on a string that is not UTF-8, so the document's
    // strings must be UTF-8.
    return document.dump(2) + "\n";
}

}  // namespace contract
