// The JSON Schema (draft 2020-12) of a decoded message as kivo-decode prints it,
// docs/decoded-message.schema.json: one branch per event id and hook code, with its named
// fields and their types.
#ifndef KIVO_CONTRACT_TOOL_DECODEDSCHEMA_H
#define KIVO_CONTRACT_TOOL_DECODEDSCHEMA_H

#include <string>

namespace contract {

std::string DecodedSchema();

}  // namespace contract

#endif
