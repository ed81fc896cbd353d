// A DLL with every fault the Windows add-in check must find: exports at other ordinals
// than its list gives and one beyond the list, an import from a DLL other than nNOTES.dll,
// KERNEL32.dll and msvcrt.dll, a host function imported by ordinal, a name imported from
// nNOTES.dll that is not a host function, (as it is linked) none of the loader's protections
// and no base relocations, and a function with a buffer that the stack protector does not
// guard although the add-ins' guard (StackGuardWindows.cpp) is linked in.
#include <stdio.h>
#include <windows.h>

// Declared as the faulty import library has them; the real types do not matter here.
extern "C" unsigned short EMDeregister(unsigned handle);
extern "C" void StandinReset(void);

extern "C" unsigned short MainEntryPoint(void) {
    StandinReset();
    return EMDeregister(0);
}

extern "C" unsigned short EMHandlerProc(void *) {
    return 725;
}

extern "C" int Helper() {
    return MessageBeep(MB_OK) ? 0 : 1;
}

extern "C" int Format(const char *text) {
    char line[256];  // built without the stack protector
    snprintf(line, sizeof line, "%s", text);
    OutputDebugStringA(line);
    return 0;
}
