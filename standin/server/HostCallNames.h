// The host functions by name, as scenarios name them in `fail` and `calls`.
#ifndef KIVO_STANDIN_SERVER_HOSTCALLNAMES_H
#define KIVO_STANDIN_SERVER_HOSTCALLNAMES_H

#include <string>

#include "standin.h"

namespace scenario {

// The host function of that name, or STANDIN_CALL_COUNT.
StandinCall HostCallByName(const std::string &name);
const char *HostCallName(StandinCall call);
// Whether the function returns a STATUS, and so can be made to fail.
bool HostCallReturnsStatus(StandinCall call);

}  // namespace scenario

#endif
