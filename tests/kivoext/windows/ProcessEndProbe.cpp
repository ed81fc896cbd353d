// Ends a process with nkivoEmBridge.dll still loaded and registered, as a server does at
// shutdown; the observer then reports the add-in's deregistration calls during its detach.
//   process_end_probe [--unload]
// --unload frees the DLL before the end, so the report shows what a dynamic unload did.
#include <stdio.h>
#include <string.h>

#include "ProcessEndObserver.h"
#include "ProgramFolder.h"
#include "standin.h"

int main(int argc, char **argv) {
    const bool unloadFirst = argc > 1 && strcmp(argv[1], "--unload") == 0;
    StandinReset();
    ObserveProcessEnd();

    void *addin = LoadDllBesideProgram("nkivoEmBridge.dll");
    auto mainEntryPoint =
        addin ? reinterpret_cast<STATUS (*)(void)>(DllExport(addin, "MainEntryPoint")) : nullptr;
    if (mainEntryPoint == nullptr || mainEntryPoint() != NOERROR) {
        fprintf(stderr, "nkivoEmBridge.dll did not load and register\n");
        return 1;
    }
    printf("loaded: %u registrations\n", StandinRegistrationCount());
    if (unloadFirst) {
        FreeDll(addin);
        printf("unloaded: %u registrations\n", StandinRegistrationCount());
    }
    fflush(stdout);
    return 0;
}
