// A library with every fault the add-in check must find: a C++ runtime dependency, an
// export beyond its list, a run path, a glibc symbol newer than the servers have, and the
// address of its own export taken through the dynamic symbol table.
#include <pthread.h>

namespace {
void *Run(void *) {
    return nullptr;
}
}  // namespace

extern "C" int MainEntryPoint(int status) {
    if (status != 0) throw status;  // needs the C++ runtime
    return 0;
}

extern "C" int Helper() {
    // Linked without -Bsymbolic-functions, this is a GLOB_DAT relocation against the name.
    int (*volatile entry)(int) = MainEntryPoint;
    if (entry(0) != 0) return 1;
    pthread_t thread;
    if (pthread_create(&thread, nullptr, Run, nullptr) != 0) return 1;
    return pthread_join(thread, nullptr);
}
