// A library with every fault the add-in checks must find: a C++ runtime dependency, an
// export beyond its list, a run path, a glibc symbol newer than the servers have, the
// address of its own export taken through the dynamic symbol table, none of the hardening
// (built without the stack protector or fortified calls, linked lazily, without read-only
// relocations and with an executable stack), text relocations (FaultyTextRelocation.c) and
// the IBT/SHSTK marker the add-ins are documented not to carry.
#include <pthread.h>
#include <stdio.h>

namespace {
void *Run(void *) {
    return nullptr;
}
}  // namespace

extern "C" int MainEntryPoint(int status) {
    if (status != 0) throw status;  // needs the C++ runtime
    return 0;
}

extern "C" int Helper(const char *text) {
    // Linked without -Bsymbolic-functions, this is a GLOB_DAT relocation against the name.
    int (*volatile entry)(int) = MainEntryPoint;
    if (entry(0) != 0) return 1;
    char line[256];  // a buffer as large as the add-ins' own, without the stack protector
    snprintf(line, sizeof line, "%s", text);  // a plain snprintf without _FORTIFY_SOURCE
    pthread_t thread;
    if (pthread_create(&thread, nullptr, Run, line) != 0) return 1;
    return pthread_join(thread, nullptr);
}
