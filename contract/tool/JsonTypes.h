// The JSON type of each field kind in a decoded message, for the machine-readable contract
// and the schema.
#ifndef KIVO_CONTRACT_TOOL_JSONTYPES_H
#define KIVO_CONTRACT_TOOL_JSONTYPES_H

#include <nlohmann/json.hpp>

#include "MessageContract.h"

namespace contract {

using Json = nlohmann::ordered_json;

// A JSON Schema of one field's decoded value: {"type":"integer","minimum":0,...}.
Json KindSchema(FieldKind kind);

// The decoded form of a message that decodes, as a JSON value.
Json DecodedJson(const std::string &message);

// A document as its file holds it: indented by two, one line end at the end.
std::string DocumentText(const Json &document);

}  // namespace contract

#endif
