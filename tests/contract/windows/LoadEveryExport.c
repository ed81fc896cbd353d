/* Loads the DLL as a program that binds at run time does (LoadLibrary), looks up every name
   of the export list (GetProcAddress), calls one of them through its address, and unloads
   it. Exit status 1 when a name is missing or the call gives the wrong answer.
     load_every_export kivo-contract.dll */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <kivo/kivo_decode.h> /* for KIVO_CONTRACT_VERSION alone: nothing is linked */

static const char *const kNames[] = {
#include "ExportNames.h"
};

int main(int argc, char **argv) {
    HMODULE library;
    size_t i, missing = 0;
    typedef const char *(*VersionFunction)(void);
    VersionFunction version;
    if (argc != 2) {
        fprintf(stderr, "usage: load_every_export DLL\n");
        return 2;
    }
    library = LoadLibraryA(argv[1]);
    if (!library) {
        printf("FAIL: LoadLibrary(%s): error %lu\n", argv[1], (unsigned long)GetLastError());
        return 1;
    }
    for (i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
        if (GetProcAddress(library, kNames[i])) continue;
        printf("FAIL: %s has no %s\n", argv[1], kNames[i]);
        ++missing;
    }
    /* A C function pointer from GetProcAddress's FARPROC: the cast Windows programs make. */
    version = (VersionFunction)(void (*)(void))GetProcAddress(library, "kivo_contract_version");
    if (!version || strcmp(version(), KIVO_CONTRACT_VERSION) != 0) {
        printf("FAIL: kivo_contract_version through its address\n");
        ++missing;
    }
    FreeLibrary(library);
    printf("%u names looked up, %u missing\n", (unsigned)(sizeof kNames / sizeof kNames[0]),
           (unsigned)missing);
    return missing ? 1 : 0;
}
