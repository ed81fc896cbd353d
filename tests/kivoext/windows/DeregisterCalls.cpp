// The EMDeregister call count, from the stand-in host.
#include "DeregisterCalls.h"

#include "standin.h"

unsigned DeregisterCallsSoFar() {
    return StandinCallCount(STANDIN_CALL_EMDeregister);
}
