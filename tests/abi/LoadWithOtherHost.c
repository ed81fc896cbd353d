/* Loads an add-in the way a server with its own libnotes.so does: every symbol resolved at
   once, against the libnotes.so found on the library path, and finds each export named.
   Usage: LoadWithOtherHost <add-in .so> <export>... */
#include <dlfcn.h>
#include <stdio.h>

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s <add-in> <export>...\n", argv[0]);
        return 2;
    }
    void *addin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (addin == NULL) {
        printf("FAIL: %s\n", dlerror());
        return 1;
    }
    /* The host that was found must be the other one, not the stand-in with its controls. */
    void *host = dlopen("libnotes.so", RTLD_NOW | RTLD_NOLOAD);
    if (host == NULL || dlsym(host, "StandinReset") != NULL) {
        printf("FAIL: the add-in did not bind to the other host's libnotes.so\n");
        return 1;
    }
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        if (dlsym(addin, argv[i]) == NULL) {
            printf("FAIL: no export %s\n", argv[i]);
            ++failures;
        }
    }
    if (failures == 0) printf("ok: %s\n", argv[1]);
    return failures == 0 ? 0 : 1;
}
