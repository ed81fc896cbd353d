// The machine-readable contract, docs/messages.json, written from the contract table: its
// version, the rules every message follows, and every message with its fields.
#ifndef KIVO_CONTRACT_TOOL_CONTRACTDOCUMENT_H
#define KIVO_CONTRACT_TOOL_CONTRACTDOCUMENT_H

#include <string>

namespace contract {

std::string ContractDocument();

}  // namespace contract

#endif
