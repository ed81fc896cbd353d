// An event line's arguments against the host's argument list for its event, in the words of
// the scenario language: "event 83 (MailSendNote) takes: note, skip, int".
#ifndef KIVO_STANDIN_SERVER_EVENTARGUMENTCHECK_H
#define KIVO_STANDIN_SERVER_EVENTARGUMENTCHECK_H

#include <string>
#include <vector>

#include "HostArgumentLists.h"

namespace scenario {

// The keyword a scenario writes for an argument of this kind (all int-sized values: "int").
const char *ArgumentKeyword(standin::ArgumentKind kind);

// "event 83 (MailSendNote) takes: note, skip, int", or "... takes no arguments".
std::string ArgumentListText(const standin::HostArgumentList &list);

// Empty when the keywords, in order, are the list; otherwise the list and where the line
// first leaves it ("...; argument 2 (skip) is missing").
std::string ArgumentListMismatch(const standin::HostArgumentList &list,
                                 const std::vector<std::string> &keywords);

}  // namespace scenario

#endif
