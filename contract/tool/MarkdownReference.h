// The message reference, docs/messages.md, written from the contract table.
#ifndef KIVO_CONTRACT_TOOL_MARKDOWNREFERENCE_H
#define KIVO_CONTRACT_TOOL_MARKDOWNREFERENCE_H

#include <string>

namespace contract {

std::string MarkdownReference();

}  // namespace contract

#endif
