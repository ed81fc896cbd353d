// The sample corpus for the Kivo team's own tests, docs/sample-messages.txt, written from
// the contract table: for every message a few with edge values, each followed by what it
// decodes to, then messages the decoder refuses with the error each gives.
#ifndef KIVO_CONTRACT_TOOL_SAMPLEMESSAGES_H
#define KIVO_CONTRACT_TOOL_SAMPLEMESSAGES_H

#include <string>

namespace contract {

std::string SampleMessages();

}  // namespace contract

#endif
