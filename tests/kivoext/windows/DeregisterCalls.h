// How often the host's EMDeregister has been called since the last reset; a header of its
// own so that the observer's Windows code need not include the host header.
#ifndef KIVO_TESTS_WINDOWS_DEREGISTERCALLS_H
#define KIVO_TESTS_WINDOWS_DEREGISTERCALLS_H

unsigned DeregisterCallsSoFar();

#endif
